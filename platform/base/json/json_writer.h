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
#include <string_view>
#include <vector>

#include "base/json/json_common.h"
#include "base/values.h"

namespace base {

namespace internal {
std::string JsonDebugString(ValueView node);
}  // namespace internal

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

// Writes JSON text a piece at a time, in JSONWriter's layout (compact, or
// pretty with OPTIONS_PRETTY_PRINT), for callers that hold their data in
// other forms than values. The text is what JSONWriter writes for the value
// the calls describe, provided that the members of each dictionary come in
// bytewise key order and no key repeats.
//
//   JSONStreamWriter writer(JSONWriter::OPTIONS_PRETTY_PRINT, &text);
//   writer.BeginDict();
//   writer.Key("a");
//   writer.Int(1);
//   writer.EndContainer();
//   bool ok = writer.Finish();
//
// Opening a container deeper than `max_depth`, or a non-finite double, fails
// the writer: later calls do nothing and Finish() empties the text and
// returns false.
class JSONStreamWriter {
 public:
  // Writes after whatever `*out` holds.
  JSONStreamWriter(int options,
                   std::string* out,
                   size_t max_depth = internal::kAbsoluteMaxDepth);
  JSONStreamWriter(const JSONStreamWriter&) = delete;
  JSONStreamWriter& operator=(const JSONStreamWriter&) = delete;
  ~JSONStreamWriter();

  void BeginDict();
  void BeginList();
  // Closes the innermost open dictionary or list.
  void EndContainer();
  // The key of the next member of the open dictionary.
  void Key(std::string_view key);

  void Null();
  void Bool(bool value);
  void Int(int64_t value);
  void Double(double value);
  void String(std::string_view value);
  // UTF-16 text, written as String(UTF16ToUTF8(value)) would write it.
  void String(std::u16string_view value);

  bool ok() const { return ok_; }
  // Ends the text (a pretty one with "\n"); false, with the text written
  // by this writer removed, when the writer failed.
  bool Finish();

 private:
  friend std::string internal::JsonDebugString(ValueView node);

  struct Frame {
    bool is_dict;
    bool first;
    size_t indent;
  };

  JSONStreamWriter(int options,
                   std::string* out,
                   size_t max_depth,
                   bool for_debug);

  // Writes what goes before a value and returns the indentation level of
  // the line it starts on.
  size_t BeginValue();
  void Indent(size_t level);

  const bool pretty_;
  const bool omit_double_type_;
  const bool for_debug_;
  const size_t max_depth_;
  bool ok_ = true;
  std::string* const out_;
  const size_t start_;
  std::vector<Frame> frames_;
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
