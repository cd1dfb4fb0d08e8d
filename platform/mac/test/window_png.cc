#include "mac/test/window_png.h"

#include <cstdlib>

#include "mac/appkit/window_drawing.h"

namespace mac::test {

bool WriteWindowPng(NSWindow* window, const std::string& path) {
  return DrawWindowToPng(window, path);
}

bool MaybeWriteWindowPng(NSWindow* window, const std::string& name) {
  const char* dir = std::getenv("HALVEX_TEST_PNG_DIR");
  if (!dir || !*dir) {
    return true;
  }
  return WriteWindowPng(window, std::string(dir) + "/" + name + ".png");
}

}  // namespace mac::test
