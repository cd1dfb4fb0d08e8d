/*
 * Keeps one service per original profile by attaching it to the profile as user data, so the
 * service is owned by the profile and goes with it.
 */
#include "chrome/browser/search_engines/template_url_service_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "components/search_engines/template_url_service.h"

namespace {

const char kTemplateURLServiceKey[] = "TemplateURLService";

struct TemplateURLServiceHolder : public base::SupportsUserData::Data {
  explicit TemplateURLServiceHolder(PrefService* prefs) : service(prefs) {}
  TemplateURLService service;
};

}  // namespace

// static
TemplateURLService* TemplateURLServiceFactory::GetForProfile(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  profile = profile->GetOriginalProfile();
  auto* holder = static_cast<TemplateURLServiceHolder*>(
      profile->GetUserData(kTemplateURLServiceKey));
  if (!holder) {
    auto made = std::make_unique<TemplateURLServiceHolder>(profile->GetPrefs());
    // The raw pointer is taken before ownership moves to the profile. Storing comes before Load,
    // so a call for the same profile during loading would find this holder and not make a second.
    holder = made.get();
    profile->SetUserData(kTemplateURLServiceKey, std::move(made));
    holder->service.Load();
  }
  return &holder->service;
}
