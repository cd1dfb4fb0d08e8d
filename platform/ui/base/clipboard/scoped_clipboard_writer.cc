/*
 * Holds one text at a time: a later WriteText replaces the earlier one, and the destructor writes
 * the last, even an empty one.
 */
#include "ui/base/clipboard/scoped_clipboard_writer.h"

#include <utility>

#include "ui/base/clipboard/clipboard.h"

namespace ui {

ScopedClipboardWriter::ScopedClipboardWriter(ClipboardBuffer buffer)
    : buffer_(buffer) {}

ScopedClipboardWriter::~ScopedClipboardWriter() {
  if (text_) {
    Clipboard::GetForCurrentThread()->WriteText(std::move(*text_));
  }
}

void ScopedClipboardWriter::WriteText(const std::u16string& text) {
  text_ = text;
}

}  // namespace ui
