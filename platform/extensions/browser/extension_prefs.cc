/*
 * Stores per-extension settings as one dictionary per id, in the profile's preferences or, without
 * a PrefService, in memory_. The getters go through ReadEntry and the setters through UpdateEntry,
 * so those two and DeleteExtensionPrefs are where the choice of store is made. A setter writes
 * first and then tells its observers, so an observer that reads back gets the new value. A missing
 * entry or key reads as a default: no reasons, no grant, or false.
 */
#include "extensions/browser/extension_prefs.h"

#include <memory>
#include <utility>

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/user_prefs/user_prefs.h"
#include "content/public/browser/browser_context.h"

namespace extensions {

namespace {
// The key under which the context holds its single ExtensionPrefs.
const char kPrefsKey[] = "ExtensionPrefs";
}  // namespace

// static
ExtensionPrefs* ExtensionPrefs::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* prefs =
          static_cast<ExtensionPrefs*>(context->GetUserData(kPrefsKey))) {
    return prefs;
  }
  auto prefs =
      std::make_unique<ExtensionPrefs>(user_prefs::UserPrefs::Get(context));
  // The context takes ownership in SetUserData, so the raw pointer is taken before the move and
  // stays good only as long as the context keeps the object.
  ExtensionPrefs* raw = prefs.get();
  context->SetUserData(kPrefsKey, std::move(prefs));
  return raw;
}

// static
void ExtensionPrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // A preference has to be registered before PrefService can read or write it.
  registry->RegisterDictionaryPref(kExtensionsPref);
  registry->RegisterBooleanPref(kDeveloperModePref, false);
}

ExtensionPrefs::ExtensionPrefs(PrefService* prefs) : prefs_(prefs) {}
ExtensionPrefs::~ExtensionPrefs() = default;

// Returns null when nothing is stored for the id. The pointer leads into the stored dictionary
// itself, so it must not be held across a write.
const base::Value::Dict* ExtensionPrefs::ReadEntry(
    const ExtensionId& id) const {
  const base::Value::Dict& all =
      prefs_ ? prefs_->GetDict(kExtensionsPref) : memory_;
  return all.FindDict(id);
}

template <typename Edit>
void ExtensionPrefs::UpdateEntry(const ExtensionId& id, Edit edit) {
  if (prefs_) {
    // The scoped update reports the change to the preference system when it is destroyed. That
    // happens as this method returns, before the calling setter notifies its own observers.
    ScopedDictPrefUpdate update(prefs_, kExtensionsPref);
    base::Value::Dict* entry = update->EnsureDict(id);
    edit(*entry);
    return;
  }
  edit(*memory_.EnsureDict(id));
}

int ExtensionPrefs::GetDisableReasons(const ExtensionId& id) const {
  const base::Value::Dict* entry = ReadEntry(id);
  std::optional<int> reasons =
      entry ? entry->FindInt(kDisableReasons) : std::nullopt;
  return reasons.value_or(0);
}

void ExtensionPrefs::SetDisableReasons(const ExtensionId& id,
                                       int disable_reasons) {
  // Unchanged reasons return early, so observers hear real changes only, and setting 0 on an
  // unknown id does not create an empty entry.
  if (GetDisableReasons(id) == disable_reasons) {
    return;
  }
  UpdateEntry(id, [&](base::Value::Dict& entry) {
    // Zero is stored as a missing key, which GetDisableReasons reads back as 0; the rest of the
    // entry stays.
    if (disable_reasons == 0) {
      entry.Remove(kDisableReasons);
    } else {
      entry.Set(kDisableReasons, disable_reasons);
    }
  });
  for (ExtensionPrefsObserver& observer : observers_) {
    observer.OnExtensionDisableReasonsChanged(id, disable_reasons);
  }
}

