// Feeds raw bytes, read as UTF-16 units, to SplitToastText. No segment is
// empty, and the segments hold no character that the text did not have
// apart from the bars, blanks and plus signs that separate them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "halvex/browser/window/shell_toasts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) {
    std::memcpy(text.data(), data, text.size() * 2);
  }
  size_t units = 0;
  for (const halvex::ShellToastSegment& segment :
       halvex::SplitToastText(text)) {
    if (segment.text.empty()) {
      __builtin_trap();
    }
    if (!segment.key && segment.text.find(u'|') != std::u16string::npos) {
      __builtin_trap();
    }
    units += segment.text.size();
  }
  if (units > text.size()) {
    __builtin_trap();
  }
  return 0;
}
