/*
 * Saves test images as PNG files, either to a given path or to a folder named by an environment
 * variable. With no folder set, the optional variants report success, so false from them means
 * that a write was tried and failed.
 */
#include "mac/test/window_png.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "mac/appkit/window_drawing.h"

namespace mac::test {

namespace {

// "$HALVEX_TEST_PNG_DIR/<name>.png", or nothing when the variable is unset.
std::optional<std::string> PngPath(const std::string& name) {
  const char* dir = std::getenv("HALVEX_TEST_PNG_DIR");
  // A variable set to nothing counts as unset.
  if (!dir || !*dir) {
    return std::nullopt;
  }
  return std::string(dir) + "/" + name + ".png";
}

}  // namespace

bool WriteWindowPng(NSWindow* window, const std::string& path) {
  return DrawWindowToPng(window, path);
}

bool MaybeWriteWindowPng(NSWindow* window, const std::string& name) {
  const std::optional<std::string> path = PngPath(name);
  return !path || WriteWindowPng(window, *path);
}

bool MaybeWritePng(const std::vector<uint8_t>& png, const std::string& name) {
  const std::optional<std::string> path = PngPath(name);
  if (!path) {
    return true;
  }
  FILE* file = std::fopen(path->c_str(), "wb");
  if (!file) {
    return false;
  }
  const bool written =
      std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose stands first so that the file is closed even after a short write; its result also
  // covers bytes still buffered until then.
  return std::fclose(file) == 0 && written;
}

}  // namespace mac::test
