// The clipboard of the UI thread. There is no system clipboard here: the
// clipboard keeps what was written in memory, for reading back, until the
// next write replaces it.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_H_

#include <cstdint>
#include <string>

#include "ui/base/clipboard/clipboard_buffer.h"

namespace ui {

class DataTransferEndpoint;

class Clipboard {
 public:
  // The UI thread's clipboard, made on first use.
  static Clipboard* GetForCurrentThread();
  // Drops the UI thread's clipboard and what it holds.
  static void DestroyClipboardForCurrentThread();

  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Grows by one with every write.
  uint64_t GetSequenceNumber(ClipboardBuffer buffer) const;
  // The plain text last written; empty when the last write had none.
  void ReadText(ClipboardBuffer buffer,
                const DataTransferEndpoint* data_dst,
                std::u16string* result) const;

 private:
  friend class ScopedClipboardWriter;

  Clipboard();
  ~Clipboard();

  void WriteText(std::u16string text);

  std::u16string text_;
  uint64_t sequence_number_ = 0;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_H_
