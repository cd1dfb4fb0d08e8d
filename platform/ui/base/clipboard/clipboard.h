// The stand-in system clipboard: plain text kept in memory per buffer, as
// the product reads and writes it.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_H_

#include <cstdint>
#include <string>

#include "ui/base/clipboard/clipboard_buffer.h"

namespace ui {

class Clipboard {
 public:
  // The process's clipboard, made on first use.
  static Clipboard* GetForCurrentThread();

  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  void ReadText(ClipboardBuffer buffer, std::u16string* result) const;
  // Grows with every write, as the system's change count does.
  uint64_t GetSequenceNumber(ClipboardBuffer buffer) const;
  void Clear(ClipboardBuffer buffer);

 private:
  friend class ScopedClipboardWriter;
  Clipboard();

  void WriteText(ClipboardBuffer buffer, const std::u16string& text);

  std::u16string text_;
  uint64_t sequence_number_ = 0;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_H_
