/*
 * Case conversion, comparison, trimming, white-space collapsing, replacing, joining and
 * placeholder substitution for 8-bit and UTF-16 text. The logic is written once, as templates in
 * the unnamed namespace, and the public overloads pick the string type and the character set and
 * forward to them; only the checks of a string's contents are written out in place. The work is
 * done on code units and not on characters, apart from IsStringUTF8, which decodes. Results are
 * built in a new string or are a narrower view of the input, so a replacement changes the caller's
 * string only in its last step.
 */
#include "base/strings/string_util.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/logging.h"
#include "unicode/utf8.h"

namespace base {

namespace {

// Writes one output unit per input unit, so the length never changes. |Str| has to be named by the
// caller: it appears in the parameter only through a nested type, from which it cannot be deduced.
template <typename Str>
Str ToLowerASCIIImpl(std::basic_string_view<typename Str::value_type> str) {
  Str result;
  result.reserve(str.size());
  for (auto c : str) {
    result.push_back(ToLowerASCII(c));
  }
  return result;
}

template <typename Str>
Str ToUpperASCIIImpl(std::basic_string_view<typename Str::value_type> str) {
  Str result;
  result.reserve(str.size());
  for (auto c : str) {
    result.push_back(ToUpperASCII(c));
  }
  return result;
}

// Lengths are compared in code units, so the mixed overloads do not treat a non-ASCII character in
// UTF-8 as equal to its UTF-16 form: U+00E9 is two bytes but one unit.
template <typename CharA, typename CharB>
bool EqualsCaseInsensitiveASCIIImpl(std::basic_string_view<CharA> a,
                                    std::basic_string_view<CharB> b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // Compare as unsigned code units so that a UTF-16 unit never equals a
    // byte it only shares the low bits with.
    const uint32_t ca = static_cast<std::make_unsigned_t<CharA>>(a[i]);
    // Without the unsigned step a byte 0xE9 held in a signed char would widen to 0xFFFFFFE9.
    // U+0141 stays 0x141 and so differs from 'A', 0x41.
    const uint32_t cb = static_cast<std::make_unsigned_t<CharB>>(b[i]);
    if (ToLowerASCII(ca) != ToLowerASCII(cb)) {
      return false;
    }
  }
  return true;
}

// An empty |search_for| matches any string, here and in EndsWithImpl.
template <typename Char>
bool StartsWithImpl(std::basic_string_view<Char> str,
                    std::basic_string_view<Char> search_for,
                    CompareCase case_sensitivity) {
  if (search_for.size() > str.size()) {
    return false;
  }
  std::basic_string_view<Char> source = str.substr(0, search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE) {
    return source == search_for;
  }
  return EqualsCaseInsensitiveASCIIImpl(source, search_for);
}

template <typename Char>
bool EndsWithImpl(std::basic_string_view<Char> str,
                  std::basic_string_view<Char> search_for,
                  CompareCase case_sensitivity) {
  // Must come before the subtraction below, which would wrap around for a |search_for| longer than
  // |str|.
  if (search_for.size() > str.size()) {
    return false;
  }
  std::basic_string_view<Char> source =
      str.substr(str.size() - search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE) {
    return source == search_for;
  }
  return EqualsCaseInsensitiveASCIIImpl(source, search_for);
}

// Returns the trimmed view and reports which ends lost characters. When
// everything is trimmed, every end that was asked for counts as trimmed.
template <typename Char>
std::basic_string_view<Char> TrimImpl(std::basic_string_view<Char> input,
                                      std::basic_string_view<Char> trim_chars,
                                      TrimPositions positions,
                                      TrimPositions* trimmed) {
  using View = std::basic_string_view<Char>;
  TrimPositions ignored;
  if (!trimmed) {
    trimmed = &ignored;
  }
  // Handled first because size() - 1 would wrap on an empty input.
  if (input.empty()) {
    *trimmed = TRIM_NONE;
    return input;
  }
  const size_t last_char = input.size() - 1;
  // An end that was not asked for is treated as if its outermost character were good. For "  ab "
  // with both ends, first_good is 2, last_good 3 and last_char 4, so the result is substr(2, 2)
  // and both flags are reported.
  const size_t first_good =
      (positions & TRIM_LEADING) ? input.find_first_not_of(trim_chars) : 0;
  const size_t last_good = (positions & TRIM_TRAILING)
                               ? input.find_last_not_of(trim_chars)
                               : last_char;
  if (first_good == View::npos || last_good == View::npos) {
    *trimmed = positions;
    return input.substr(0, 0);
  }
  *trimmed = static_cast<TrimPositions>(
      (first_good == 0 ? TRIM_NONE : TRIM_LEADING) |
      (last_good == last_char ? TRIM_NONE : TRIM_TRAILING));
  return input.substr(first_good, last_good - first_good + 1);
}

// Makes one pass and looks back instead of ahead: white space is only noted, and the next other
// character decides whether it becomes a space. With line-break trimming "a \n b" gives "ab";
// without it, "a b".
template <typename Str>
Str CollapseWhitespaceImpl(
    std::basic_string_view<typename Str::value_type> text,
    bool trim_sequences_with_line_breaks,
    bool (*is_whitespace)(typename Str::value_type)) {
  Str result;
  result.reserve(text.size());
  // A run of white space is written as one space only when a non-space
  // follows it; a run at the start or the end, or (when asked) one holding a
  // line break, disappears.
  bool pending_space = false;
  bool run_has_line_break = false;
  for (auto c : text) {
    if (is_whitespace(c)) {
      pending_space = true;
      if (c == '\n' || c == '\r') {
        run_has_line_break = true;
      }
      continue;
    }
    // The test for an empty result is what drops a leading run; a trailing one is dropped because
    // no character follows to bring the loop here.
    if (pending_space && !result.empty() &&
        !(trim_sequences_with_line_breaks && run_has_line_break)) {
      result.push_back(' ');
    }
    pending_space = false;
    run_has_line_break = false;
    result.push_back(c);
  }
  return result;
}

// Searches the same list that the UTF-16 TrimWhitespace uses, so collapsing and trimming agree on
// what white space is.
bool IsUnicodeWhitespace16(char16_t c) {
  return std::u16string_view(kWhitespaceUTF16).find(c) !=
         std::u16string_view::npos;
}

bool IsAsciiWhitespace8(char c) {
  return IsAsciiWhitespace(c);
}

// Builds the result in a separate string and searches only the original, so inserted text is never
// searched again and replacing "a" with "aa" ends. |find_this| and |replace_with| may be views
// into |*str|, which stays unchanged until the final move.
template <typename Str>
void ReplaceImpl(Str* str,
                 size_t start_offset,
                 std::basic_string_view<typename Str::value_type> find_this,
                 std::basic_string_view<typename Str::value_type> replace_with,
                 bool replace_all) {
  // An empty pattern would match at every position and |copied| would never advance, so the loop
  // below would not end.
  CHECK(!find_this.empty()) << "cannot replace an empty substring";
  if (start_offset > str->size()) {
    return;
  }
  Str result;
  size_t copied = 0;
  size_t pos = str->find(find_this.data(), start_offset, find_this.size());
  if (pos == Str::npos) {
    return;
  }
  result.reserve(str->size());
  while (pos != Str::npos) {
    result.append(*str, copied, pos - copied);
    result.append(replace_with);
    // The search continues after the match, so matches never overlap: replacing "aa" by "b" in
    // "aaa" gives "ba".
    copied = pos + find_this.size();
    if (!replace_all) {
      break;
    }
    pos = str->find(find_this.data(), copied, find_this.size());
  }
  result.append(*str, copied, Str::npos);
  *str = std::move(result);
}

template <typename Str, typename Part>
Str JoinStringImpl(const Part* begin,
                   const Part* end,
                   std::basic_string_view<typename Str::value_type> sep) {
  Str result;
  // With no parts, end - begin - 1 would be -1 and turn into a huge size.
  if (begin == end) {
    return result;
  }
  size_t total = sep.size() * static_cast<size_t>(end - begin - 1);
  for (const Part* p = begin; p != end; ++p) {
    total += p->size();
  }
  // Room for the whole result at once: joining "a", "bc" and "d" with ", " reserves 2 * 2 + 4 = 8
  // characters.
  result.reserve(total);
  for (const Part* p = begin; p != end; ++p) {
    if (p != begin) {
      result.append(sep);
    }
    result.append(*p);
  }
  return result;
}

// Copies the format in one pass, turning $1 to $9 into |subst[0]| to |subst[8]|. A placeholder is
// one digit, so "$10" is $1 followed by a 0. Inserted text is not scanned again, so dollar signs
// in it are kept.
template <typename Str>
Str ReplaceStringPlaceholdersImpl(
    std::basic_string_view<typename Str::value_type> format_string,
    const std::vector<Str>& subst,
    std::vector<size_t>* offsets) {
  Str formatted;
  formatted.reserve(format_string.size());
  std::vector<std::pair<size_t, size_t>> placeholder_offsets;
  for (size_t i = 0; i < format_string.size(); ++i) {
    const auto c = format_string[i];
    if (c != '$') {
      formatted.push_back(c);
      continue;
    }
    if (i + 1 == format_string.size()) {
      // A lone trailing dollar sign is dropped, like any run of one.
      break;
    }
    const auto next = format_string[i + 1];
    if (next == '$') {
      // A run of n dollar signs gives n - 1 of them.
      ++i;
      while (i < format_string.size() && format_string[i] == '$') {
        formatted.push_back('$');
        ++i;
      }
      // The inner loop has stopped one past the run, and the for statement adds one more; stepping
      // back keeps the character after the run. For "$$1" the result is "$1", with the 1 copied as
      // plain text.
      --i;
      continue;
    }
    ++i;
    // Both the dollar sign and the character after it are dropped, and formatting goes on.
    if (next < '1' || next > '9') {
      LOG(ERROR) << "invalid placeholder in format string";
      continue;
    }
    const size_t index = static_cast<size_t>(next - '1');
    // Recorded before the text is added, so it is where the substitution starts in the result, and
    // recorded also when |subst| has no such entry.
    if (offsets) {
      placeholder_offsets.emplace_back(index, formatted.size());
    }
    if (index < subst.size()) {
      formatted.append(subst[index]);
    }
  }
  if (offsets) {
    // Orders the offsets by placeholder number, not by place in the text; being stable, the sort
    // keeps repeats of one number in text order. "$2-$1" with "ab" and "c" gives "c-ab" and the
    // offsets 2, 0.
    std::stable_sort(
        placeholder_offsets.begin(), placeholder_offsets.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    offsets->clear();
    for (const auto& entry : placeholder_offsets) {
      offsets->push_back(entry.second);
    }
  }
  return formatted;
}

}  // namespace

std::string ToLowerASCII(std::string_view str) {
  return ToLowerASCIIImpl<std::string>(str);
}
std::u16string ToLowerASCII(std::u16string_view str) {
  return ToLowerASCIIImpl<std::u16string>(str);
}
std::string ToUpperASCII(std::string_view str) {
  return ToUpperASCIIImpl<std::string>(str);
}
std::u16string ToUpperASCII(std::u16string_view str) {
  return ToUpperASCIIImpl<std::u16string>(str);
}

bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b) {
  return EqualsCaseInsensitiveASCIIImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::u16string_view b) {
  return EqualsCaseInsensitiveASCIIImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::string_view b) {
  return EqualsCaseInsensitiveASCIIImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(std::string_view a, std::u16string_view b) {
  return EqualsCaseInsensitiveASCIIImpl(a, b);
}

bool StartsWith(std::string_view str,
                std::string_view search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool StartsWith(std::u16string_view str,
                std::u16string_view search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(std::string_view str,
              std::string_view search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(std::u16string_view str,
              std::u16string_view search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}

// The trimmed text is copied into a temporary before the assignment, so |input| may be a view of
// |*output| itself. The result tells whether anything was removed.
bool TrimString(std::string_view input,
                std::string_view trim_chars,
                std::string* output) {
  TrimPositions trimmed;
  *output = std::string(TrimImpl(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}
bool TrimString(std::u16string_view input,
                std::u16string_view trim_chars,
                std::u16string* output) {
  TrimPositions trimmed;
  *output = std::u16string(TrimImpl(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}
// The result is a view into |input|, so it must not outlive those characters.
std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}
std::u16string_view TrimString(std::u16string_view input,
                               std::u16string_view trim_chars,
                               TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}

TrimPositions TrimWhitespace(std::u16string_view input,
                             TrimPositions positions,
                             std::u16string* output) {
  TrimPositions trimmed;
  *output = std::u16string(TrimImpl(
      input, std::u16string_view(kWhitespaceUTF16), positions, &trimmed));
  return trimmed;
}
std::u16string_view TrimWhitespace(std::u16string_view input,
                                   TrimPositions positions) {
  return TrimImpl(input, std::u16string_view(kWhitespaceUTF16), positions,
                  nullptr);
}
TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output) {
  TrimPositions trimmed;
  *output = std::string(
      TrimImpl(input, std::string_view(kWhitespaceASCII), positions, &trimmed));
  return trimmed;
}
std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions) {
  return TrimImpl(input, std::string_view(kWhitespaceASCII), positions,
                  nullptr);
}
// Trims the ASCII set only, unlike the UTF-16 overload of the same name.
TrimPositions TrimWhitespace(std::string_view input,
                             TrimPositions positions,
                             std::string* output) {
  return TrimWhitespaceASCII(input, positions, output);
}

std::u16string CollapseWhitespace(std::u16string_view text,
                                  bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceImpl<std::u16string>(
      text, trim_sequences_with_line_breaks, &IsUnicodeWhitespace16);
}
std::string CollapseWhitespaceASCII(std::string_view text,
                                    bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceImpl<std::string>(
      text, trim_sequences_with_line_breaks, &IsAsciiWhitespace8);
}

void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceSubstringsAfterOffset(std::u16string* str,
                                  size_t start_offset,
                                  std::u16string_view find_this,
                                  std::u16string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, false);
}
void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                      size_t start_offset,
                                      std::u16string_view find_this,
                                      std::u16string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, false);
}

// Stricter than well-formed UTF-8: U8_NEXT sets |c| negative for an ill-formed sequence, and
// noncharacters such as U+FFFE are turned down too. An empty string passes, as does one with
// embedded zero bytes, since the length and not a terminator ends the loop.
bool IsStringUTF8(std::string_view str) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(str.data());
  const int64_t length = static_cast<int64_t>(str.size());
  int64_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || U_IS_UNICODE_NONCHAR(c)) {
      return false;
    }
  }
  return true;
}

