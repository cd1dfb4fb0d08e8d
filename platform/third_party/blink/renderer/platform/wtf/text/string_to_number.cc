/*
 * Parses a signed decimal by narrowing a [begin, end) window past the outer white space and the
 * sign, then accumulating digits in 64 bits. `*ok` starts false and turns true only after the last
 * digit is accepted, so every early return reports failure.
 */
#include "third_party/blink/renderer/platform/wtf/text/string_to_number.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <limits>

namespace blink {

namespace {

bool IsSpace(char16_t c) {
  if (c == u' ' || (c >= u'\t' && c <= u'\r')) {
    return true;
  }
  return c > 0x7F && u_charDirection(c) == U_WHITE_SPACE_NEUTRAL;
}

}  // namespace

int ToInt(std::u16string_view text, bool* ok) {
  *ok = false;
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) {
    ++begin;
  }
  while (end > begin && IsSpace(text[end - 1])) {
    --end;
  }
  bool negative = false;
  if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
    negative = text[begin] == u'-';
    ++begin;
  }
  if (begin == end) {
    return 0;
  }
  int64_t value = 0;
  // The negative range is one larger: "-2147483648" is accepted, while "2147483648" exceeds
  // 2147483647 and fails.
  const int64_t limit =
      negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
               : std::numeric_limits<int32_t>::max();
  for (size_t i = begin; i < end; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') {
      return 0;
    }
    value = value * 10 + (c - u'0');
    // Checked after each digit, so `value` stays at most ten times the limit plus nine and a long
    // digit string cannot overflow int64_t.
    if (value > limit) {
      return 0;
    }
  }
  *ok = true;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace blink
