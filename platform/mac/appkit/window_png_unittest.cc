/*
 * Writes a window with a label and a child panel to a PNG, then reads the file back to check its
 * signature and its size, and checks that an unwritable path is reported as false.
 */
#include "mac/test/window_png.h"

#include <fstream>
#include <iterator>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
  // Going through uint8_t first keeps bytes above 127 from being sign-extended. The bytes 0, 0, 3,
  // 32 give 3 * 256 + 32 = 800.
  return (uint32_t(uint8_t(bytes[at])) << 24) |
         (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

TEST(WindowPngTest, WritesTheWindowAndItsChildren) {
  mac::test::ResetAppKitForTesting();
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 800, 600));
  mac::Strong<NSTextField> label = NSTextField::labelWithString(u"允许 Allow");
  label->setFrame(NSMakeRect(20, 20, 200, 20));
  window->contentView()->addSubview(label.get());
  window->orderFront(nullptr);
  mac::Strong<NSPanel> child = mac::Make<NSPanel>(
      NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskBorderless);
  // The panel lies inside the window's frame, so it cannot enlarge the picture.
  window->addChildWindow(child.get(), NSWindowOrderingMode::kAbove);
  const std::string path = dir.GetPath().Append("window.png").value();
  ASSERT_TRUE(mac::test::WriteWindowPng(window.get(), path));
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ("\x89PNG", bytes.substr(0, 4));
  // A PNG's width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte
  // type.
  EXPECT_EQ(800u, BigEndian(bytes, 16));
  EXPECT_EQ(600u, BigEndian(bytes, 20));
  EXPECT_FALSE(
      mac::test::WriteWindowPng(window.get(), "/nonexistent/dir/x.png"));
  mac::test::ResetAppKitForTesting();
}

}  // namespace
