#include "ui/base/clipboard/clipboard.h"

#include <string>

#include "gtest/gtest.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"

namespace ui {
namespace {

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    Clipboard::GetForCurrentThread()->Clear(ClipboardBuffer::kCopyPaste);
    start_ = Sequence();
  }

  static std::u16string Read() {
    std::u16string text = u"unread";
    Clipboard::GetForCurrentThread()->ReadText(ClipboardBuffer::kCopyPaste,
                                               &text);
    return text;
  }
  static uint64_t Sequence() {
    return Clipboard::GetForCurrentThread()->GetSequenceNumber(
        ClipboardBuffer::kCopyPaste);
  }
  // Writes since the test began.
  uint64_t Writes() const { return Sequence() - start_; }

  uint64_t start_ = 0;
};

TEST_F(ClipboardTest, TheWriterCopiesWhenItGoes) {
  EXPECT_EQ(u"", Read());
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"first");
    writer.WriteText(u"https://a.test/ 网址");
    // Nothing is on the clipboard while the writer collects.
    EXPECT_EQ(u"", Read());
  }
  EXPECT_EQ(u"https://a.test/ 网址", Read());
  EXPECT_EQ(1u, Writes());
}

TEST_F(ClipboardTest, AnEmptyWriterLeavesTheClipboardAlone) {
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"kept");
  }
  { ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste); }
  EXPECT_EQ(u"kept", Read());
  EXPECT_EQ(1u, Writes());
  // An empty text is still a copy: it replaces what was there.
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(std::u16string());
  }
  EXPECT_EQ(u"", Read());
  EXPECT_EQ(2u, Writes());
  // Clearing counts as a change too.
  Clipboard::GetForCurrentThread()->Clear(ClipboardBuffer::kCopyPaste);
  EXPECT_EQ(3u, Writes());
}

}  // namespace
}  // namespace ui
