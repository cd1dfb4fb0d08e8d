/*
 * Turns a set of names into one list preference and back, so a name listed twice reads as one and
 * a write replaces the whole list, items that are no text included; RegisterPrefs has to run
 * before the preference is read or written.
 */
#include "components/flags_ui/pref_service_flags_storage.h"

#include "base/logging.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace flags_ui {

PrefServiceFlagsStorage::PrefServiceFlagsStorage(PrefService* prefs)
    : prefs_(prefs) {}

PrefServiceFlagsStorage::~PrefServiceFlagsStorage() = default;

// static
void PrefServiceFlagsStorage::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(prefs::kAboutFlagsEntries);
}

std::set<std::string> PrefServiceFlagsStorage::GetFlags() const {
  std::set<std::string> flags;
  for (const base::Value& entry : prefs_->GetList(prefs::kAboutFlagsEntries)) {
    if (!entry.is_string()) {
      LOG(WARNING) << "Flags: skipping a stored entry that is no name";
      continue;
    }
    flags.insert(entry.GetString());
  }
  return flags;
}

bool PrefServiceFlagsStorage::SetFlags(const std::set<std::string>& flags) {
  base::Value::List list;
  // A std::set is walked in sorted order, so equal sets give equal lists.
  for (const std::string& name : flags) {
    list.Append(name);
  }
  prefs_->SetList(prefs::kAboutFlagsEntries, std::move(list));
  return true;
}

void PrefServiceFlagsStorage::CommitPendingWrites() {
  prefs_->CommitPendingWrite();
}

}  // namespace flags_ui
