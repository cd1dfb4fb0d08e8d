// The languages a user chose in the settings, in the user's order. The
// accepted languages that pages are offered ("intl.accept_languages") are
// derived from them whenever they change.
#ifndef COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_PREFS_H_
#define COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_PREFS_H_

#include <string>
#include <vector>

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace language {

namespace prefs {
// The user's selected languages, comma-joined (string, empty).
inline constexpr char kSelectedLanguages[] = "intl.selected_languages";
}  // namespace prefs

class LanguagePrefs {
 public:
  // `user_prefs` (a profile's) outlives this object.
  explicit LanguagePrefs(PrefService* user_prefs);
  LanguagePrefs(const LanguagePrefs&) = delete;
  LanguagePrefs& operator=(const LanguagePrefs&) = delete;
  ~LanguagePrefs();

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // The selected languages in order, blanks trimmed, empty pieces left out.
  std::vector<std::string> GetUserSelectedLanguagesList() const;
  // Stores `languages` in order, each once; codes that are empty or hold a
  // "," (which would split them) are left out, with a logged warning. The
  // accepted languages become the same list at once.
  void SetUserSelectedLanguagesList(const std::vector<std::string>& languages);

 private:
  PrefService* const prefs_;
};

}  // namespace language

#endif  // COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_PREFS_H_
