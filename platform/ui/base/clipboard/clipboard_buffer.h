// The system clipboards a copy can go to.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_

namespace ui {

enum class ClipboardBuffer {
  kCopyPaste,
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
