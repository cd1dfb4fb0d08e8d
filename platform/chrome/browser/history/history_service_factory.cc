/*
 * Stores the history service in a holder that the profile owns as user data, so the key decides
 * whether a service exists. Both getters apply the same access check before looking, which means a
 * refused caller gets null even when a service is there. Creation goes through the lookup first,
 * so a profile has at most one service at a time.
 */
#include "chrome/browser/history/history_service_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/pref_names.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"

namespace {

const char kHistoryServiceKey[] = "HistoryService";

// Whether `access` may reach the profile's history: what browsing records
// on its own is refused while saving history is off; what the user asked
// for (an import, the history page) is not.
bool AccessAllowed(Profile* profile, ServiceAccessType access) {
  if (access != ServiceAccessType::IMPLICIT_ACCESS) {
    return true;
  }
  PrefService* prefs = profile->GetPrefs();
  // A profile without preferences, or without this one registered, counts as saving history.
  // FindPreference comes first so that GetBoolean is not asked about an unregistered preference.
  return !prefs ||
         !prefs->FindPreference(prefs::kSavingBrowserHistoryDisabled) ||
         !prefs->GetBoolean(prefs::kSavingBrowserHistoryDisabled);
}

struct HistoryServiceHolder : public base::SupportsUserData::Data {
  explicit HistoryServiceHolder(const base::FilePath& path) : service(path) {}
  history::HistoryService service;
};

}  // namespace

// static
history::HistoryService* HistoryServiceFactory::GetForProfile(
    Profile* profile,
    ServiceAccessType access) {
  if (!profile || profile->IsOffTheRecord() ||
      !AccessAllowed(profile, access)) {
    return nullptr;
  }
  if (history::HistoryService* service =
          GetForProfileIfExists(profile, access)) {
    return service;
  }
  auto holder = std::make_unique<HistoryServiceHolder>(profile->GetPath());
  // Taken before the holder is moved away; the holder stays at the same heap address, so the
  // pointer remains good.
  history::HistoryService* service = &holder->service;
  profile->SetUserData(kHistoryServiceKey, std::move(holder));
  return service;
}

// static
history::HistoryService* HistoryServiceFactory::GetForProfileIfExists(
    Profile* profile,
    ServiceAccessType access) {
  if (!profile || profile->IsOffTheRecord() ||
      !AccessAllowed(profile, access)) {
    return nullptr;
  }
  auto* holder = static_cast<HistoryServiceHolder*>(
      profile->GetUserData(kHistoryServiceKey));
  return holder ? &holder->service : nullptr;
}

// static
void HistoryServiceFactory::ShutdownForProfile(Profile* profile) {
  if (profile) {
    // Pointers handed out earlier dangle after this. A later GetForProfile builds a new service
    // over the same folder.
    profile->RemoveUserData(kHistoryServiceKey);
  }
}
