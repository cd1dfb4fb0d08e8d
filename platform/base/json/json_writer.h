// Writes values as JSON text.
//
// Compact form (the default): no whitespace at all,
//   {"a":1,"b":[1,2],"c":{"d":"x"}}
// Pretty form (OPTIONS_PRETTY_PRINT): each dictionary member on its own line,
// indented by three spaces per level, written `"key": value`; a list on the
// line where it starts, as `[ a, b ]`, its elements separated by ", " and a
// dictionary inside a list indented one level deeper than the list's own
// line; an empty dictionary is "{" and "}" on two lines, an empty list
// "[  ]"; the text ends with "\n". Line breaks are "\n".
//   {
//      "a": [ {
//         "b": 1
//      }, 2 ],
//      "c": {
//      }
//   }
//
// Dictionary members come out in the dictionary's (bytewise) key order.
//
// Numbers: an int is written in decimal. A double is written in the shortest
// form that reads back as the same double, in the notation of JavaScript's
// Number#toString (1e+21, 1e-7, 100000000000000000000, 0.000001), with ".0"
// appended when that has no '.' or exponent, so that it reads back as a
// double: 3.0 -> "3.0", -0.0 -> "-0.0", 1e300 -> "1e+300". With
// OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION an integral double that fits in 64
// bits is written as an integer (3.0 -> "3", -0.0 -> "0"). NaN and the
// infinities have no JSON form: writing fails.
//
// Strings (values and keys): '"' and '\' are escaped with a backslash;
// \b \f \n \r \t are written as such and the other characters below U+0020 as
// \u00XX (upper-case hexadecimal); '<' is written \u003C, and U+2028 and
// U+2029 as \u2028 and \u2029, so the text can be embedded in a script.
// Everything else, non-ASCII included, is written as UTF-8 bytes; an invalid
// UTF-8 sequence in a string is written as U+FFFD.
//
// Writing fails when the value nests containers deeper than `max_depth`
// (200 by default) or holds a non-finite double.
#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json_common.h"
#include "base/values.h"

namespace base {

class JSONWriter {
 public:
  enum Options {
    // Integral doubles are written without ".0".
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    // The indented, multi-line form described above.
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  JSONWriter() = delete;

  // Replace `*json` with the text of `node`. On failure `*json` is empty.
  static bool Write(ValueView node,
                    std::string* json,
                    size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool WriteWithOptions(ValueView node,
                               int options,
                               std::string* json,
                               size_t max_depth = internal::kAbsoluteMaxDepth);
};

// The text of `node`, or nullopt when it cannot be written.
std::optional<std::string> WriteJson(
    ValueView node,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    ValueView node,
    uint32_t options,
    size_t max_depth = internal::kAbsoluteMaxDepth);

namespace internal {

// Pretty text for DebugString(): never fails; non-finite doubles are written
// as NaN, Infinity and -Infinity, and there is no nesting limit.
std::string JsonDebugString(ValueView node);

}  // namespace internal

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_
