// A settings page that writes down the events it gets, by name in order,
// and keeps the last spaces and sync-folder events.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_RECORDING_SETTINGS_PAGE_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_RECORDING_SETTINGS_PAGE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"

namespace halvex {

// Turns each push into one string appended to a single list, so a test can compare what arrived
// and in which order across all sections. TakeEvents() returns the list and starts an empty one,
// while the last spaces and profiles stay until the next spaces push replaces them both. For the
// other sections only the name is kept and the contents are dropped.
class RecordingSettingsEvents : public settings::mojom::Page {
 public:
  // "general", "spaces", ..., and for the sync folder "has_library <folder>",
  // "failed <reason> <folder>" and "question <n> <folder>".
  std::vector<std::string> TakeEvents() { return std::exchange(events_, {}); }
  // Empty before the first spaces push as well as after a push of no spaces; the "spaces" event
  // tells the two apart. The reference is to the member itself, so a later push changes what it
  // shows.
  const std::vector<settings::mojom::SpacePtr>& last_spaces() const {
    return last_spaces_;
  }
  const std::vector<settings::mojom::ProfileChoicePtr>& last_profiles() const {
    return last_profiles_;
  }

  void OnGeneralChanged(settings::mojom::GeneralPtr) override {
    events_.push_back("general");
  }
  void OnAdvancedChanged(settings::mojom::AdvancedPtr) override {
    events_.push_back("advanced");
  }
  void OnAccessibilityChanged(settings::mojom::AccessibilityPtr) override {
    events_.push_back("accessibility");
  }
  void OnSiteSearchesChanged(
      std::vector<settings::mojom::SiteSearchPtr>) override {
    events_.push_back("site_searches");
  }
  void OnSpacesChanged(
      std::vector<settings::mojom::SpacePtr> spaces,
      std::vector<settings::mojom::ProfileChoicePtr> profiles) override {
    events_.push_back("spaces");
    last_spaces_ = std::move(spaces);
    last_profiles_ = std::move(profiles);
  }
  void OnTranslateChanged(settings::mojom::TranslatePtr) override {
    events_.push_back("translate");
  }
  void OnSyncFolderHasLibrary(const std::string& folder) override {
    events_.push_back("has_library " + folder);
  }
  void OnSyncFolderFailed(const std::string& folder, int32_t reason) override {
    // With the number first and the folder last, a folder with blanks stays readable: reason 2 and
    // /tmp/a b give "failed 2 /tmp/a b".
    events_.push_back("failed " + base::NumberToString(reason) + " " + folder);
  }
  void OnSyncFolderQuestion(const std::string& folder,
                            int32_t question) override {
    events_.push_back("question " + base::NumberToString(question) + " " +
                      folder);
  }

 private:
  std::vector<std::string> events_;
  std::vector<settings::mojom::SpacePtr> last_spaces_;
  std::vector<settings::mojom::ProfileChoicePtr> last_profiles_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_RECORDING_SETTINGS_PAGE_H_
