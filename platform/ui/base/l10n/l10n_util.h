// The application locale: the user's choice when given, else the locale of
// the environment, else "en-US".
#ifndef UI_BASE_L10N_L10N_UTIL_H_
#define UI_BASE_L10N_L10N_UTIL_H_

#include <string>
#include <string_view>

namespace l10n_util {

// `pref_locale` is the locale asked for explicitly (the --lang switch or a
// preference); when empty, the first non-empty of LC_ALL, LC_MESSAGES and
// LANG decides. POSIX names are turned into the platform's form
// ("zh_CN.UTF-8" -> "zh-CN"); "C", "POSIX" and malformed names give "en-US".
std::string GetApplicationLocale(std::string_view pref_locale);

// "zh_CN.UTF-8@mod" -> "zh-CN"; an empty result when `name` is not a
// language tag (no 2-3 letter language, or "C" / "POSIX").
std::string NormalizeLocaleName(std::string_view name);

// The localized text of `message_id` from the shared resource bundle;
// empty when the bundle is not set up or has no such text.
std::u16string GetStringUTF16(int message_id);
std::string GetStringUTF8(int message_id);
// The text with its placeholders $1, $2... filled with `a` (and `b`).
std::u16string GetStringFUTF16(int message_id, const std::u16string& a);

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_
