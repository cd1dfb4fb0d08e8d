// Byte counts as the user reads them: "512 B", "1.5 KB", "230 MB".
#ifndef UI_BASE_TEXT_BYTES_FORMATTING_H_
#define UI_BASE_TEXT_BYTES_FORMATTING_H_

#include <cstdint>
#include <string>

namespace ui {

// Units of 1024; one decimal below 100 of a unit, none above. Negative
// counts read as 0 B.
std::u16string FormatBytes(int64_t bytes);

}  // namespace ui

#endif  // UI_BASE_TEXT_BYTES_FORMATTING_H_