std::optional<PermissionSet> ExtensionPrefs::GetGrantedPermissions(
    const ExtensionId& id) const {
  const base::Value::Dict* entry = ReadEntry(id);
  const base::Value::Dict* granted =
      entry ? entry->FindDict(kGrantedPermissions) : nullptr;
  // No stored grant differs from a stored empty one. ExtensionRegistrar::AddExtension grants
  // everything requested in the first case, but in the second treats any permission as an
  // increase.
  if (!granted) {
    return std::nullopt;
  }
  return PermissionSet::FromDict(*granted);
}

void ExtensionPrefs::SetGrantedPermissions(const ExtensionId& id,
                                           const PermissionSet& permissions) {
  // Replaces the stored set rather than merging into it, so callers pass the complete grant.
  UpdateEntry(id, [&](base::Value::Dict& entry) {
    entry.Set(kGrantedPermissions, permissions.ToDict());
  });
  for (ExtensionPrefsObserver& observer : observers_) {
    observer.OnExtensionPrefsUpdated(id);
  }
}

PermissionSet ExtensionPrefs::GetRuntimeGrantedPermissions(
    const ExtensionId& id) const {
  const base::Value::Dict* entry = ReadEntry(id);
  const base::Value::Dict* granted =
      entry ? entry->FindDict(kRuntimeGrantedPermissions) : nullptr;
  // Unlike the install-time grant, a missing set and an empty one look the same to the caller.
  return granted ? PermissionSet::FromDict(*granted) : PermissionSet();
}

void ExtensionPrefs::SetRuntimeGrantedPermissions(
    const ExtensionId& id,
    const PermissionSet& permissions) {
  UpdateEntry(id, [&](base::Value::Dict& entry) {
    entry.Set(kRuntimeGrantedPermissions, permissions.ToDict());
  });
  // Runtime grants have their own notification; OnExtensionPrefsUpdated is not sent for them.
  for (ExtensionPrefsObserver& observer : observers_) {
    observer.OnExtensionRuntimePermissionsChanged(id);
  }
}

bool ExtensionPrefs::GetWithholdingPermissions(const ExtensionId& id) const {
  const base::Value::Dict* entry = ReadEntry(id);
  return entry && entry->FindBool(kWithholdingPermissions).value_or(false);
}

void ExtensionPrefs::SetWithholdingPermissions(const ExtensionId& id,
                                               bool withhold) {
  // The value is written and announced even when it equals the stored one, so observers cannot
  // take the call as proof of a change.
  UpdateEntry(id, [&](base::Value::Dict& entry) {
    entry.Set(kWithholdingPermissions, withhold);
  });
  for (ExtensionPrefsObserver& observer : observers_) {
    observer.OnExtensionPrefsUpdated(id);
  }
}

bool ExtensionPrefs::AllowFileAccess(const ExtensionId& id) const {
  const base::Value::Dict* entry = ReadEntry(id);
  // False unless a true value was stored, so file access has to be turned on explicitly.
  return entry && entry->FindBool(kFileAccess).value_or(false);
}

void ExtensionPrefs::SetAllowFileAccess(const ExtensionId& id, bool allow) {
  UpdateEntry(id,
              [&](base::Value::Dict& entry) { entry.Set(kFileAccess, allow); });
  for (ExtensionPrefsObserver& observer : observers_) {
    observer.OnExtensionPrefsUpdated(id);
  }
}

// Drops the whole entry, so the getters return their defaults afterwards and a later install of
// the same id counts as a first grant.
void ExtensionPrefs::DeleteExtensionPrefs(const ExtensionId& id) {
  if (prefs_) {
    ScopedDictPrefUpdate update(prefs_, kExtensionsPref);
    update->Remove(id);
  } else {
    memory_.Remove(id);
  }
}

void ExtensionPrefs::AddObserver(ExtensionPrefsObserver* observer) {
  observers_.AddObserver(observer);
}

void ExtensionPrefs::RemoveObserver(ExtensionPrefsObserver* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace extensions
