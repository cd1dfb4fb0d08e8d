// Standard Base64 (RFC 4648, with padding).
#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <optional>
#include <string>
#include <string_view>

namespace base {

std::string Base64Encode(std::string_view input);

// Strict: the length is a multiple of four, padding appears only at the
// end, no whitespace or other characters, and the unused bits of the last
// character are zero. Anything else gives no value.
std::optional<std::string> Base64Decode(std::string_view input);

}  // namespace base

#endif  // BASE_BASE64_H_
