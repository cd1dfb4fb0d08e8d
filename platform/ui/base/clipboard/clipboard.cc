/*
 * Holds one in-memory text and a counter in a single lazily made object. Nothing here locks, so
 * all calls must come from one thread.
 */
#include "ui/base/clipboard/clipboard.h"

#include <utility>

namespace ui {
namespace {

Clipboard* g_clipboard = nullptr;

}  // namespace

// static
Clipboard* Clipboard::GetForCurrentThread() {
  if (!g_clipboard) {
    g_clipboard = new Clipboard();
  }
  return g_clipboard;
}

// static
void Clipboard::DestroyClipboardForCurrentThread() {
  // Pointers handed out earlier dangle after this; the next GetForCurrentThread() starts afresh
  // with no text and sequence number 0.
  delete g_clipboard;
  g_clipboard = nullptr;
}

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

uint64_t Clipboard::GetSequenceNumber(ClipboardBuffer) const {
  return sequence_number_;
}

void Clipboard::ReadText(ClipboardBuffer,
                         const DataTransferEndpoint*,
                         std::u16string* result) const {
  *result = text_;
}

void Clipboard::WriteText(std::u16string text) {
  text_ = std::move(text);
  // Counts every write, even one of an empty or identical text.
  ++sequence_number_;
}

}  // namespace ui
