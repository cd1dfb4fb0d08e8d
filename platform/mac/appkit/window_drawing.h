// Draws a window and its visible child windows, from their display lists,
// into a PNG with cairo and PangoCairo: the stand-in's picture of what a
// screen would show.
#ifndef MAC_APPKIT_WINDOW_DRAWING_H_
#define MAC_APPKIT_WINDOW_DRAWING_H_

#include <string>

class NSWindow;

namespace mac {

// Redisplays `window` and its visible child windows and writes them to
// `path`, the window's size; false when the file cannot be written.
bool DrawWindowToPng(NSWindow* window, const std::string& path);

}  // namespace mac

#endif  // MAC_APPKIT_WINDOW_DRAWING_H_
