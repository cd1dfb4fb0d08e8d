/*
 * Hands out shared cursor objects and remembers which one is current. Each standard cursor is
 * created on its first request, and frame-resize cursors sit in a map keyed by edges and
 * directions, so comparing pointers is enough to tell cursors apart. Nothing here deletes a
 * cursor, which is why the current one can be held as a plain pointer. Setting a cursor only
 * records it.
 */
#include "mac/appkit/ns_cursor.h"

#include <map>
#include <utility>

#include "base/no_destructor.h"

namespace {

NSCursor* g_current = nullptr;

constexpr unsigned kAllEdges =
    NSCursorFrameResizePositionTop | NSCursorFrameResizePositionLeft |
    NSCursorFrameResizePositionBottom | NSCursorFrameResizePositionRight;

// Edges are appended in table order: position 12 (bottom and right) with directions 2 gives
// "frameResize:bottom-right:out".
std::string FrameResizeName(unsigned position, unsigned directions) {
  std::string name = "frameResize:";
  const std::pair<unsigned, const char*> edges[] = {
      {NSCursorFrameResizePositionTop, "top"},
      {NSCursorFrameResizePositionLeft, "left"},
      {NSCursorFrameResizePositionBottom, "bottom"},
      {NSCursorFrameResizePositionRight, "right"},
  };
  bool first = true;
  for (const auto& [edge, text] : edges) {
    if (position & edge) {
      name += first ? "" : "-";
      name += text;
      first = false;
    }
  }
  switch (directions & NSCursorFrameResizeDirectionsAll) {
    case NSCursorFrameResizeDirectionsInward:
      return name + ":in";
    case NSCursorFrameResizeDirectionsOutward:
      return name + ":out";
    default:
      return name + ":all";
  }
}

}  // namespace

NSCursor::NSCursor(std::string name) : name_(std::move(name)) {}

#define STANDARD_CURSOR(method, text)                   \
  NSCursor* NSCursor::method() {                        \
    static NSCursor* const cursor = new NSCursor(text); \
    return cursor;                                      \
  }

STANDARD_CURSOR(arrowCursor, "arrow")
STANDARD_CURSOR(pointingHandCursor, "pointingHand")
STANDARD_CURSOR(crosshairCursor, "crosshair")
STANDARD_CURSOR(IBeamCursor, "IBeam")
STANDARD_CURSOR(resizeLeftRightCursor, "resizeLeftRight")
STANDARD_CURSOR(resizeUpDownCursor, "resizeUpDown")

#undef STANDARD_CURSOR

// static
NSCursor* NSCursor::frameResizeCursorFromPosition(unsigned position,
                                                  unsigned directions) {
  // Unknown bits go before the lookup, so they cannot make a second key for the same edges; 1 << 7
  // alone becomes 0 and gives null.
  position &= kAllEdges;
  if (position == 0) {
    return nullptr;
  }
  if ((directions & NSCursorFrameResizeDirectionsAll) == 0) {
    // Turning 0 into 3 here makes the default share its map entry with an explicit request for
    // both directions.
    directions = NSCursorFrameResizeDirectionsAll;
  }
  static base::NoDestructor<std::map<std::pair<unsigned, unsigned>, NSCursor*>>
      cursors;
  // The lookup inserts a null entry for a new key, and assigning through the reference fills that
  // entry in place.
  NSCursor*& cursor = (*cursors)[{position, directions}];
  if (!cursor) {
    cursor = new NSCursor(FrameResizeName(position, directions));
  }
  return cursor;
}

// static
NSCursor* NSCursor::currentCursor() {
  return g_current ? g_current : arrowCursor();
}

void NSCursor::set() {
  g_current = this;
}

// static
void NSCursor::ResetForTesting() {
  g_current = nullptr;
}
