/*
 * Reads and writes a profile's translation settings directly through the PrefService; no copy is
 * cached, so a getter sees the value stored at that moment. Lists and dictionaries are changed by
 * building a new container, cloned or filtered from the stored one, and storing it whole. Language
 * removals compare translate codes through ToTranslateLanguageSynonym, while lookups and additions
 * use the string exactly as given. RegisterProfilePrefs has to run on the service's registry
 * before the settings are read or written.
 */
#include "components/translate/core/browser/translate_prefs.h"

#include <algorithm>
#include <utility>

#include "base/values.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/pref_value_util.h"
#include "components/translate/core/browser/translate_manager.h"

namespace translate {

TranslatePrefs::TranslatePrefs(PrefService* prefs) : prefs_(prefs) {}

TranslatePrefs::~TranslatePrefs() = default;

// static
void TranslatePrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(prefs::kOfferTranslateEnabled, true);
  registry->RegisterStringPref(prefs::kPrefTranslateRecentTarget,
                               std::string());
  registry->RegisterListPref(prefs::kPrefTranslateRecentTargets);
  registry->RegisterDictionaryPref(prefs::kPrefAlwaysTranslateLanguages);
  registry->RegisterListPref(prefs::kPrefBlockedLanguages);
  registry->RegisterDictionaryPref(prefs::kPrefNeverPromptSitesWithTime);
  registry->RegisterDictionaryPref(prefs::kPrefTranslateDeniedCount);
}

bool TranslatePrefs::IsOfferTranslateEnabled() const {
  return prefs_->GetBoolean(prefs::kOfferTranslateEnabled);
}

std::string TranslatePrefs::GetRecentTargetLanguage() const {
  return prefs_->GetString(prefs::kPrefTranslateRecentTarget);
}

void TranslatePrefs::SetRecentTargetLanguage(const std::string& language) {
  constexpr size_t kMaxRecentTargets = 5;
  prefs_->SetString(prefs::kPrefTranslateRecentTarget, language);
  base::Value::List targets;
  targets.Append(language);
  for (const std::string& code : GetRecentTargetLanguages()) {
    // Leaving out `language` here keeps it from appearing twice, as it is already at the front.
    // The size check counts that front entry, so at most four older codes follow: "it" stored over
    // es, ko, de, ja, fr gives it, es, ko, de, ja.
    if (code != language && targets.size() < kMaxRecentTargets) {
      targets.Append(code);
    }
  }
  prefs_->SetList(prefs::kPrefTranslateRecentTargets, std::move(targets));
}

void TranslatePrefs::ResetRecentTargetLanguage() {
  // SetRecentTargetLanguage writes both settings, so both are cleared; otherwise the single target
  // and the list would disagree.
  prefs_->ClearPref(prefs::kPrefTranslateRecentTarget);
  prefs_->ClearPref(prefs::kPrefTranslateRecentTargets);
}

std::vector<std::string> TranslatePrefs::GetRecentTargetLanguages() const {
  std::vector<std::string> targets;
  for (const base::Value& value :
       prefs_->GetList(prefs::kPrefTranslateRecentTargets)) {
    if (value.is_string()) {
      targets.push_back(value.GetString());
    }
  }
  return targets;
}

}  // namespace translate

