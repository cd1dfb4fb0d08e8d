/*
 * Checks how ScopedClipboardWriter and Clipboard work together: text is collected by the writer
 * and reaches the clipboard when the writer is destroyed. The sequence number shows how many
 * writes really happened.
 */
#include "ui/base/clipboard/clipboard.h"

#include <string>

#include "gtest/gtest.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"

namespace ui {
namespace {

class ClipboardTest : public testing::Test {
 protected:
  // The clipboard outlives a test unless dropped, and the expected sequence numbers count from a
  // new one.
  void TearDown() override { Clipboard::DestroyClipboardForCurrentThread(); }

  static std::u16string Read() {
    // A marker that would show up in the result if ReadText left its output alone.
    std::u16string text = u"unread";
    Clipboard::GetForCurrentThread()->ReadText(ClipboardBuffer::kCopyPaste,
                                               nullptr, &text);
    return text;
  }
  static uint64_t Sequence() {
    return Clipboard::GetForCurrentThread()->GetSequenceNumber(
        ClipboardBuffer::kCopyPaste);
  }
};

TEST_F(ClipboardTest, TheWriterCopiesWhenItGoes) {
  EXPECT_EQ(u"", Read());
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"first");
    // Replaces "first" inside the writer, so the two calls end as one clipboard write.
    writer.WriteText(u"https://a.test/ 网址");
    // Nothing is on the clipboard while the writer collects.
    EXPECT_EQ(u"", Read());
  }
  EXPECT_EQ(u"https://a.test/ 网址", Read());
  EXPECT_EQ(1u, Sequence());
}

TEST_F(ClipboardTest, AnEmptyWriterLeavesTheClipboardAlone) {
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"kept");
  }
  { ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste); }
  EXPECT_EQ(u"kept", Read());
  // Still 1: the writer that was given no text did not write at all.
  EXPECT_EQ(1u, Sequence());
  // An empty text is still a copy: it replaces what was there.
  {
    ScopedClipboardWriter writer(ClipboardBuffer::kCopyPaste);
    writer.WriteText(std::u16string());
  }
  EXPECT_EQ(u"", Read());
  // The second write is the empty text, told apart from no text by the counter.
  EXPECT_EQ(2u, Sequence());
}

}  // namespace
}  // namespace ui
