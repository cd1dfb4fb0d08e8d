// Writes a window and its child windows into a PNG (mac/appkit/
// window_drawing.h), so a reader can look at what the tests built.
#ifndef MAC_TEST_WINDOW_PNG_H_
#define MAC_TEST_WINDOW_PNG_H_

#include <cstdint>
#include <string>
#include <vector>

class NSWindow;

namespace mac::test {

// Writes `window` (redisplayed) and its visible child windows to `path`;
// false when the file cannot be written.
bool WriteWindowPng(NSWindow* window, const std::string& path);

// Writes to "$HALVEX_TEST_PNG_DIR/<name>.png" when that variable is set;
// does nothing (and returns true) otherwise.
bool MaybeWriteWindowPng(NSWindow* window, const std::string& name);

// Writes the PNG bytes `png` to the same place under the same condition.
bool MaybeWritePng(const std::vector<uint8_t>& png, const std::string& name);

}  // namespace mac::test

#endif  // MAC_TEST_WINDOW_PNG_H_
