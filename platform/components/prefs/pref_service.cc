/*
 * Resolves a registered path to one effective value: policy's value first, then the user's if it
 * has the registered type, then the default. Typed getters go through GetPreferenceValue and typed
 * setters through SetUserPrefValue, which checks the value against the registry before it touches
 * the store. Setters do not notify anyone themselves: the store calls StoreObserver, which
 * forwards to NotifyPrefChanged unless policy covers the path. Changes to the policy layer skip
 * the store and call NotifyPrefChanged directly.
 */
#include "components/prefs/pref_service.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "components/prefs/pref_observer.h"
#include "components/prefs/pref_value_util.h"

// Links the store's change reports to the service's per-path observers. It holds a plain pointer
// to the service, so it must be taken off the store before the service goes away.
class PrefService::StoreObserver : public PrefStore::Observer {
 public:
  explicit StoreObserver(PrefService* service) : service_(service) {}
  void OnPrefValueChanged(std::string_view key) override {
    // Beneath a policy value the user's changes do not apply.
    if (!service_->IsManagedPreference(key)) {
      service_->NotifyPrefChanged(key);
    }
  }

 private:
  PrefService* const service_;
};

namespace {

// One shared empty value for GetValue, which returns a reference and so needs an object that
// outlives the call. NoDestructor keeps it alive through process exit.
const base::Value& NoneValue() {
  static base::NoDestructor<base::Value> value;
  return *value;
}

}  // namespace

PrefService::Preference::Preference(const PrefService* service,
                                    std::string name,
                                    base::Value::Type type)
    : service_(service), name_(std::move(name)), type_(type) {}

// Looks the value up afresh on each call, so a Preference kept by a caller follows later changes.
const base::Value* PrefService::Preference::GetValue() const {
  return service_->GetPreferenceValue(name_);
}

// Asks whether a user value exists, not whether it equals the default: with a default of 5, a user
// value of 5 makes this false. Policy values play no part here.
bool PrefService::Preference::IsDefaultValue() const {
  return !HasUserSetting();
}

// A stored value of another type counts as no setting, in line with GetPreferenceValue, which
// passes over such a value.
bool PrefService::Preference::HasUserSetting() const {
  const base::Value* value = nullptr;
  return service_->user_pref_store_->GetValue(name_, &value) &&
         value->type() == type_;
}

bool PrefService::Preference::IsManaged() const {
  return service_->IsManagedPreference(name_);
}

uint32_t PrefService::Preference::registration_flags() const {
  return service_->registry_->GetRegistrationFlags(name_);
}

PrefService::PrefService(scoped_refptr<PrefRegistry> registry,
                         scoped_refptr<PersistentPrefStore> user_prefs)
    : registry_(std::move(registry)),
      user_pref_store_(std::move(user_prefs)),
      store_observer_(std::make_unique<StoreObserver>(this)) {
  // The observer is attached before the read, so changes the store reports from then on reach the
  // service. A store that is already initialized is not read again.
  user_pref_store_->AddObserver(store_observer_.get());
  if (!user_pref_store_->IsInitializationComplete()) {
    user_pref_store_->ReadPrefs();
  }
}

PrefService::~PrefService() {
  // The store is reference counted and may outlive the service; left attached, the observer would
  // be a dangling pointer in the store.
  user_pref_store_->RemoveObserver(store_observer_.get());
}

void PrefService::CommitPendingWrite(base::OnceClosure reply_callback) {
  user_pref_store_->CommitPendingWrite(std::move(reply_callback));
}

// Builds Preference objects on first request and caches them. Entries are not erased, and each
// object sits behind a unique_ptr, so the returned pointer stays valid for the life of the service
// even as the map grows.
const PrefService::Preference* PrefService::FindPreference(
    std::string_view path) const {
  auto it = preferences_.find(path);
  if (it != preferences_.end()) {
    return it->second.get();
  }
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value) {
    return nullptr;
  }
  // The type is taken from the default at this moment and is then fixed in the cached object.
  auto preference = std::make_unique<Preference>(this, std::string(path),
                                                 default_value->type());
  const Preference* result = preference.get();
  preferences_.emplace(std::string(path), std::move(preference));
  return result;
}

// Decides which layer applies, for all the typed getters. The result points into the layer that
// supplied it and is not a copy, so a later change to that layer can alter or free it.
// RemoveManagedValue, for one, erases the entry a policy value lives in.
const base::Value* PrefService::GetPreferenceValue(
    std::string_view path) const {
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value) {
    LOG(ERROR) << "Trying to read an unregistered pref: " << path;
    return nullptr;
  }
  // No type check is needed in this branch, since SetManagedValue refuses values of another type
  // before they get in.
  auto managed = managed_values_.find(path);
  if (managed != managed_values_.end()) {
    return &managed->second;
  }
  const base::Value* user_value = nullptr;
  if (user_pref_store_->GetValue(path, &user_value)) {
    // A mismatch, such as a string stored under an integer preference, falls through to the
    // default; the stored value itself is left as it is.
    if (user_value->type() == default_value->type()) {
      return user_value;
    }
    LOG(WARNING) << "Expected type for " << path << " is "
                 << base::Value::GetTypeName(default_value->type())
                 << " but got " << base::Value::GetTypeName(user_value->type())
                 << " in the user pref store";
  }
  return default_value;
}

