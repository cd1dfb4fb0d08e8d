// Draws a window and its visible child windows, from their display lists,
// into a PNG with cairo and PangoCairo: the stand-in's picture of what a
// screen would show.
#ifndef MAC_APPKIT_WINDOW_DRAWING_H_
#define MAC_APPKIT_WINDOW_DRAWING_H_

#include <string>

#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_graphics.h"

class NSWindow;
typedef struct _cairo cairo_t;

namespace mac {

// Redisplays `window` and its visible child windows and writes them to
// `path`, the window's size; false when the file cannot be written.
bool DrawWindowToPng(NSWindow* window, const std::string& path);

// The glyph of the system symbol `name` at `weight`, centred in `r` (the
// surface's coordinates, origin top left) in `color` at `alpha`.
void DrawSymbolGlyph(cairo_t* cr,
                     const std::string& name,
                     NSFontWeight weight,
                     const NSRect& r,
                     const SRGBA& color,
                     double alpha);

}  // namespace mac

#endif  // MAC_APPKIT_WINDOW_DRAWING_H_
