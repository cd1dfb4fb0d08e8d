#include "components/translate/core/browser/translate_prefs.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

namespace translate {

TranslatePrefs::TranslatePrefs(PrefService* prefs) : prefs_(prefs) {}

TranslatePrefs::~TranslatePrefs() = default;

// static
void TranslatePrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(prefs::kOfferTranslateEnabled, true);
  registry->RegisterStringPref(prefs::kPrefTranslateRecentTarget,
                               std::string());
}

bool TranslatePrefs::IsOfferTranslateEnabled() const {
  return prefs_->GetBoolean(prefs::kOfferTranslateEnabled);
}

std::string TranslatePrefs::GetRecentTargetLanguage() const {
  return prefs_->GetString(prefs::kPrefTranslateRecentTarget);
}

void TranslatePrefs::SetRecentTargetLanguage(const std::string& language) {
  prefs_->SetString(prefs::kPrefTranslateRecentTarget, language);
}

}  // namespace translate
