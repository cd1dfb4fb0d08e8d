// The side panels extensions declare ("side_panel" in the manifest) and
// whether clicking an extension's action opens its panel (the extension
// sets that with sidePanel.setPanelBehavior; it is off by default).
#ifndef CHROME_BROWSER_EXTENSIONS_API_SIDE_PANEL_SIDE_PANEL_SERVICE_H_
#define CHROME_BROWSER_EXTENSIONS_API_SIDE_PANEL_SIDE_PANEL_SERVICE_H_

#include <set>

#include "base/supports_user_data.h"
#include "extensions/common/extension.h"

class Profile;

namespace extensions {

class SidePanelService : public base::SupportsUserData::Data {
 public:
  // Null for a null profile.
  static SidePanelService* Get(Profile* profile);

  SidePanelService();
  ~SidePanelService() override;

  // Whether clicking the extension's action on the tab opens its side panel
  // rather than running the action.
  bool HasSidePanelActionForTab(const Extension& extension, int tab_id) const;
  void SetOpenSidePanelOnIconClick(const ExtensionId& id, bool open);

 private:
  std::set<ExtensionId> open_on_click_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_SIDE_PANEL_SIDE_PANEL_SERVICE_H_