bool PrefService::GetBoolean(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  return value && value->is_bool() && value->GetBool();
}

int PrefService::GetInteger(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  return value && value->is_int() ? value->GetInt() : 0;
}

double PrefService::GetDouble(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  // Integers are accepted too, so an integer preference holding 5 reads as 5.0.
  return value && (value->is_double() || value->is_int()) ? value->GetDouble()
                                                          : 0.0;
}

const std::string& PrefService::GetString(std::string_view path) const {
  // Gives the reference something lasting to point to when the path is unregistered or holds
  // another type.
  static const base::NoDestructor<std::string> empty;
  const base::Value* value = GetPreferenceValue(path);
  return value && value->is_string() ? value->GetString() : *empty;
}

base::FilePath PrefService::GetFilePath(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  if (!value) {
    return base::FilePath();
  }
  // The type check in GetPreferenceValue covers only the stored form, so a value that does not
  // convert to a path ends as an empty one here.
  return prefs_internal::ValueToFilePath(*value).value_or(base::FilePath());
}

const base::Value::Dict& PrefService::GetDict(std::string_view path) const {
  static const base::NoDestructor<base::Value::Dict> empty;
  const base::Value* value = GetPreferenceValue(path);
  return value && value->is_dict() ? value->GetDict() : *empty;
}

const base::Value::List& PrefService::GetList(std::string_view path) const {
  static const base::NoDestructor<base::Value::List> empty;
  const base::Value* value = GetPreferenceValue(path);
  return value && value->is_list() ? value->GetList() : *empty;
}

const base::Value& PrefService::GetValue(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  return value ? *value : NoneValue();
}

int64_t PrefService::GetInt64(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  // Stored as a string, so any string passes the earlier type check; text that does not convert
  // gives 0.
  return value ? prefs_internal::ValueToInt64(*value).value_or(0) : 0;
}

base::Time PrefService::GetTime(std::string_view path) const {
  const base::Value* value = GetPreferenceValue(path);
  return value ? prefs_internal::ValueToTime(*value).value_or(base::Time())
               : base::Time();
}

void PrefService::Set(std::string_view path, const base::Value& value) {
  // The caller keeps its value, and the store needs one of its own; base::Value has no implicit
  // copy, hence Clone.
  SetUserPrefValue(path, value.Clone());
}

