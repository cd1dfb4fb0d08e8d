// Numbers as people read them, with a locale's digit grouping.
#ifndef BASE_I18N_NUMBER_FORMATTING_H_
#define BASE_I18N_NUMBER_FORMATTING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// |number| with the digit grouping of |locale| ("12,345" in "en-US").
std::u16string FormatNumber(int64_t number, std::string_view locale);

}  // namespace base

#endif  // BASE_I18N_NUMBER_FORMATTING_H_
