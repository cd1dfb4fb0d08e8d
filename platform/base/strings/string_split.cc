/*
 * Cuts text into pieces at separator characters, for 8-bit and UTF-16 input, with the pieces
 * returned as copies or as views. The public overloads differ only in character and output type.
 * They go through SplitAtChars, which supplies the separator search, to SplitImpl, which walks the
 * input and hands each piece to AppendPiece for trimming and filtering. The walk works on views
 * throughout, so text is copied only when the output element is an owning string.
 */
#include "base/strings/string_split.h"

#include "base/strings/string_util.h"

namespace base {

namespace {

// Overloaded on the view type so that AppendPiece can call one name for both widths. Trimming only
// narrows the view, so the piece still points into the caller's input.
std::string_view TrimPiece(std::string_view piece) {
  return TrimWhitespaceASCII(piece, TRIM_ALL);
}

std::u16string_view TrimPiece(std::u16string_view piece) {
  return TrimWhitespace(piece, TRIM_ALL);
}

template <typename Char, typename Output>
void AppendPiece(std::basic_string_view<Char> piece,
                 WhitespaceHandling whitespace,
                 SplitResult result_type,
                 std::vector<Output>* result) {
  if (whitespace == TRIM_WHITESPACE) {
    piece = TrimPiece(piece);
  }
  // Trimming has to come first: with TRIM_WHITESPACE and SPLIT_WANT_NONEMPTY the middle piece of
  // "a, ,b" is empty by now and is dropped.
  if (result_type == SPLIT_WANT_ALL || !piece.empty()) {
    result->emplace_back(piece);
  }
}

// |find_next| returns the position and length of the next separator at or
// after a position, or npos.
template <typename Char, typename Output, typename FindNext>
std::vector<Output> SplitImpl(std::basic_string_view<Char> input,
                              WhitespaceHandling whitespace,
                              SplitResult result_type,
                              FindNext find_next) {
  std::vector<Output> result;
  if (input.empty()) {
    return result;
  }
  // |start| never passes the end, so substr() cannot throw. For "a," the separator at 1 moves it
  // to 2, the size; the next search finds nothing and substr(2) adds the empty last piece. n
  // separators thus give n + 1 pieces before filtering.
  size_t start = 0;
  while (true) {
    size_t separator_length = 0;
    const size_t pos = find_next(start, &separator_length);
    if (pos == std::basic_string_view<Char>::npos) {
      AppendPiece(input.substr(start), whitespace, result_type, &result);
      break;
    }
    AppendPiece(input.substr(start, pos - start), whitespace, result_type,
                &result);
    start = pos + separator_length;
  }
  return result;
}

// With no separators the search finds nothing and the whole input becomes one piece.
template <typename Char, typename Output>
std::vector<Output> SplitAtChars(std::basic_string_view<Char> input,
                                 std::basic_string_view<Char> separators,
                                 WhitespaceHandling whitespace,
                                 SplitResult result_type) {
  return SplitImpl<Char, Output>(input, whitespace, result_type,
                                 [&](size_t from, size_t* length) {
                                   *length = 1;
                                   return input.find_first_of(separators, from);
                                 });
}

}  // namespace

std::vector<std::string> SplitString(std::string_view input,
                                     std::string_view separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return SplitAtChars<char, std::string>(input, separators, whitespace,
                                         result_type);
}
std::vector<std::u16string> SplitString(std::u16string_view input,
                                        std::u16string_view separators,
                                        WhitespaceHandling whitespace,
                                        SplitResult result_type) {
  return SplitAtChars<char16_t, std::u16string>(input, separators, whitespace,
                                                result_type);
}
// The views stay valid only while the characters behind |input| do, so a temporary string must not
// be passed if the pieces are used after the statement.
std::vector<std::string_view> SplitStringPiece(std::string_view input,
                                               std::string_view separators,
                                               WhitespaceHandling whitespace,
                                               SplitResult result_type) {
  return SplitAtChars<char, std::string_view>(input, separators, whitespace,
                                              result_type);
}
std::vector<std::u16string_view> SplitStringPiece(
    std::u16string_view input,
    std::u16string_view separators,
    WhitespaceHandling whitespace,
    SplitResult result_type) {
  return SplitAtChars<char16_t, std::u16string_view>(input, separators,
                                                     whitespace, result_type);
}

}  // namespace base