void PrefService::SetBoolean(std::string_view path, bool value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetInteger(std::string_view path, int value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetDouble(std::string_view path, double value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetString(std::string_view path, std::string_view value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetFilePath(std::string_view path,
                              const base::FilePath& value) {
  SetUserPrefValue(path, prefs_internal::FilePathToValue(value));
}

void PrefService::SetDict(std::string_view path, base::Value::Dict dict) {
  SetUserPrefValue(path, base::Value(std::move(dict)));
}

void PrefService::SetList(std::string_view path, base::Value::List list) {
  SetUserPrefValue(path, base::Value(std::move(list)));
}

void PrefService::SetInt64(std::string_view path, int64_t value) {
  SetUserPrefValue(path, prefs_internal::Int64ToValue(value));
}

void PrefService::SetTime(std::string_view path, base::Time value) {
  SetUserPrefValue(path, prefs_internal::TimeToValue(value));
}

// The single gate for user writes. Types must match exactly, with no conversion: an integer is
// refused for a double preference. A refused write is logged and leaves the old value in place.
void PrefService::SetUserPrefValue(std::string_view path, base::Value value) {
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value) {
    LOG(ERROR) << "Trying to write an unregistered pref: " << path;
    return;
  }
  if (value.type() != default_value->type()) {
    LOG(ERROR) << "Trying to set pref " << path << " of type "
               << base::Value::GetTypeName(default_value->type())
               << " to value of type "
               << base::Value::GetTypeName(value.type());
    return;
  }
  // Writes go to the store even while policy covers the path. The effective value then stays
  // policy's, and the user's new one shows once policy is removed.
  user_pref_store_->SetValue(path, std::move(value),
                             registry_->GetRegistrationFlags(path));
}

void PrefService::ClearPref(std::string_view path) {
  if (!registry_->IsRegistered(path)) {
    LOG(ERROR) << "Trying to clear an unregistered pref: " << path;
    return;
  }
  user_pref_store_->RemoveValue(path, registry_->GetRegistrationFlags(path));
}

bool PrefService::HasPrefPath(std::string_view path) const {
  // The null out-parameter asks only whether a value exists. Registration is tested first, so a
  // stored but unregistered path gives false.
  return registry_->IsRegistered(path) &&
         user_pref_store_->GetValue(path, nullptr);
}

bool PrefService::IsManagedPreference(std::string_view path) const {
  return managed_values_.find(path) != managed_values_.end();
}

void PrefService::SetManagedValue(std::string_view path, base::Value value) {
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value || value.type() != default_value->type()) {
    LOG(ERROR) << "Trying to manage an unregistered pref or one with a value "
               << "of another type: " << path;
    return;
  }
  auto it = managed_values_.find(path);
  // Setting the same policy value again is silent. The comparison is with the previous policy
  // value only, so a first policy value equal to the user's still notifies.
  if (it != managed_values_.end() && it->second == value) {
    return;
  }
  // Stored before notifying, so an observer that reads the preference sees the new value.
  managed_values_.insert_or_assign(std::string(path), std::move(value));
  NotifyPrefChanged(path);
}

void PrefService::RemoveManagedValue(std::string_view path) {
  auto it = managed_values_.find(path);
  if (it == managed_values_.end()) {
    return;
  }
  // The entry has to be gone before observers run, because they read whatever applies next: the
  // user's value or the default.
  managed_values_.erase(it);
  NotifyPrefChanged(path);
}

// Reads the user layer alone, so it can differ from the typed getters while policy covers the
// path.
const base::Value* PrefService::GetUserPrefValue(std::string_view path) const {
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value) {
    LOG(ERROR) << "Trying to get an unregistered pref: " << path;
    return nullptr;
  }
  const base::Value* value = nullptr;
  if (!user_pref_store_->GetValue(path, &value)) {
    return nullptr;
  }
  if (value->type() != default_value->type()) {
    LOG(ERROR) << "Pref value type doesn't match registered type.";
    return nullptr;
  }
  return value;
}

const base::Value* PrefService::GetDefaultPrefValue(
    std::string_view path) const {
  return registry_->GetDefaultValue(path);
}

void PrefService::ReportUserPrefChanged(std::string_view path) {
  user_pref_store_->ReportValueChanged(path,
                                       registry_->GetRegistrationFlags(path));
}

PersistentPrefStore::PrefReadError PrefService::GetReadError() const {
  return user_pref_store_->GetReadError();
}

// Serves in-place edits by scoped updates. An existing user value of the right type is returned as
// it stands; a missing one or one of another type is replaced by a copy of the default, so edits
// never reach the registry's own value. The result ignores policy.
base::Value* PrefService::GetMutableUserPref(std::string_view path,
                                             base::Value::Type type) {
  const base::Value* default_value = registry_->GetDefaultValue(path);
  if (!default_value || default_value->type() != type) {
    LOG(ERROR) << "Trying to update an unregistered pref or one of another "
               << "type: " << path;
    return nullptr;
  }
  // Reset by neither branch: it is filled by whichever GetMutableValue call finds the value.
  base::Value* value = nullptr;
  if (user_pref_store_->GetMutableValue(path, &value) &&
      value->type() == type) {
    return value;
  }
  // Start from the default; the update's owner reports the change.
  user_pref_store_->SetValueSilently(path, default_value->Clone(),
                                     registry_->GetRegistrationFlags(path));
  user_pref_store_->GetMutableValue(path, &value);
  return value;
}

void PrefService::AddPrefObserver(std::string_view path,
                                  PrefObserver* observer) {
  auto& list = observers_[std::string(path)];
  // Adding an observer twice for one path keeps a single entry, so it is told once per change and
  // one removal is enough.
  if (std::find(list.begin(), list.end(), observer) == list.end()) {
    list.push_back(observer);
  }
}

void PrefService::RemovePrefObserver(std::string_view path,
                                     PrefObserver* observer) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  std::erase(it->second, observer);
  // Dropping empty lists keeps only observed paths in the map. NotifyPrefChanged therefore has to
  // look the path up again after each callback, as the entry may have vanished.
  if (it->second.empty()) {
    observers_.erase(it);
  }
}

void PrefService::NotifyPrefChanged(std::string_view path) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  // Observers may come and go while they are told; each one still listed
  // is told once.
  std::vector<PrefObserver*> observers = it->second;
  // An own copy of the path, because a callback might free the string that the view refers to.
  std::string name(path);
  for (PrefObserver* observer : observers) {
    // Checks the live list before each call. If the first of two observers removes both, the entry
    // is gone and the loop ends without calling the second; an observer added during the loop
    // waits for the next change.
    auto current = observers_.find(name);
    if (current == observers_.end()) {
      return;
    }
    if (std::find(current->second.begin(), current->second.end(), observer) !=
        current->second.end()) {
      observer->OnPreferenceChanged(this, name);
    }
  }
}
