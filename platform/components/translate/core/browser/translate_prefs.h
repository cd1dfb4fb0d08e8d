// A profile's translation preferences.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_

#include <string>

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
}  // namespace prefs

class TranslatePrefs {
 public:
  // `prefs` outlives this object.
  explicit TranslatePrefs(PrefService* prefs);
  ~TranslatePrefs();

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  bool IsOfferTranslateEnabled() const;
  std::string GetRecentTargetLanguage() const;
  void SetRecentTargetLanguage(const std::string& language);

 private:
  PrefService* const prefs_;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
