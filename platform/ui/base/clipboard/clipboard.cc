#include "ui/base/clipboard/clipboard.h"

namespace ui {

// static
Clipboard* Clipboard::GetForCurrentThread() {
  static Clipboard* clipboard = new Clipboard();
  return clipboard;
}

Clipboard::Clipboard() = default;

void Clipboard::ReadText(ClipboardBuffer, std::u16string* result) const {
  *result = text_;
}

uint64_t Clipboard::GetSequenceNumber(ClipboardBuffer) const {
  return sequence_number_;
}

void Clipboard::Clear(ClipboardBuffer) {
  text_.clear();
  ++sequence_number_;
}

void Clipboard::WriteText(ClipboardBuffer, const std::u16string& text) {
  text_ = text;
  ++sequence_number_;
}

}  // namespace ui