bool IsStringASCII(std::string_view str) {
  for (char c : str) {
    // char may be signed, in which case bytes from 0x80 up are negative and would pass a plain
    // comparison.
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

bool IsStringASCII(std::u16string_view str) {
  for (char16_t c : str) {
    if (c >= 0x80) {
      return false;
    }
  }
  return true;
}

// True for an empty |input|, whatever |characters| holds.
bool ContainsOnlyChars(std::string_view input, std::string_view characters) {
  return input.find_first_not_of(characters) == std::string_view::npos;
}
bool ContainsOnlyChars(std::u16string_view input,
                       std::u16string_view characters) {
  return input.find_first_not_of(characters) == std::u16string_view::npos;
}

std::string JoinString(const std::vector<std::string>& parts,
                       std::string_view separator) {
  return JoinStringImpl<std::string>(parts.data(), parts.data() + parts.size(),
                                     separator);
}
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          std::u16string_view separator) {
  return JoinStringImpl<std::u16string>(parts.data(),
                                        parts.data() + parts.size(), separator);
}
std::string JoinString(const std::vector<std::string_view>& parts,
                       std::string_view separator) {
  return JoinStringImpl<std::string>(parts.data(), parts.data() + parts.size(),
                                     separator);
}
std::u16string JoinString(const std::vector<std::u16string_view>& parts,
                          std::u16string_view separator) {
  return JoinStringImpl<std::u16string>(parts.data(),
                                        parts.data() + parts.size(), separator);
}
std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator) {
  return JoinStringImpl<std::string>(parts.begin(), parts.end(), separator);
}
std::u16string JoinString(std::initializer_list<std::u16string_view> parts,
                          std::u16string_view separator) {
  return JoinStringImpl<std::u16string>(parts.begin(), parts.end(), separator);
}

std::u16string ReplaceStringPlaceholders(
    std::u16string_view format_string,
    const std::vector<std::u16string>& subst,
    std::vector<size_t>* offsets) {
  return ReplaceStringPlaceholdersImpl(format_string, subst, offsets);
}
std::string ReplaceStringPlaceholders(std::string_view format_string,
                                      const std::vector<std::string>& subst,
                                      std::vector<size_t>* offsets) {
  return ReplaceStringPlaceholdersImpl(format_string, subst, offsets);
}
// |*offset| is left untouched when the format has no valid placeholder. Otherwise it gets the
// first offset after sorting by number, which is that of the first $1 in the text if there is one.
std::u16string ReplaceStringPlaceholders(std::u16string_view format_string,
                                         std::u16string_view a,
                                         size_t* offset) {
  std::vector<size_t> offsets;
  std::u16string result = ReplaceStringPlaceholdersImpl(
      format_string, std::vector<std::u16string>{std::u16string(a)}, &offsets);
  if (offset && !offsets.empty()) {
    *offset = offsets[0];
  }
  return result;
}

}  // namespace base
