// Percent-escaping of URL components.
#ifndef BASE_STRINGS_ESCAPE_H_
#define BASE_STRINGS_ESCAPE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Escapes |text| for use as the value of a query parameter: every byte
// except the ASCII letters, the digits and ! ' ( ) * - . _ ~ becomes "%XX"
// (upper-case hexadecimal, each byte of a multi-byte character on its own).
// A space becomes "+" when |use_plus| is true, "%20" otherwise.
std::string EscapeQueryParamValue(std::string_view text, bool use_plus);

// `text` safe inside HTML text and quoted attribute values: & < > " ' are
// written as character references.
std::string EscapeForHTML(std::string_view text);

class UnescapeRule {
 public:
  using Type = uint32_t;
  enum : Type {
    NONE = 0,
    NORMAL = 1 << 0,
    // Also turns '+' into a space (form encoding).
    REPLACE_PLUS_WITH_SPACE = 1 << 4,
  };
};

// Turns every "%XX" (two hexadecimal digits of either case) into the byte
// it encodes, whatever its value; everything else is copied, '+' included
// unless |rules| has REPLACE_PLUS_WITH_SPACE. The result may hold any bytes.
std::string UnescapeBinaryURLComponent(
    std::string_view escaped_text,
    UnescapeRule::Type rules = UnescapeRule::NORMAL);

}  // namespace base

#endif  // BASE_STRINGS_ESCAPE_H_
