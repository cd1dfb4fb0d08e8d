// The toolkit's handle of a top-level window (an NSWindow on the Mac). The
// handle is opaque to everything but the toolkit; null means no window.
#ifndef UI_GFX_NATIVE_WIDGET_TYPES_H_
#define UI_GFX_NATIVE_WIDGET_TYPES_H_

namespace gfx {

struct NativeWindowHandle;
using NativeWindow = NativeWindowHandle*;

}  // namespace gfx

#endif  // UI_GFX_NATIVE_WIDGET_TYPES_H_
