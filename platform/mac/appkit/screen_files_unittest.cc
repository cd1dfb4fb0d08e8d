#include "mac/appkit/screen_files.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace mac {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) |
         (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

class ScreenFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetAppKitForTesting();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ScreenFiles::SetDirectoryForTesting(dir_.GetPath());
  }
  void TearDown() override {
    ScreenFiles::SetDirectoryForTesting(base::FilePath());
    test::ResetAppKitForTesting();
  }

  base::FilePath FileOf(NSWindow* window) {
    return ScreenFiles::Get()->FileFor(window->windowNumber());
  }

  // The width and height of the PNG at `path`; {0, 0} when it is none.
  static std::pair<uint32_t, uint32_t> PngSize(const base::FilePath& path) {
    std::string bytes;
    if (!base::ReadFileToString(path, &bytes) || bytes.size() < 24 ||
        bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n") {
      return {0, 0};
    }
    return {BigEndian(bytes, 16), BigEndian(bytes, 20)};
  }

  // Whether the window's file was written since the last call.
  bool TakeWrite(NSWindow* window) {
    const bool written = base::PathExists(FileOf(window));
    base::DeleteFile(FileOf(window));
    return written;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir dir_;
};

TEST_F(ScreenFilesTest, RedrawsAreThrottledAndTheLastStateIsWritten) {
  Strong<NSWindow> window = Make<NSWindow>(NSMakeRect(0, 0, 640, 480));
  Strong<NSTextField> label = NSTextField::labelWithString(u"Hello");
  label->setFrame(NSMakeRect(20, 20, 200, 20));
  window->contentView()->addSubview(label.get());
  // Nothing is drawn before the window is shown.
  window->display();
  EXPECT_FALSE(base::PathExists(FileOf(window.get())));

  window->orderFront(nullptr);
  EXPECT_EQ(std::make_pair(640u, 480u), PngSize(FileOf(window.get())));
  ASSERT_TRUE(TakeWrite(window.get()));

  // Many redraws within the interval: none is written at once, the last
  // one (a new size) when the interval ends, and nothing after that.
  for (int i = 0; i < 50; ++i) {
    window->display();
    task_environment_.FastForwardBy(base::Milliseconds(2));
  }
  window->setFrame(NSMakeRect(0, 0, 800, 600), true);
  EXPECT_FALSE(base::PathExists(FileOf(window.get())));
  task_environment_.FastForwardBy(kScreenFileInterval);
  EXPECT_EQ(std::make_pair(800u, 600u), PngSize(FileOf(window.get())));
  ASSERT_TRUE(TakeWrite(window.get()));
  task_environment_.FastForwardBy(kScreenFileInterval * 4);
  EXPECT_FALSE(TakeWrite(window.get()));

  // A view that changes redraws its window once the current task is done;
  // past the interval that is written at once.
  label->setStringValue(u"Changed");
  EXPECT_FALSE(base::PathExists(FileOf(window.get())));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(TakeWrite(window.get()));

  // No temporary file is left beside the pictures.
  EXPECT_TRUE(base::IsDirectoryEmpty(dir_.GetPath()));
}

TEST_F(ScreenFilesTest, ChildWindowsAreDrawnIntoTheirParentsFile) {
  Strong<NSWindow> window = Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
  window->orderFront(nullptr);
  ASSERT_TRUE(TakeWrite(window.get()));
  Strong<NSPanel> child =
      Make<NSPanel>(NSMakeRect(10, 10, 100, 50), NSWindowStyleMaskBorderless);
  window->addChildWindow(child.get(), NSWindowOrderingMode::kAbove);
  child->orderFront(nullptr);
  task_environment_.FastForwardBy(kScreenFileInterval);
  EXPECT_EQ(std::make_pair(300u, 200u), PngSize(FileOf(window.get())));
  EXPECT_FALSE(base::PathExists(FileOf(child.get())));
  ASSERT_TRUE(TakeWrite(window.get()));

  // A window hidden before its trailing write gets none.
  window->display();
  EXPECT_FALSE(base::PathExists(FileOf(window.get())));
  window->orderOut(nullptr);
  task_environment_.FastForwardBy(kScreenFileInterval);
  EXPECT_FALSE(TakeWrite(window.get()));
}

TEST_F(ScreenFilesTest, AFolderThatCannotBeWrittenIsSkipped) {
  ScreenFiles::SetDirectoryForTesting(dir_.GetPath().Append("missing"));
  Strong<NSWindow> window = Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
  window->orderFront(nullptr);
  task_environment_.FastForwardBy(kScreenFileInterval);
  window->display();
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("missing")));
  EXPECT_TRUE(base::IsDirectoryEmpty(dir_.GetPath()));
}

}  // namespace
}  // namespace mac
