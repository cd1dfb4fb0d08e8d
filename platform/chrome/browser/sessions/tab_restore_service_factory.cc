/*
 * Keeps a TabRestoreService in the profile's user data, which owns it from then on. GetForProfile
 * builds one only if GetForProfileIfExisting finds the slot empty, so repeated calls return the
 * same object. Both return null for a null profile.
 */
#include "chrome/browser/sessions/tab_restore_service_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/chrome_tab_restore_service_client.h"
#include "components/sessions/core/tab_restore_service.h"

namespace {

const char kTabRestoreServiceKey[] = "TabRestoreService";

struct TabRestoreServiceHolder : public base::SupportsUserData::Data {
  explicit TabRestoreServiceHolder(Profile* profile)
      : service(std::make_unique<ChromeTabRestoreServiceClient>(profile)) {}
  sessions::TabRestoreService service;
};

}  // namespace

// static
sessions::TabRestoreService* TabRestoreServiceFactory::GetForProfile(
    Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  if (sessions::TabRestoreService* service = GetForProfileIfExisting(profile)) {
    return service;
  }
  auto holder = std::make_unique<TabRestoreServiceHolder>(profile);
  // The address stays valid after the holder is moved, since only ownership changes hands.
  sessions::TabRestoreService* service = &holder->service;
  profile->SetUserData(kTabRestoreServiceKey, std::move(holder));
  return service;
}

// static
sessions::TabRestoreService* TabRestoreServiceFactory::GetForProfileIfExisting(
    Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  // The cast relies on this key holding nothing but a TabRestoreServiceHolder, the type
  // GetForProfile stores.
  auto* holder = static_cast<TabRestoreServiceHolder*>(
      profile->GetUserData(kTabRestoreServiceKey));
  return holder ? &holder->service : nullptr;
}