namespace translate {

bool TranslatePrefs::IsLanguagePairOnAlwaysTranslateList(
    const std::string& source,
    const std::string& target) const {
  return !source.empty() && GetAlwaysTranslateTarget(source) == target;
}

void TranslatePrefs::AddLanguagePairToAlwaysTranslateList(
    const std::string& source,
    const std::string& target) {
  base::Value::Dict languages =
      prefs_->GetDict(prefs::kPrefAlwaysTranslateLanguages).Clone();
  // Replaces the target of a source that is already listed, so a source has one target: adding fr
  // to de after fr to en leaves only fr to de.
  languages.Set(source, target);
  prefs_->SetDict(prefs::kPrefAlwaysTranslateLanguages, std::move(languages));
}

void TranslatePrefs::RemoveLanguagePairFromAlwaysTranslateList(
    const std::string& source) {
  const std::string code = ToTranslateLanguageSynonym(source);
  base::Value::Dict languages;
  for (const auto [key, target] :
       prefs_->GetDict(prefs::kPrefAlwaysTranslateLanguages)) {
    // An entry stays only if its key differs both as text and as a translate code. Every matching
    // key is dropped, so several spellings of one language go in a single call.
    if (key != source && ToTranslateLanguageSynonym(key) != code) {
      languages.Set(key, target.Clone());
    }
  }
  prefs_->SetDict(prefs::kPrefAlwaysTranslateLanguages, std::move(languages));
}

std::string TranslatePrefs::GetAlwaysTranslateTarget(
    const std::string& source) const {
  const std::string* target =
      prefs_->GetDict(prefs::kPrefAlwaysTranslateLanguages).FindString(source);
  // FindString gives null both for a source that is not listed and for a stored target that is not
  // text; either reads as empty.
  return target ? *target : std::string();
}

std::vector<std::string> TranslatePrefs::GetBlockedLanguages() const {
  std::vector<std::string> languages;
  for (const base::Value& value :
       prefs_->GetList(prefs::kPrefBlockedLanguages)) {
    if (value.is_string()) {
      languages.push_back(value.GetString());
    }
  }
  return languages;
}

void TranslatePrefs::UnblockLanguage(const std::string& language) {
  // Counts text entries only, so a list of "fr" and the number 7 has one language and is left
  // alone.
  if (GetBlockedLanguages().size() < 2) {
    return;
  }
  const std::string code = ToTranslateLanguageSynonym(language);
  base::Value::List kept;
  // Kept apart from the size of `kept`, which also counts entries that are not text. Unblocking
  // "fr" in "fr", "fr", 7 leaves one entry in `kept` but zero languages, so nothing is stored.
  size_t languages_kept = 0;
  bool removed = false;
  for (const base::Value& entry :
       prefs_->GetList(prefs::kPrefBlockedLanguages)) {
    if (entry.is_string()) {
      if (entry.GetString() == language ||
          ToTranslateLanguageSynonym(entry.GetString()) == code) {
        removed = true;
        continue;
      }
      ++languages_kept;
    }
    // Entries that are not text are kept as they are.
    kept.Append(entry.Clone());
  }
  // Nothing named the language, or only it was listed (repeated): the last
  // language stays.
  if (!removed || languages_kept == 0) {
    return;
  }
  prefs_->SetList(prefs::kPrefBlockedLanguages, std::move(kept));
}

bool TranslatePrefs::IsSiteOnNeverPromptList(const std::string& host) const {
  return !host.empty() &&
         prefs_->GetDict(prefs::kPrefNeverPromptSitesWithTime).contains(host);
}

void TranslatePrefs::AddSiteToNeverPromptList(const std::string& host) {
  // A site already listed is left untouched, so it keeps the time it was first added and stays in
  // the same range for GetNeverPromptSitesBetween.
  if (host.empty() || IsSiteOnNeverPromptList(host)) {
    return;
  }
  base::Value::Dict sites =
      prefs_->GetDict(prefs::kPrefNeverPromptSitesWithTime).Clone();
  sites.Set(host, prefs_internal::TimeToValue(base::Time::Now()));
  prefs_->SetDict(prefs::kPrefNeverPromptSitesWithTime, std::move(sites));
}

void TranslatePrefs::RemoveSiteFromNeverPromptList(const std::string& host) {
  // Also covers the empty host, which IsSiteOnNeverPromptList reports as not listed, and avoids
  // storing an unchanged dictionary.
  if (!IsSiteOnNeverPromptList(host)) {
    return;
  }
  base::Value::Dict sites =
      prefs_->GetDict(prefs::kPrefNeverPromptSitesWithTime).Clone();
  sites.Remove(host);
  prefs_->SetDict(prefs::kPrefNeverPromptSitesWithTime, std::move(sites));
}

std::vector<std::string> TranslatePrefs::GetNeverPromptSitesBetween(
    base::Time begin,
    base::Time end) const {
  std::vector<std::string> sites;
  for (const auto [host, added] :
       prefs_->GetDict(prefs::kPrefNeverPromptSitesWithTime)) {
    const base::Time time =
        prefs_internal::ValueToTime(added).value_or(base::Time());
    // The end is excluded, so two adjoining ranges never both list a site added exactly at their
    // shared boundary.
    if (time >= begin && time < end) {
      sites.push_back(host);
    }
  }
  return sites;
}

int TranslatePrefs::GetTranslationDeniedCount(
    const std::string& language) const {
  return prefs_->GetDict(prefs::kPrefTranslateDeniedCount)
      .FindInt(language)
      .value_or(0);
}

void TranslatePrefs::IncrementTranslationDeniedCount(
    const std::string& language) {
  base::Value::Dict counts =
      prefs_->GetDict(prefs::kPrefTranslateDeniedCount).Clone();
  // A language without a stored integer counts as 0, so its first refusal stores 1.
  counts.Set(language, GetTranslationDeniedCount(language) + 1);
  prefs_->SetDict(prefs::kPrefTranslateDeniedCount, std::move(counts));
}

}  // namespace translate
