// What the browser keeps about each installed extension in the profile's
// preferences ("extensions.settings", one dictionary per id): why it is
// turned off, the permissions the user granted it at install and at run
// time, whether its host permissions are withheld, and whether it may read
// file URLs. Everything survives a restart. Observers hear each change.
#ifndef EXTENSIONS_BROWSER_EXTENSION_PREFS_H_
#define EXTENSIONS_BROWSER_EXTENSION_PREFS_H_

#include <optional>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace extensions {

class ExtensionPrefsObserver : public base::CheckedObserver {
 public:
  virtual void OnExtensionDisableReasonsChanged(const ExtensionId& id,
                                                int disable_reasons) {}
  // One of the extension's stored settings was written.
  virtual void OnExtensionPrefsUpdated(const ExtensionId& id) {}
  virtual void OnExtensionRuntimePermissionsChanged(const ExtensionId& id) {}
};

class ExtensionPrefs : public base::SupportsUserData::Data {
 public:
  static constexpr char kExtensionsPref[] = "extensions.settings";
  // Whether the extension pages show what developers need.
  static constexpr char kDeveloperModePref[] = "extensions.ui.developer_mode";
  static constexpr char kGrantedPermissions[] = "granted_permissions";
  static constexpr char kRuntimeGrantedPermissions[] =
      "runtime_granted_permissions";
  static constexpr char kWithholdingPermissions[] = "withholding_permissions";
  static constexpr char kDisableReasons[] = "disable_reasons";
  static constexpr char kFileAccess[] = "newAllowFileAccess";

  // The context's prefs, made on first use over the context's preferences
  // (kept in memory when it has none); null for a null context.
  static ExtensionPrefs* Get(content::BrowserContext* context);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  explicit ExtensionPrefs(PrefService* prefs);
  ~ExtensionPrefs() override;

  int GetDisableReasons(const ExtensionId& id) const;
  // Stores the set (none removes the entry) and tells observers when it
  // changed.
  void SetDisableReasons(const ExtensionId& id, int disable_reasons);

  // None when nothing was ever granted.
  std::optional<PermissionSet> GetGrantedPermissions(
      const ExtensionId& id) const;
  void SetGrantedPermissions(const ExtensionId& id,
                             const PermissionSet& permissions);
  // Empty when none are stored.
  PermissionSet GetRuntimeGrantedPermissions(const ExtensionId& id) const;
  void SetRuntimeGrantedPermissions(const ExtensionId& id,
                                    const PermissionSet& permissions);

  bool GetWithholdingPermissions(const ExtensionId& id) const;
  void SetWithholdingPermissions(const ExtensionId& id, bool withhold);

  bool AllowFileAccess(const ExtensionId& id) const;
  void SetAllowFileAccess(const ExtensionId& id, bool allow);

  // Forgets everything kept about the extension.
  void DeleteExtensionPrefs(const ExtensionId& id);

  void AddObserver(ExtensionPrefsObserver* observer);
  void RemoveObserver(ExtensionPrefsObserver* observer);

 private:
  const base::Value::Dict* ReadEntry(const ExtensionId& id) const;
  // Runs `edit` on the extension's entry, made when missing.
  template <typename Edit>
  void UpdateEntry(const ExtensionId& id, Edit edit);

  PrefService* const prefs_;
  // Used in place of the preference when there is no PrefService.
  base::Value::Dict memory_;
  base::ObserverList<ExtensionPrefsObserver> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_PREFS_H_
