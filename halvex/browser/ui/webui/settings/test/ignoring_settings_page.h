// A settings page that drops every push, for tests that only need the
// handler's replies.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_IGNORING_SETTINGS_PAGE_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_IGNORING_SETTINGS_PAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "halvex/browser/ui/webui/settings/settings.mojom.h"

namespace halvex {

// Implements settings::mojom::Page with empty overrides: the structs and lists that arrive by
// value are destroyed when the call ends, and the object holds no state, so one call cannot affect
// the next. A message added to the interface needs an override here as well, or the class becomes
// abstract and tests can no longer create it.
class IgnoringSettingsPage : public settings::mojom::Page {
 public:
  void OnGeneralChanged(settings::mojom::GeneralPtr) override {}
  void OnAdvancedChanged(settings::mojom::AdvancedPtr) override {}
  void OnAccessibilityChanged(settings::mojom::AccessibilityPtr) override {}
  void OnSiteSearchesChanged(
      std::vector<settings::mojom::SiteSearchPtr>) override {}
  void OnSpacesChanged(
      std::vector<settings::mojom::SpacePtr>,
      std::vector<settings::mojom::ProfileChoicePtr>) override {}
  void OnTranslateChanged(settings::mojom::TranslatePtr) override {}
  void OnSyncFolderHasLibrary(const std::string&) override {}
  void OnSyncFolderFailed(const std::string&, int32_t) override {}
  void OnSyncFolderQuestion(const std::string&, int32_t) override {}
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_IGNORING_SETTINGS_PAGE_H_
