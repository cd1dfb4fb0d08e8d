/*
 * Escapes text for query values and HTML, and decodes percent escapes. Each function makes one
 * pass over its input and appends to a new string, so its own output is never processed again.
 */
#include "base/strings/escape.h"

#include "base/strings/string_util.h"

namespace base {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsQueryValueUnreserved(unsigned char c) {
  if (IsAsciiAlphaNumeric(c)) {
    return true;
  }
  switch (c) {
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
    case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string EscapeQueryParamValue(std::string_view text, bool use_plus) {
  std::string result;
  // The worst case, where each byte becomes three characters.
  result.reserve(text.size() * 3);
  for (char ch : text) {
    // With a signed char, a byte from 0x80 up would be negative and the shift below would give an
    // index outside kHexDigits.
    const auto c = static_cast<unsigned char>(ch);
    if (use_plus && c == ' ') {
      result.push_back('+');
    } else if (IsQueryValueUnreserved(c)) {
      result.push_back(ch);
    } else {
      result.push_back('%');
      // The high four bits come first: '/' is 0x2F and gives "%2F".
      result.push_back(kHexDigits[c >> 4]);
      result.push_back(kHexDigits[c & 0xF]);
    }
  }
  return result;
}

std::string UnescapeBinaryURLComponent(std::string_view escaped_text,
                                       UnescapeRule::Type rules) {
  std::string result;
  result.reserve(escaped_text.size());
  for (size_t i = 0; i < escaped_text.size(); ++i) {
    const char c = escaped_text[i];
    // Both digits must lie inside the text, so "%4" at the end is copied as it is. Decoded bytes
    // are not looked at again: "%2541" gives "%41", not "A".
    if (c == '%' && i + 2 < escaped_text.size() &&
        IsHexDigit(escaped_text[i + 1]) && IsHexDigit(escaped_text[i + 2])) {
      result.push_back(
          static_cast<char>(HexDigitToInt(escaped_text[i + 1]) * 16 +
                            HexDigitToInt(escaped_text[i + 2])));
      // Skips the two digits; the loop's own increment passes the '%'.
      i += 2;
    } else if (c == '+' && (rules & UnescapeRule::REPLACE_PLUS_WITH_SPACE)) {
      result.push_back(' ');
    } else {
      result.push_back(c);
    }
  }
  return result;
}

// Working character by character keeps the '&' of a reference just written from being escaped
// again: "<" becomes "&lt;", not "&amp;lt;".
std::string EscapeForHTML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace base
