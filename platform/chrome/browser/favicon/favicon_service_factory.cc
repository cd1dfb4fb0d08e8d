/*
 * Keeps one favicon service as user data on an original profile, under a single key, and hands out
 * a raw pointer that stays good as long as that profile does.
 */
#include "chrome/browser/favicon/favicon_service_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "components/favicon/core/favicon_service.h"

namespace {

const char kFaviconServiceKey[] = "FaviconService";

struct FaviconServiceHolder : public base::SupportsUserData::Data {
  favicon::FaviconService service;
};

}  // namespace

// static
favicon::FaviconService* FaviconServiceFactory::GetForProfile(
    Profile* profile,
    ServiceAccessType access) {
  if (!profile) {
    return nullptr;
  }
  if (profile->IsOffTheRecord()) {
    if (access != ServiceAccessType::EXPLICIT_ACCESS) {
      return nullptr;
    }
    // From here on the original profile is used, so both profiles share one service and no second
    // holder is made.
    profile = profile->GetOriginalProfile();
  }
  auto* holder = static_cast<FaviconServiceHolder*>(
      profile->GetUserData(kFaviconServiceKey));
  if (!holder) {
    auto owned = std::make_unique<FaviconServiceHolder>();
    // The pointer is taken before the move below empties `owned`.
    holder = owned.get();
    profile->SetUserData(kFaviconServiceKey, std::move(owned));
  }
  return &holder->service;
}
