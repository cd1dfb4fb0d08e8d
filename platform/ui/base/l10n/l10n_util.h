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

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_
