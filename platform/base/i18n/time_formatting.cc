/*
 * Formats dates through an ICU short date format created on each call; a null time or a failed
 * creation gives an empty string.
 */
#include "base/i18n/time_formatting.h"

#include <memory>
#include <string>

#include "unicode/datefmt.h"
#include "unicode/locid.h"
#include "unicode/unistr.h"

namespace base {

std::u16string TimeFormatShortDate(const Time& time, std::string_view locale) {
  if (time.is_null()) {
    return std::u16string();
  }
  const icu::Locale icu_locale(std::string(locale).c_str());
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu_locale));
  if (!format) {
    return std::u16string();
  }
  icu::UnicodeString text;
  // UDate is a double counting milliseconds since the Unix epoch, so the value needs no scaling.
  format->format(static_cast<UDate>(time.InMillisecondsSinceUnixEpoch()), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()),
                        static_cast<size_t>(text.length()));
}

}  // namespace base
