// Attach and style the decorative frame window of a main window.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_BRIDGE_H_

#include "ui/gfx/native_widget_types.h"

namespace halvex {

struct ShellWindowFrameStyle;

class ShellWindowFrameBridge {
 public:
  virtual ~ShellWindowFrameBridge() = default;

  virtual void Attach(gfx::NativeWindow window) = 0;
  // Stores the style and redraws what changed.
  virtual void SetFrame(const ShellWindowFrameStyle& style) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_BRIDGE_H_
