/*
 * Builds one sentence about the last import from the dictionary stored under prefs::kImportLast.
 * The fields are checked first, and one missing or unusable field gives an empty string instead of
 * a partial sentence. The time is then split into a local date, the count is formatted for the
 * locale, and the UI language picks the wording and the order of the parts.
 */
#include "halvex/browser/import/shell_import_summary.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/i18n/number_formatting.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

// 100 million days of 86,400,000 ms each, on either side of the Unix epoch.
constexpr double kMaxTimeMs = 8.64e15;

}  // namespace

std::u16string LastImportSummaryText(Profile* profile) {
  if (!profile) {
    return std::u16string();
  }
  const base::Value::Dict& last =
      profile->GetPrefs()->GetDict(prefs::kImportLast);
  // FindDouble() also accepts an integer value, while FindInt() rejects 1.5. The negated
  // comparison below makes NaN fail as well, and the bound has to hold before the cast to int64_t,
  // which is undefined for a double such as 1e300.
  const std::optional<double> time = last.FindDouble("time");
  const std::string* source = last.FindString("source");
  const std::optional<int> bookmarks = last.FindInt("bookmarks");
  // A time outside the range of JavaScript dates is no time of an import.
  if (!time || !(std::fabs(*time) <= kMaxTimeMs) || !source || !bookmarks) {
    return std::u16string();
  }
  base::Time::Exploded date;
  base::Time::FromMillisecondsSinceUnixEpoch(static_cast<int64_t>(*time))
      .LocalExplode(&date);
  const std::u16string month = base::NumberToString16(date.month);
  const std::u16string day = base::NumberToString16(date.day_of_month);
  const std::u16string count = base::FormatNumber(
      *bookmarks,
      g_browser_process ? g_browser_process->GetApplicationLocale() : "en-US");
  const std::u16string from = base::UTF8ToUTF16(*source);
  if (IsUiLanguageChinese()) {
    return month + u" 月 " + day + u" 日从 " + from + u" 导入 " + count +
           u" 个收藏";
  }
  static constexpr const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                u"May", u"Jun", u"Jul", u"Aug",
                                                u"Sep", u"Oct", u"Nov", u"Dec"};
  // Keeps the index into kMonths within 0 to 11: March is 3 and reads kMonths[2].
  const bool valid_month = date.month >= 1 && date.month <= 12;
  return count + (*bookmarks == 1 ? u" favorite" : u" favorites") + u" from " +
         from + u" on " + (valid_month ? kMonths[date.month - 1] : u"") + u" " +
         day;
}

}  // namespace halvex
