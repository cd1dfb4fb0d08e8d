/*
 * Lends out a dictionary or list preference for changes in place and reports it once, at
 * destruction. The first Get fetches the value from the service and keeps the pointer, which later
 * calls reuse. The destructor reports if that pointer was fetched: an update whose Get is never
 * called stays silent, while one that was merely read still notifies. The service must outlive the
 * update, since the destructor calls it.
 */
#include "components/prefs/scoped_user_pref_update.h"

#include "base/logging.h"
#include "components/prefs/pref_service.h"

namespace subtle {

ScopedUserPrefUpdateBase::ScopedUserPrefUpdateBase(PrefService* service,
                                                   std::string_view path)
    : service_(service), path_(path) {}

ScopedUserPrefUpdateBase::~ScopedUserPrefUpdateBase() {
  Notify();
}

base::Value* ScopedUserPrefUpdateBase::GetValueOfType(base::Value::Type type) {
  if (!value_) {
    value_ = service_->GetMutableUserPref(path_, type);
  }
  return value_;
}

void ScopedUserPrefUpdateBase::Notify() {
  if (value_) {
    service_->ReportUserPrefChanged(path_);
    value_ = nullptr;
  }
}

}  // namespace subtle

ScopedDictPrefUpdate::ScopedDictPrefUpdate(PrefService* service,
                                           std::string_view path)
    : ScopedUserPrefUpdateBase(service, path) {}

ScopedDictPrefUpdate::~ScopedDictPrefUpdate() = default;

base::Value::Dict& ScopedDictPrefUpdate::Get() {
  base::Value* value = GetValueOfType(base::Value::Type::DICT);
  // Get returns a reference and so cannot express failure; a null value ends the process here.
  CHECK(value) << "Updating a pref that is not a registered dictionary";
  return value->GetDict();
}

ScopedListPrefUpdate::ScopedListPrefUpdate(PrefService* service,
                                           std::string_view path)
    : ScopedUserPrefUpdateBase(service, path) {}

ScopedListPrefUpdate::~ScopedListPrefUpdate() = default;

base::Value::List& ScopedListPrefUpdate::Get() {
  base::Value* value = GetValueOfType(base::Value::Type::LIST);
  CHECK(value) << "Updating a pref that is not a registered list";
  return value->GetList();
}
