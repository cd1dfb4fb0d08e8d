// Adds, enables, disables and removes the extensions of a browser context,
// keeping the registry's sets and telling its observers. It remembers the
// permissions the user granted each extension (in its ExtensionPrefs, with
// its disable reasons): a new version that asks for more is added turned
// off, with DISABLE_PERMISSIONS_INCREASE.
#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRAR_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRAR_H_

#include <map>
#include <set>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionPrefs;
class ExtensionRegistry;

class ExtensionRegistrar : public base::SupportsUserData::Data {
 public:
  static ExtensionRegistrar* Get(content::BrowserContext* context);

  explicit ExtensionRegistrar(content::BrowserContext* context);
  ~ExtensionRegistrar() override;

  // Installs `extension`, or a new version of an installed one; it runs
  // unless it has disable reasons.
  void AddExtension(scoped_refptr<const Extension> extension);
  // Turns the extension on: clears its disable reasons and grants what it
  // asks for. Nothing for an unknown or enabled id.
  void EnableExtension(const ExtensionId& id);
  // Grants what the installed version asks for and enables it.
  void GrantPermissionsAndEnableExtension(const ExtensionId& id);
  // Adds `disable_reasons` (a DisableReason set, not none) and turns the
  // extension off.
  void DisableExtension(const ExtensionId& id, int disable_reasons);
  // Unloads and forgets the extension; false with `error` set when there
  // is no such extension.
  bool UninstallExtension(const ExtensionId& id,
                          UninstallReason reason,
                          std::u16string* error = nullptr);
  // Unloads and loads an enabled extension again (its settings changed).
  void ReloadExtension(const ExtensionId& id);

  // What `extension` asks for: its API permissions and host patterns.
  static PermissionSet PermissionsOf(const Extension& extension);

  int GetDisableReasons(const ExtensionId& id) const;
  base::WeakPtr<ExtensionRegistrar> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }
  bool HasDisableReason(const ExtensionId& id, int reason) const {
    return (GetDisableReasons(id) & reason) != 0;
  }

 private:
  content::BrowserContext* const context_;
  ExtensionRegistry* const registry_;
  ExtensionPrefs* const prefs_;
  base::WeakPtrFactory<ExtensionRegistrar> weak_factory_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRAR_H_
