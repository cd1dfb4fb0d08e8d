/*
 * Keeps the display list in one process-wide object and finds the display that a rectangle lies on
 * by comparing overlap areas. The list always has at least one entry: it starts with a default
 * display, and both test methods keep it filled. The matching relies on this when it takes the
 * first display as its fallback.
 */
#include "ui/display/screen.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"

namespace display {

namespace {

// Both sides are tested because two negative ones, from rectangles apart in both directions, would
// multiply to a positive area.
int64_t OverlapArea(const gfx::Rect& a, const gfx::Rect& b) {
  const int64_t width =
      int64_t{std::min(a.right(), b.right())} - std::max(a.x(), b.x());
  const int64_t height =
      int64_t{std::min(a.bottom(), b.bottom())} - std::max(a.y(), b.y());
  return width > 0 && height > 0 ? width * height : 0;
}

std::vector<Display> DefaultDisplays() {
  return {Display(gfx::Rect(0, 0, 1440, 900), gfx::Rect(0, 25, 1440, 875))};
}

}  // namespace

Screen::Screen() : displays_(DefaultDisplays()) {}

// static
Screen* Screen::GetScreen() {
  static base::NoDestructor<Screen> screen;
  return screen.get();
}

const Display& Screen::GetDisplayMatching(const gfx::Rect& rect) const {
  const Display* best = &displays_.front();
  int64_t best_area = 0;
  for (const Display& display : displays_) {
    const int64_t area = OverlapArea(display.bounds(), rect);
    // Strictly greater, so on a tie the earlier display wins.
    if (area > best_area) {
      best = &display;
      best_area = area;
    }
  }
  return *best;
}

void Screen::SetDisplaysForTesting(std::vector<Display> displays) {
  CHECK(!displays.empty());
  displays_ = std::move(displays);
}

void Screen::ResetForTesting() {
  displays_ = DefaultDisplays();
}

}  // namespace display
