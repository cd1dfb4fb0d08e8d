/*
 * Formats integers through an ICU number format built afresh on each call, falling back to plain
 * ungrouped digits when ICU cannot supply one.
 */
#include "base/i18n/number_formatting.h"

#include <memory>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "unicode/locid.h"
#include "unicode/numfmt.h"
#include "unicode/unistr.h"

namespace base {

std::u16string FormatNumber(int64_t number, std::string_view locale) {
  // ICU reads a null-terminated name, which a string_view does not promise, hence the temporary
  // string.
  const icu::Locale icu_locale(std::string(locale).c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(icu_locale, status));
  if (U_FAILURE(status) || !format) {
    return NumberToString16(static_cast<long long>(number));
  }
  icu::UnicodeString text;
  format->format(static_cast<int64_t>(number), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()),
                        static_cast<size_t>(text.length()));
}

}  // namespace base
