// The extensions page's handler: a snapshot of the profile's extensions
// (state, site access, permissions, commands, folder sizes), the page's
// changes carried out through the extension system, and one push of a
// whole new snapshot per burst of the system's notifications.
#ifndef HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_PAGE_HANDLER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/browser/permissions_manager.h"
#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"
#include "extensions/common/url_pattern.h"
#include "halvex/browser/ui/webui/extensions/extensions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class Profile;

namespace content {
class WebContents;
}

namespace ui {
class Accelerator;
}

namespace halvex {

// The site a user typed as an http/https pattern of its lower-cased host
// ("*." in front: the host and its subdomains); none for anything else
// (ports, other schemes, user names, non-ASCII names, a lone "*").
std::optional<::extensions::URLPattern> HostPatternFromText(
    std::string_view text);

// The key name of the shortcut text for a key the page reports ("ArrowUp"
// gives "Up"); a digit or upper-case letter is its own name; empty for a
// key that cannot be a shortcut.
std::string ShortcutKeyName(std::string_view key);

// Whether the browser's own shortcut table uses `accelerator`.
bool IsShellShortcut(const ui::Accelerator& accelerator);

class ExtensionsPageHandler : public extensions::mojom::PageHandler,
                              public ::extensions::ExtensionRegistryObserver,
                              public ::extensions::ExtensionPrefsObserver,
                              public ::extensions::PermissionsManager::Observer,
                              public ::extensions::CommandService::Observer,
                              public ToolbarActionsModel::Observer {
 public:
  using ExtensionList =
      std::vector<scoped_refptr<const ::extensions::Extension>>;

  // `profile` and `web_contents` outlive the handler.
  ExtensionsPageHandler(
      Profile* profile,
      content::WebContents* web_contents,
      mojo::PendingRemote<extensions::mojom::Page> page,
      mojo::PendingReceiver<extensions::mojom::PageHandler> receiver);
  ExtensionsPageHandler(const ExtensionsPageHandler&) = delete;
  ExtensionsPageHandler& operator=(const ExtensionsPageHandler&) = delete;
  ~ExtensionsPageHandler() override;

  // extensions::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void SetEnabled(const std::string& id, bool enabled) override;
  void SetPinned(const std::string& id, bool pinned) override;
  void SetFileAccess(const std::string& id, bool allowed) override;
  void SetSiteAccess(const std::string& id,
                     extensions::mojom::SiteAccess access) override;
  void AddSite(const std::string& id,
               const std::string& site,
               AddSiteCallback callback) override;
  void RemoveSite(const std::string& id, const std::string& site) override;
  void GrantPermissionsAndEnable(const std::string& id) override;
  void Uninstall(const std::string& id) override;
  void SetCommandKey(const std::string& id,
                     int32_t command_index,
                     extensions::mojom::ShortcutPtr key,
                     SetCommandKeyCallback callback) override;
  void ClearCommandKey(const std::string& id, int32_t command_index) override;
  void SetShortcutHandlingSuspended(bool suspended) override;
  void SetCommandScope(const std::string& id,
                       int32_t command_index,
                       bool global) override;
  void OpenOptions(const std::string& id) override;
  void OpenSitePage(const std::string& id) override;
  void OpenStorePage(const std::string& id) override;
  void OpenStore() override;

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const ::extensions::Extension* extension) override;
  void OnExtensionUnloaded(
      content::BrowserContext* browser_context,
      const ::extensions::Extension* extension,
      ::extensions::UnloadedExtensionReason reason) override;
  void OnExtensionUninstalled(content::BrowserContext* browser_context,
                              const ::extensions::Extension* extension,
                              ::extensions::UninstallReason reason) override;
  // ExtensionPrefsObserver:
  void OnExtensionDisableReasonsChanged(const std::string& id,
                                        int disable_reasons) override;
  void OnExtensionPrefsUpdated(const std::string& id) override;
  void OnExtensionRuntimePermissionsChanged(const std::string& id) override;
  // PermissionsManager::Observer:
  void OnExtensionPermissionsUpdated(const std::string& id) override;
  // CommandService::Observer:
  void OnExtensionCommandAdded(const std::string& extension_id,
                               const ::extensions::Command& command) override;
  void OnExtensionCommandRemoved(const std::string& extension_id,
                                 const ::extensions::Command& command) override;
  void OnCommandServiceDestroying(
      ::extensions::CommandService* service) override;
  // ToolbarActionsModel::Observer:
  void OnToolbarPinnedActionsChanged() override;

  // The listed extensions: plain extensions of every installed set, the
  // browser's own only with --show-component-extension-options, by name
  // (bytes), equal names by id.
  ExtensionList ListShownExtensions() const;
  scoped_refptr<const ::extensions::Extension> FindShownExtension(
      const std::string& id) const;
  extensions::mojom::ExtensionPtr BuildExtensionRecord(
      const ::extensions::Extension& extension) const;
  extensions::mojom::SnapshotPtr BuildSnapshot() const;
  // The action command first, then the named ones by name; the index is a
  // page's command_index.
  std::vector<std::string> ListCommandNames(
      const ::extensions::Extension& extension) const;
  // The hosts of the set's patterns ("*." in front for subdomains), each
  // once, sorted; patterns for every host are left out.
  static std::vector<std::string> ListGrantedSites(
      const ::extensions::PermissionSet& permissions);
  static std::vector<extensions::mojom::PermissionPtr> BuildPermissionList(
      const ::extensions::PermissionSet& permissions,
      const ::extensions::Extension& extension);

  bool change_pending_for_testing() const { return change_pending_; }
  const std::map<std::string, std::u16string>& size_texts_for_testing() const {
    return size_texts_;
  }

 private:
  // Posts one SendChanged unless one is posted already.
  void ScheduleChanged();
  void SendChanged();
  // Starts a folder-size calculation for each shown extension without a
  // size text.
  void LoadMissingSizes();
  void OnSizeCalculated(const std::string& id, int64_t bytes);
  // The management policy lets the user change the extension and does not
  // keep it on.
  bool PassesPolicyTest(const ::extensions::Extension& extension) const;
  // A new foreground tab the browser opens, with no referrer.
  void OpenUrl(const GURL& url);
  void GrantSite(const ::extensions::Extension& extension,
                 const ::extensions::URLPattern& pattern,
                 base::OnceClosure done);

  Profile* const profile_;
  content::WebContents* const web_contents_;
  mojo::Remote<extensions::mojom::Page> page_;
  mojo::Receiver<extensions::mojom::PageHandler> receiver_;
  std::map<std::string, std::u16string> size_texts_;
  bool change_pending_ = false;
  base::ScopedObservation<::extensions::ExtensionRegistry,
                          ::extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  base::ScopedObservation<::extensions::ExtensionPrefs,
                          ::extensions::ExtensionPrefsObserver>
      prefs_observation_{this};
  base::ScopedObservation<::extensions::PermissionsManager,
                          ::extensions::PermissionsManager::Observer>
      permissions_observation_{this};
  base::ScopedObservation<::extensions::CommandService,
                          ::extensions::CommandService::Observer>
      commands_observation_{this};
  base::ScopedObservation<ToolbarActionsModel, ToolbarActionsModel::Observer>
      toolbar_observation_{this};
  base::WeakPtrFactory<ExtensionsPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_PAGE_HANDLER_H_
