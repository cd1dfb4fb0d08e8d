// Collects what is to be copied and writes it to the clipboard when it
// goes out of scope; nothing is written when nothing was collected.
#ifndef UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_
#define UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_

#include <optional>
#include <string>

#include "ui/base/clipboard/clipboard_buffer.h"

namespace ui {

class ScopedClipboardWriter {
 public:
  explicit ScopedClipboardWriter(ClipboardBuffer buffer);
  ScopedClipboardWriter(const ScopedClipboardWriter&) = delete;
  ScopedClipboardWriter& operator=(const ScopedClipboardWriter&) = delete;
  ~ScopedClipboardWriter();

  void WriteText(const std::u16string& text);

 private:
  const ClipboardBuffer buffer_;
  std::optional<std::u16string> text_;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_
