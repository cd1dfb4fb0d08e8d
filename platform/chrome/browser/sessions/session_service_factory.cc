/*
 * Keeps a profile's session service in the profile's user data under one key, so the profile owns
 * it and both lookups read the same slot. GetForProfile asks GetForProfileIfExisting first and
 * fills the slot only when it is empty. ShutdownForProfile empties the slot, which destroys the
 * holder and the service inside it.
 */
#include "chrome/browser/sessions/session_service_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"

namespace {

const char kSessionServiceKey[] = "SessionService";

struct SessionServiceHolder : public base::SupportsUserData::Data {
  explicit SessionServiceHolder(Profile* profile) : service(profile) {}
  SessionService service;
};

}  // namespace

// static
SessionService* SessionServiceFactory::GetForProfile(Profile* profile) {
  if (!profile || profile->IsOffTheRecord() || profile->GetPath().empty()) {
    return nullptr;
  }
  if (SessionService* service = GetForProfileIfExisting(profile)) {
    return service;
  }
  auto holder = std::make_unique<SessionServiceHolder>(profile);
  // Taken before the holder is moved away: the move hands over ownership but leaves the service at
  // the same address.
  SessionService* service = &holder->service;
  profile->SetUserData(kSessionServiceKey, std::move(holder));
  return service;
}

// static
SessionService* SessionServiceFactory::GetForProfileIfExisting(
    Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  auto* holder = static_cast<SessionServiceHolder*>(
      profile->GetUserData(kSessionServiceKey));
  return holder ? &holder->service : nullptr;
}

// static
void SessionServiceFactory::ShutdownForProfile(Profile* profile) {
  if (profile) {
    profile->RemoveUserData(kSessionServiceKey);
  }
}
