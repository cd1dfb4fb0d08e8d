/*
 * Turns a byte count into short text by dividing by 1024 until it fits a unit, then picks the
 * decimals from the size of what is left.
 */
#include "ui/base/text/bytes_formatting.h"

#include <array>
#include <cstdio>

#include "base/strings/utf_string_conversions.h"

namespace ui {

std::u16string FormatBytes(int64_t bytes) {
  static constexpr std::array<const char*, 7> kUnits = {"B",  "KB", "MB", "GB",
                                                        "TB", "PB", "EB"};
  if (bytes < 0) {
    bytes = 0;
  }
  size_t unit = 0;
  double value = static_cast<double>(bytes);
  // The second test stops at the last unit. 1536 divides once to 1.5 KB, INT64_MAX six times to
  // 8.0 EB.
  while (value >= 1024.0 && unit + 1 < kUnits.size()) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof(text), "%lld B", static_cast<long long>(bytes));
  } else if (value < 100.0) {
    // Rounded down so that "99.96 KB" does not read "100.0 KB".
    const double tenths = static_cast<double>(static_cast<int64_t>(value * 10));
    std::snprintf(text, sizeof(text), "%.1f %s", tenths / 10, kUnits[unit]);
  } else {
    // The cast drops the fraction, so 1023.9 KB reads "1023 KB".
    std::snprintf(text, sizeof(text), "%lld %s", static_cast<long long>(value),
                  kUnits[unit]);
  }
  return base::UTF8ToUTF16(text);
}

}  // namespace ui
