/*
 * Keeps the user's chosen languages as one comma-joined preference. The setter cleans the list and
 * writes it to both the selected and the accepted languages, while the getter reads only the
 * selected ones, so a direct change to the accepted list does not show there.
 */
#include "components/language/core/browser/language_prefs.h"

#include <algorithm>

#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/language/core/browser/language_model.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

namespace language {

LanguagePrefs::LanguagePrefs(PrefService* user_prefs) : prefs_(user_prefs) {}

LanguagePrefs::~LanguagePrefs() = default;

// static
void LanguagePrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // The setter also writes kAcceptLanguages, which is not registered here and must be registered
  // as well before the setter is used.
  registry->RegisterStringPref(prefs::kSelectedLanguages, std::string());
}

std::vector<std::string> LanguagePrefs::GetUserSelectedLanguagesList() const {
  return base::SplitString(prefs_->GetString(prefs::kSelectedLanguages), ",",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
}

void LanguagePrefs::SetUserSelectedLanguagesList(
    const std::vector<std::string>& languages) {
  std::vector<std::string> kept;
  for (const std::string& code : languages) {
    if (code.empty() || code.find(',') != std::string::npos) {
      LOG(WARNING) << "language: skipped a selected language that is empty "
                      "or holds a comma";
      continue;
    }
    // The first occurrence fixes the place: "de", "fr", "de" is kept as "de", "fr".
    if (std::find(kept.begin(), kept.end(), code) == kept.end()) {
      kept.push_back(code);
    }
  }
  const std::string joined = base::JoinString(kept, ",");
  // These are two separate writes, so an observer of the first still finds the old accepted list.
  prefs_->SetString(prefs::kSelectedLanguages, joined);
  prefs_->SetString(prefs::kAcceptLanguages, joined);
}

}  // namespace language
