#include "chrome/browser/extensions/extension_context_menu_model.h"

#include "base/metrics/user_metrics.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "url/gurl.h"
// Halvex: the extensions page of the one extension.
#include "halvex/browser/core/halvex_features.h"

namespace extensions {

ExtensionContextMenuModel::ExtensionContextMenuModel(
    Browser* browser,
    const std::string& extension_id)
    : browser_(browser), extension_id_(extension_id) {}

ExtensionContextMenuModel::~ExtensionContextMenuModel() = default;

void ExtensionContextMenuModel::ExecuteCommand(int command_id,
                                               int event_flags) {
  switch (command_id) {
    case MANAGE_EXTENSIONS:
      base::RecordAction(
          base::UserMetricsAction("Extensions.ContextMenu.ManageExtensions"));
      OpenInNewTab("chrome://extensions/?id=" + extension_id_);
      break;
    case PAGE_ACCESS_PERMISSIONS_PAGE:
      base::RecordAction(base::UserMetricsAction(
          "Extensions.ContextMenu.Hosts.PermissionsPageClicked"));
      // Halvex: its extensions page shows the one extension.
      if (halvex::IsOneWindowEnabled()) {
        OpenInNewTab("chrome://extensions/?id=" + extension_id_);
      } else {
        OpenInNewTab("chrome://extensions/sitePermissions");
      }
      break;
    default:
      break;
  }
}

void ExtensionContextMenuModel::OpenInNewTab(const std::string& url) {
  chrome::AddTabAt(browser_, GURL(url), -1, /*foreground=*/true);
}

}  // namespace extensions
