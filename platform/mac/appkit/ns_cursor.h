// The mouse pointer's shapes: the system's standard cursors, the
// frame-resize cursors of macOS 15 and later, the current cursor, and the
// cursor rectangles views declare in their window.
#ifndef MAC_APPKIT_NS_CURSOR_H_
#define MAC_APPKIT_NS_CURSOR_H_

#include <string>

#include "mac/foundation/ns_object.h"

// The edges and corners a frame-resize cursor stands for.
enum NSCursorFrameResizePosition : unsigned {
  NSCursorFrameResizePositionTop = 1 << 0,
  NSCursorFrameResizePositionLeft = 1 << 1,
  NSCursorFrameResizePositionBottom = 1 << 2,
  NSCursorFrameResizePositionRight = 1 << 3,
  NSCursorFrameResizePositionTopLeft =
      NSCursorFrameResizePositionTop | NSCursorFrameResizePositionLeft,
  NSCursorFrameResizePositionTopRight =
      NSCursorFrameResizePositionTop | NSCursorFrameResizePositionRight,
  NSCursorFrameResizePositionBottomLeft =
      NSCursorFrameResizePositionBottom | NSCursorFrameResizePositionLeft,
  NSCursorFrameResizePositionBottomRight =
      NSCursorFrameResizePositionBottom | NSCursorFrameResizePositionRight,
};

// Which ways a frame-resize cursor's arrows point.
enum NSCursorFrameResizeDirections : unsigned {
  NSCursorFrameResizeDirectionsInward = 1 << 0,
  NSCursorFrameResizeDirectionsOutward = 1 << 1,
  NSCursorFrameResizeDirectionsAll = NSCursorFrameResizeDirectionsInward |
                                     NSCursorFrameResizeDirectionsOutward,
};

class NSCursor : public NSObject {
 public:
  // The shared standard cursors; each call gives the same object.
  static NSCursor* arrowCursor();
  static NSCursor* pointingHandCursor();
  static NSCursor* crosshairCursor();
  static NSCursor* IBeamCursor();
  static NSCursor* resizeLeftRightCursor();
  static NSCursor* resizeUpDownCursor();
  // The cursor for resizing a window at `position` (macOS 15 and later);
  // the same object for the same position and directions. Null for a
  // position without an edge.
  static NSCursor* frameResizeCursorFromPosition(
      unsigned position,
      unsigned directions = NSCursorFrameResizeDirectionsAll);

  // The cursor shown now; the arrow at first.
  static NSCursor* currentCursor();
  // Makes this the current cursor.
  void set();

  // "arrow", "pointingHand", "crosshair", "IBeam", "resizeLeftRight",
  // "resizeUpDown", or "frameResize:<edges>:<directions>" with the edges
  // among "top", "left", "bottom", "right" joined by "-" and the directions
  // "in", "out" or "all".
  const std::string& name() const { return name_; }

  // Back to the arrow as the current cursor.
  static void ResetForTesting();

 private:
  explicit NSCursor(std::string name);

  const std::string name_;
};

#endif  // MAC_APPKIT_NS_CURSOR_H_
