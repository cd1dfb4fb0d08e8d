// The application locale: the user's choice when given, else the locale of
// the environment, else "en-US".
#ifndef UI_BASE_L10N_L10N_UTIL_H_
#define UI_BASE_L10N_L10N_UTIL_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace l10n_util {

// The text of a message id: the resource bundle's when it has one, else
// the built-in English text that the layer declaring the id registered;
// empty for an unknown id.
std::u16string GetStringUTF16(int message_id);
// The text with "$1", "$2", ... replaced by `replacements`, in one pass:
// the replacements themselves are never read for placeholders. "$$" gives
// one "$".
std::u16string GetStringFUTF16(int message_id,
                               const std::vector<std::u16string>& replacements);
std::u16string GetStringFUTF16(int message_id, const std::u16string& a);
std::u16string GetStringFUTF16(int message_id,
                               const std::u16string& a,
                               const std::u16string& b);
// Texts of the form "singular|plural": the first for `number` 1, else the
// second (a text without "|" serves both); "#" stands for the number.
std::u16string GetPluralStringFUTF16(int message_id, int number);

// One built-in English text.
struct DefaultString {
  int message_id;
  const char16_t* text;
};
// Registers built-in texts; returns true so that a header can register its
// table from the initializer of an inline variable.
bool AddDefaultStrings(std::span<const DefaultString> strings);

// `format` with "$1".. replaced, as GetStringFUTF16 does.
std::u16string ReplaceStringPlaceholders(
    std::u16string_view format,
    const std::vector<std::u16string>& replacements);

// `pref_locale` is the locale asked for explicitly (the --lang switch or a
// preference); when empty, the first non-empty of LC_ALL, LC_MESSAGES and
// LANG decides. POSIX names are turned into the platform's form
// ("zh_CN.UTF-8" -> "zh-CN"); "C", "POSIX" and malformed names give "en-US".
std::string GetApplicationLocale(std::string_view pref_locale);

// "zh_CN.UTF-8@mod" -> "zh-CN"; an empty result when `name` is not a
// language tag (no 2-3 letter language, or "C" / "POSIX").
std::string NormalizeLocaleName(std::string_view name);

// The name of the language tag `locale` ("fr", "zh-CN") in
// `display_locale` ("French" in "en-US", "法语" in "zh-CN"), as ICU names
// it; `is_for_ui` asks for the form the surfaces show (the stand-in has one
// form). Empty for an empty tag; an unknown one comes back as it is.
std::u16string GetDisplayNameForLocale(std::string_view locale,
                                       std::string_view display_locale,
                                       bool is_for_ui);

// The language codes a user can put in the accept-language list, in code
// order: a fixed list of tags that ICU names, with the regional forms the
// platform offers and its "en-XA" pseudo-locale.
const std::vector<std::string>& GetAcceptLanguageCodes();

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_
