// A profile's translation preferences.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_

#include <string>
#include <vector>

#include "base/time/time.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace translate {

namespace prefs {
// Whether pages may be offered for translation (bool, true).
inline constexpr char kOfferTranslateEnabled[] = "translate.enabled";
// The language the user last translated into (string, empty).
inline constexpr char kPrefTranslateRecentTarget[] = "translate_recent_target";
// The languages the user translated into, most recent first, each once, at
// most five (list).
inline constexpr char kPrefTranslateRecentTargets[] =
    "translate_recent_targets";
// Source language -> the language it is always translated into (dict).
inline constexpr char kPrefAlwaysTranslateLanguages[] = "translate_allowlists";
// Languages never offered for translation, in the user's order (list).
inline constexpr char kPrefBlockedLanguages[] = "translate_blocked_languages";
// Hosts on which translation is never offered, each with the time it was
// added (dict: host -> time).
inline constexpr char kPrefNeverPromptSitesWithTime[] =
    "translate_site_blocklist_with_time";
// Source language -> how often the user declined translating it (dict).
inline constexpr char kPrefTranslateDeniedCount[] = "translate_denied_count";
}  // namespace prefs

class TranslatePrefs {
 public:
  // `prefs` outlives this object.
  explicit TranslatePrefs(PrefService* prefs);
  ~TranslatePrefs();

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  bool IsOfferTranslateEnabled() const;
  std::string GetRecentTargetLanguage() const;
  // Makes `language` the recent target and moves it to the front of the
  // recent targets.
  void SetRecentTargetLanguage(const std::string& language);
  // No recent target any more, and no recent targets.
  void ResetRecentTargetLanguage();
  // The recent targets, most recent first; entries that are not text are
  // skipped.
  std::vector<std::string> GetRecentTargetLanguages() const;

  bool IsLanguagePairOnAlwaysTranslateList(const std::string& source,
                                           const std::string& target) const;
  void AddLanguagePairToAlwaysTranslateList(const std::string& source,
                                            const std::string& target);
  // Removes the entry of `source`, compared as translation codes (so
  // "nb" finds an entry of "no").
  void RemoveLanguagePairFromAlwaysTranslateList(const std::string& source);
  // The target `source` is always translated into, or empty.
  std::string GetAlwaysTranslateTarget(const std::string& source) const;

  // The never-translate languages in order; entries that are not text are
  // skipped.
  std::vector<std::string> GetBlockedLanguages() const;
  // Removes `language` (compared as translation codes) from the
  // never-translate languages, except that the last one is kept: a list of
  // fewer than two languages stays as it is.
  void UnblockLanguage(const std::string& language);

  bool IsSiteOnNeverPromptList(const std::string& host) const;
  void AddSiteToNeverPromptList(const std::string& host);
  // Removes `host` however long ago it was added; nothing for an empty
  // host.
  void RemoveSiteFromNeverPromptList(const std::string& host);
  // The never-prompt sites added in [begin, end), in host order; a site
  // whose time cannot be read counts as added at the null time.
  std::vector<std::string> GetNeverPromptSitesBetween(base::Time begin,
                                                      base::Time end) const;

  int GetTranslationDeniedCount(const std::string& language) const;
  void IncrementTranslationDeniedCount(const std::string& language);

 private:
  PrefService* const prefs_;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
