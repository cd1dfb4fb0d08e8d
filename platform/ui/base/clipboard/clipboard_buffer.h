#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_

namespace ui {

// The system clipboards; the Mac has the copy-paste one only.
enum class ClipboardBuffer {
  kCopyPaste,
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
