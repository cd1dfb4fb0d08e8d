// Feeds raw bytes to the window layout reader. Whatever it reads must be
// written and read back unchanged, and never carries a negative box side or
// an empty space id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "halvex/browser/window/shell_window_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const halvex::ShellWindowLayout layout =
      halvex::ParseShellWindowLayout(bytes);
  if (layout.box_width < 0 || layout.box_height < 0 ||
      layout.spaces.contains("")) {
    __builtin_trap();
  }
  const std::string text = halvex::SerializeShellWindowLayout(layout);
  if (text.empty() || halvex::ParseShellWindowLayout(text) != layout) {
    __builtin_trap();
  }
  return 0;
}
