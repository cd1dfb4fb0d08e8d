// The preferences of one scope (the installation's local state or one
// profile): registered names with defaults, over a store of the values the
// user set. Reading a preference gives the user's value when it has the
// registered type, else the default. Used on one sequence.
#ifndef COMPONENTS_PREFS_PREF_SERVICE_H_
#define COMPONENTS_PREFS_PREF_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_registry.h"

class PrefObserver;
class PrefChangeRegistrar;

namespace subtle {
class ScopedUserPrefUpdateBase;
}

class PrefService {
 public:
  // One registered preference.
  class Preference {
   public:
    Preference(const PrefService* service,
               std::string name,
               base::Value::Type type);

    const std::string& name() const { return name_; }
    base::Value::Type GetType() const { return type_; }
    // The effective value.
    const base::Value* GetValue() const;
    // True when the user has set no value of the registered type.
    bool IsDefaultValue() const;
    bool HasUserSetting() const;
    // True while policy sets the preference: its value wins over the
    // user's, and the user cannot change what applies.
    bool IsManaged() const;
    bool IsUserModifiable() const { return !IsManaged(); }
    uint32_t registration_flags() const;

   private:
    const PrefService* const service_;
    const std::string name_;
    const base::Value::Type type_;
  };

  // Reads `user_prefs` at once.
  PrefService(scoped_refptr<PrefRegistry> registry,
              scoped_refptr<PersistentPrefStore> user_prefs);
  PrefService(const PrefService&) = delete;
  PrefService& operator=(const PrefService&) = delete;
  virtual ~PrefService();

  // Writes pending changes now; `reply_callback` runs after the write.
  void CommitPendingWrite(base::OnceClosure reply_callback = {});

  // Null when `path` is not registered.
  const Preference* FindPreference(std::string_view path) const;

  bool GetBoolean(std::string_view path) const;
  int GetInteger(std::string_view path) const;
  double GetDouble(std::string_view path) const;
  const std::string& GetString(std::string_view path) const;
  base::FilePath GetFilePath(std::string_view path) const;
  const base::Value::Dict& GetDict(std::string_view path) const;
  const base::Value::List& GetList(std::string_view path) const;
  const base::Value& GetValue(std::string_view path) const;
  int64_t GetInt64(std::string_view path) const;
  base::Time GetTime(std::string_view path) const;

  // Sets the user's value; the value must have the registered type.
  void Set(std::string_view path, const base::Value& value);
  void SetBoolean(std::string_view path, bool value);
  void SetInteger(std::string_view path, int value);
  void SetDouble(std::string_view path, double value);
  void SetString(std::string_view path, std::string_view value);
  void SetFilePath(std::string_view path, const base::FilePath& value);
  void SetDict(std::string_view path, base::Value::Dict dict);
  void SetList(std::string_view path, base::Value::List list);
  void SetInt64(std::string_view path, int64_t value);
  void SetTime(std::string_view path, base::Time value);

  // Removes the user's value, so the default applies.
  void ClearPref(std::string_view path);
  // True when the user has a value at `path` (of any type).
  bool HasPrefPath(std::string_view path) const;
  // True while the policy layer holds a value of the registered type at
  // `path`.
  bool IsManagedPreference(std::string_view path) const;

  // The user's value when it has the registered type, else null (a value
  // of another type is logged).
  const base::Value* GetUserPrefValue(std::string_view path) const;
  const base::Value* GetDefaultPrefValue(std::string_view path) const;

  // Tells observers and the store of a change made in place.
  void ReportUserPrefChanged(std::string_view path);

  PersistentPrefStore::PrefReadError GetReadError() const;
  PrefRegistry* DeprecatedGetPrefRegistry() { return registry_.get(); }
  PersistentPrefStore* user_pref_store() { return user_pref_store_.get(); }

  // For answers that arrive after the profile may be gone.
  base::WeakPtr<PrefService> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 protected:
  // The policy layer: a value set here applies over the user's, and
  // observers of `path` are told when it comes, changes or goes. A value
  // of another type than the registered one is refused (logged).
  void SetManagedValue(std::string_view path, base::Value value);
  void RemoveManagedValue(std::string_view path);

 private:
  friend class PrefChangeRegistrar;
  friend class subtle::ScopedUserPrefUpdateBase;
  class StoreObserver;

  void AddPrefObserver(std::string_view path, PrefObserver* observer);
  void RemovePrefObserver(std::string_view path, PrefObserver* observer);
  void NotifyPrefChanged(std::string_view path);

  // The effective value; null when `path` is not registered (logged).
  const base::Value* GetPreferenceValue(std::string_view path) const;
  // The user's value of `type`, made from the default when missing.
  base::Value* GetMutableUserPref(std::string_view path,
                                  base::Value::Type type);
  void SetUserPrefValue(std::string_view path, base::Value value);

  scoped_refptr<PrefRegistry> registry_;
  scoped_refptr<PersistentPrefStore> user_pref_store_;
  std::unique_ptr<StoreObserver> store_observer_;
  std::map<std::string, base::Value, std::less<>> managed_values_;
  mutable std::map<std::string, std::unique_ptr<Preference>, std::less<>>
      preferences_;
  std::map<std::string, std::vector<PrefObserver*>, std::less<>> observers_;
  base::WeakPtrFactory<PrefService> weak_factory_{this};
};

#endif  // COMPONENTS_PREFS_PREF_SERVICE_H_
