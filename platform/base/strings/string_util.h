// String helpers for UTF-8 (std::string) and UTF-16 (std::u16string) text:
// ASCII case mapping and comparison, prefix and suffix tests, trimming,
// whitespace collapsing, substring replacement, joining and placeholders.
#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

// ASCII character classes for any integral code unit; non-ASCII values
// are never members.
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiWhitespace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiUpper(Char c) {
  return c >= 'A' && c <= 'Z';
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiLower(Char c) {
  return c >= 'a' && c <= 'z';
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiAlpha(Char c) {
  return IsAsciiUpper(c) || IsAsciiLower(c);
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiDigit(Char c) {
  return c >= '0' && c <= '9';
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsAsciiAlphaNumeric(Char c) {
  return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr bool IsHexDigit(Char c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The value of a hexadecimal digit (which must be one).
template <typename Char>
requires std::is_integral_v<Char>
constexpr int HexDigitToInt(Char c) {
  if (IsAsciiDigit(c)) {
    return c - '0';
  }
  return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : c - 'a' + 10;
}

template <typename Char>
requires std::is_integral_v<Char>
constexpr Char ToLowerASCII(Char c) {
  return IsAsciiUpper(c) ? static_cast<Char>(c + ('a' - 'A')) : c;
}
template <typename Char>
requires std::is_integral_v<Char>
constexpr Char ToUpperASCII(Char c) {
  return IsAsciiLower(c) ? static_cast<Char>(c - ('a' - 'A')) : c;
}

// Only A-Z and a-z change; every other unit is copied.
std::string ToLowerASCII(std::string_view str);
std::u16string ToLowerASCII(std::u16string_view str);
std::string ToUpperASCII(std::string_view str);
std::u16string ToUpperASCII(std::u16string_view str);

// Equal ignoring the case of ASCII letters (lengths must match).
bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b);
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::u16string_view b);
// Mixed form: the ASCII text is compared unit for unit with the UTF-16 text.
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::string_view b);
bool EqualsCaseInsensitiveASCII(std::string_view a, std::u16string_view b);

enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

bool StartsWith(std::string_view str,
                std::string_view search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool StartsWith(std::u16string_view str,
                std::u16string_view search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(std::string_view str,
              std::string_view search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(std::u16string_view str,
              std::u16string_view search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);

// The ASCII white space characters: space, \t, \n, \v, \f and \r.
inline constexpr char kWhitespaceASCII[] = " \t\n\v\f\r";
inline constexpr char16_t kWhitespaceASCIIAs16[] = u" \t\n\v\f\r";
// The Unicode white space characters (White_Space property).
inline constexpr char16_t kWhitespaceUTF16[] =
    u"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001"
    u"\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029"
    u"\u202F\u205F\u3000";

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Removes the characters in |trim_chars| from the ends of |input|. The
// bool forms return whether anything was removed.
bool TrimString(std::string_view input,
                std::string_view trim_chars,
                std::string* output);
bool TrimString(std::u16string_view input,
                std::u16string_view trim_chars,
                std::u16string* output);
std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions);
std::u16string_view TrimString(std::u16string_view input,
                               std::u16string_view trim_chars,
                               TrimPositions positions);

// Trims Unicode white space (kWhitespaceUTF16) from UTF-16 text and ASCII
// white space from 8-bit text. The forms with an output string return the
// positions that were trimmed.
TrimPositions TrimWhitespace(std::u16string_view input,
                             TrimPositions positions,
                             std::u16string* output);
std::u16string_view TrimWhitespace(std::u16string_view input,
                                   TrimPositions positions);
TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output);
std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions);
// 8-bit text: the same as TrimWhitespaceASCII.
TrimPositions TrimWhitespace(std::string_view input,
                             TrimPositions positions,
                             std::string* output);

// Drops leading and trailing white space and turns every inner run of white
// space into one space. With |trim_sequences_with_line_breaks|, a run that
// holds \r or \n is dropped instead of becoming a space.
std::u16string CollapseWhitespace(std::u16string_view text,
                                  bool trim_sequences_with_line_breaks);
std::string CollapseWhitespaceASCII(std::string_view text,
                                    bool trim_sequences_with_line_breaks);

// Replaces every non-overlapping |find_this| at or after |start_offset|
// (scanning left to right, never rescanning the replacement text).
// |find_this| must not be empty.
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with);
void ReplaceSubstringsAfterOffset(std::u16string* str,
                                  size_t start_offset,
                                  std::u16string_view find_this,
                                  std::u16string_view replace_with);
// Replaces only the first |find_this| at or after |start_offset|.
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with);
void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                      size_t start_offset,
                                      std::u16string_view find_this,
                                      std::u16string_view replace_with);

// Well-formed UTF-8 without non-characters (U+FDD0..U+FDEF, U+xFFFE and
// U+xFFFF).
bool IsStringUTF8(std::string_view str);
bool IsStringASCII(std::string_view str);
bool IsStringASCII(std::u16string_view str);

// True when every unit of |input| is one of |characters|.
bool ContainsOnlyChars(std::string_view input, std::string_view characters);
bool ContainsOnlyChars(std::u16string_view input,
                       std::u16string_view characters);

std::string JoinString(const std::vector<std::string>& parts,
                       std::string_view separator);
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          std::u16string_view separator);
std::string JoinString(const std::vector<std::string_view>& parts,
                       std::string_view separator);
std::u16string JoinString(const std::vector<std::u16string_view>& parts,
                          std::u16string_view separator);
std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator);
std::u16string JoinString(std::initializer_list<std::u16string_view> parts,
                          std::u16string_view separator);

// Replaces $1 to $9 in |format_string| by the matching element of |subst|
// ($1 is subst[0]); a placeholder past the end of |subst| becomes nothing.
// A run of n dollar signs becomes n - 1 dollar signs. When |offsets| is
// given it receives the start offset in the result of each replaced
// placeholder, in the order of the placeholders' numbers.
std::u16string ReplaceStringPlaceholders(
    std::u16string_view format_string,
    const std::vector<std::u16string>& subst,
    std::vector<size_t>* offsets);
std::string ReplaceStringPlaceholders(std::string_view format_string,
                                      const std::vector<std::string>& subst,
                                      std::vector<size_t>* offsets);
// Single-substitution form for $1; |offset| may be null.
std::u16string ReplaceStringPlaceholders(std::u16string_view format_string,
                                         std::u16string_view a,
                                         size_t* offset);

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_
