// Reads JSON text into values.
//
// The default is strict JSON (RFC 8259): no comments, no trailing commas, no
// unescaped control characters in strings, text in UTF-8 (invalid UTF-8 is
// an error). The top-level value may be of any type. A UTF-8 byte order mark
// at the very start is skipped.
//
// Containers may nest `max_depth` levels deep (200 by default); one more
// level is an error.
//
// Numbers: a number written without fraction or exponent that fits in an int
// becomes an int ("-0" included, as 0); every other number becomes a double
// ("1.0", "1e2", 2147483648). A number too large for a double ("1e400") is
// an error; one too small to tell from zero reads as 0.0.
//
// Strings: escapes are decoded. A \u escape of a lone UTF-16 surrogate
// (a "\ud800" without a low surrogate after it, or a low surrogate on its
// own) becomes U+FFFD, so every string read is valid UTF-8.
//
// Objects: when a key repeats, the last member wins.
//
// Errors carry a message "Line: <l>, column: <c>, <what>", with line and
// column counted from 1 and the column in bytes, for example
// "Line: 3, column: 7, Expected ',' or '}'."
#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_common.h"
#include "base/types/expected.h"
#include "base/values.h"

namespace base {

enum JSONParserOptions {
  // Strict RFC 8259 JSON.
  JSON_PARSE_RFC = 0,
  // A comma may follow the last element of a list or member of a dictionary.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
  // "// ..." to the end of the line and "/* ... */" count as whitespace.
  JSON_ALLOW_COMMENTS = 1 << 1,
};

class JSONReader {
 public:
  struct Error {
    // "Line: 3, column: 7, Unexpected token."
    std::string message;
    int line = 0;
    int column = 0;
  };

  using Result = expected<Value, Error>;

  // What two of the error messages end in: nesting past `max_depth`, and
  // bytes that are not UTF-8.
  static constexpr char kTooMuchNestingMessage[] = "Too much nesting.";
  static constexpr char kInvalidUtf8Message[] =
      "Unsupported encoding. JSON must be UTF-8.";

  JSONReader() = delete;

  // The value, or nullopt when `json` is not valid.
  static std::optional<Value> Read(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = internal::kAbsoluteMaxDepth);

  // The dictionary, or nullopt when `json` is not valid or its top-level
  // value is not a dictionary.
  static std::optional<Value::Dict> ReadDict(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = internal::kAbsoluteMaxDepth);

  // The value, or what is wrong and where.
  static Result ReadAndReturnValueWithError(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = internal::kAbsoluteMaxDepth);
};

namespace internal {

// A line or column number of an error as the int it is reported in:
// `position` itself, or the largest int for inputs too large to count in
// one.
int ClampedErrorPosition(size_t position);

// Drops the parsers kept for small texts, so that the next reading makes a
// new one.
void ClearKeptParsersForTesting();

}  // namespace internal

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_
