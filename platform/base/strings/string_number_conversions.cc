/*
 * Converts numbers to text and back for narrow and UTF-16 strings. The public overloads are thin:
 * integers go through IntToString and StringToIntImpl, doubles through NumberToString(double) and
 * StringToDoubleImpl, and the 16-bit forms widen or narrow ASCII around them. Parsers write
 * *output even when they return false, so a caller can use a best-effort value such as a saturated
 * limit or the digits read before a stray character. Only a true result means that the whole input
 * was a well-formed number in range.
 */
#include "base/strings/string_number_conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {

// Writes two digits per byte, high half first: 0x2F gives "2f".
std::string HexEncodeLower(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

namespace {

template <typename T>
std::string IntToString(T value) {
  // digits10 is one less than the longest digit count. For a 32-bit int it is 9, while
  // "-2147483648" needs 11 characters, which fit in the 12 here.
  char buffer[std::numeric_limits<T>::digits10 + 3];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // to_chars writes no terminating NUL, so the end pointer sets the length.
  return std::string(buffer, end);
}

// Copies unit by unit, which is correct only for ASCII.
std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Parses an integer following the rules in the header.
template <typename T, typename Char>
bool StringToIntImpl(std::basic_string_view<Char> input, T* output) {
  static_assert(std::is_integral_v<T>);
  bool valid = true;
  size_t i = 0;
  while (i < input.size() && IsAsciiWhitespace(input[i])) {
    // Leading whitespace is skipped but fails the parse: " 42" stores 42 and returns false.
    valid = false;
    ++i;
  }
  bool negative = false;
  if (i < input.size() && input[i] == '-') {
    // An unsigned type rejects any minus sign, even in "-0".
    if constexpr (!std::is_signed_v<T>) {
      *output = 0;
      return false;
    }
    negative = true;
    ++i;
  } else if (i < input.size() && input[i] == '+') {
    ++i;
  }
  *output = 0;
  // Covers empty input, a lone sign, and text that does not start with a digit; *output is 0 for
  // these.
  if (i == input.size() || !IsAsciiDigit(input[i])) {
    return false;
  }
  for (; i < input.size(); ++i) {
    if (!IsAsciiDigit(input[i])) {
      // Keeps the digits read so far: "12x" stores 12 and returns false.
      return false;
    }
    const int digit = input[i] - '0';
    // Negative numbers are built downwards, because the minimum has no positive counterpart in T.
    if (negative) {
      // Tests before multiplying, so nothing overflows. With a 32-bit int and *output at
      // -214748364, digit 8 gives the bound -214748364 and is accepted as the minimum; digit 9
      // gives -214748363 and saturates.
      if (*output < (std::numeric_limits<T>::min() + digit) / 10) {
        *output = std::numeric_limits<T>::min();
        return false;
      }
      *output = static_cast<T>(*output * 10 - digit);
    } else {
      // The same test upwards: at 214748364, digit 7 is accepted as the maximum and digit 8
      // saturates.
      if (*output > (std::numeric_limits<T>::max() - digit) / 10) {
        *output = std::numeric_limits<T>::max();
        return false;
      }
      *output = static_cast<T>(*output * 10 + digit);
    }
  }
  return valid;
}

// True when |text| is [+-] digits [. digits] [(e|E) [+-] digits] with at
// least one mantissa digit.
bool IsDecimalFloatText(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  size_t mantissa_digits = 0;
  while (i < text.size() && IsAsciiDigit(text[i])) {
    ++i;
    ++mantissa_digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
      ++i;
      ++mantissa_digits;
    }
  }
  // Digits on either side of the point will do, so "5." and ".5" pass while "." fails.
  if (mantissa_digits == 0) {
    return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    size_t exponent_digits = 0;
    while (i < text.size() && IsAsciiDigit(text[i])) {
      ++i;
      ++exponent_digits;
    }
    // An exponent mark needs digits after it: "1e" and "1e+" fail.
    if (exponent_digits == 0) {
      return false;
    }
  }
  return i == text.size();
}

bool StringToDoubleImpl(std::string_view input, double* output) {
  *output = 0.0;
  // Keeps out words such as "inf" and "nan", which from_chars would accept, and ensures that
  // text[0] exists below.
  if (!IsDecimalFloatText(input)) {
    return false;
  }
  // from_chars takes no leading '+'; strtod's decimal grammar is the same
  // as the one checked above, and it saturates on overflow.
  std::string_view text = input;
  if (text[0] == '+') {
    text.remove_prefix(1);
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(),
                                   value, std::chars_format::general);
  // Reported for values too large and too small alike, and from_chars then leaves value unchanged.
  // strtod tells the two apart, and needs the copy because a string_view may lack a terminating
  // NUL.
  if (ec == std::errc::result_out_of_range) {
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (ec != std::errc() || ptr != text.data() + text.size()) {
    return false;
  }
  *output = value;
  // Overflow such as "1e400" stores infinity but returns false; underflow such as "1e-400" stores
  // a value at or near zero and returns true.
  return !std::isinf(value);
}

bool StringToDouble16(std::u16string_view input, double* output) {
  // Must come before the narrowing, which is meant for ASCII only.
  if (!IsStringASCII(input)) {
    *output = 0.0;
    return false;
  }
  return StringToDoubleImpl(UTF16ToASCII(input), output);
}

}  // namespace

std::string NumberToString(int value) {
  return IntToString(value);
}
std::string NumberToString(unsigned int value) {
  return IntToString(value);
}
std::string NumberToString(long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long value) {
  return IntToString(value);
}
std::string NumberToString(long long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long long value) {
  return IntToString(value);
}

// Takes the shortest digits that read back as the same value, then places the decimal point by
// hand: plain notation for middling magnitudes, an exponent for very large or very small ones.
std::string NumberToString(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  // Negative zero compares equal to 0 as well, so it loses its sign here.
  if (value == 0) {
    return "0";
  }
  // The shortest round-trip digits, as d.ddde±x.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                 std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  std::string result;
  if (scientific.front() == '-') {
    result.push_back('-');
    scientific.remove_prefix(1);
  }
  // For 123.45 the text is "1.2345e+02": the digits become "12345" and the exponent 2.
  const size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  int exponent = 0;
  // from_chars accepts '-' but not '+', so a plus sign is stepped over.
  std::from_chars(
      scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
      scientific.data() + scientific.size(), exponent);
  // With the value written as 0.digits x 10^n:
  const int k = static_cast<int>(digits.size());
  // For 123.45, k is 5 and n is 3: the point belongs after the third digit.
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    // A whole number, padded with zeros: 1500 has digits "15" and n = 4, so two zeros follow.
    result += digits;
    result.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: "123", then ".", then "45".
    result += digits.substr(0, static_cast<size_t>(n));
    result.push_back('.');
    result += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.00015 has digits "15" and n = -3, so three zeros follow the point. The smallest power of
    // ten written this way is 0.000001, where n is -5.
    result += "0.";
    result.append(static_cast<size_t>(-n), '0');
    result += digits;
  } else {
    // One digit goes before the point, and the point is left out when no digits follow: 1e21 gives
    // "1e+21" and 1.5e-7 gives "1.5e-7".
    result.push_back(digits[0]);
    if (k > 1) {
      result.push_back('.');
      result += digits.substr(1);
    }
    result.push_back('e');
    result.push_back(n - 1 < 0 ? '-' : '+');
    // Formatting the number anew drops the leading zero that to_chars puts in exponents such as
    // "e-07".
    result += IntToString(std::abs(n - 1));
  }
  return result;
}

// The 16-bit forms can widen directly, since NumberToString produces only ASCII.
std::u16string NumberToString16(int value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned int value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(long long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned long long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(double value) {
  return Widen(NumberToString(value));
}

// The overloads below differ only in types: the output pointer selects the limits and whether '-'
// is accepted, and the view selects the character width.
bool StringToInt(std::string_view input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt(std::u16string_view input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint(std::string_view input, unsigned* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint(std::u16string_view input, unsigned* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(std::string_view input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(std::u16string_view input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint64(std::string_view input, uint64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint64(std::u16string_view input, uint64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToSizeT(std::string_view input, size_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToSizeT(std::u16string_view input, size_t* output) {
  return StringToIntImpl(input, output);
}

bool StringToDouble(std::string_view input, double* output) {
  return StringToDoubleImpl(input, output);
}
// Non-ASCII input stores 0.0 and returns false.
bool StringToDouble(std::u16string_view input, double* output) {
  return StringToDouble16(input, output);
}

}  // namespace base
