// The displays of the machine and their work areas (the part not taken by
// the menu bar and the Dock). Tests set the displays they need; by default
// there is one 1440 x 900 display whose work area starts below a 25-point
// menu bar.
#ifndef UI_DISPLAY_SCREEN_H_
#define UI_DISPLAY_SCREEN_H_

#include <vector>

#include "ui/gfx/geometry/rect.h"

namespace base {
template <typename T>
class NoDestructor;
}

namespace display {

class Display {
 public:
  Display(const gfx::Rect& bounds, const gfx::Rect& work_area)
      : bounds_(bounds), work_area_(work_area) {}
  const gfx::Rect& bounds() const { return bounds_; }
  const gfx::Rect& work_area() const { return work_area_; }

 private:
  gfx::Rect bounds_;
  gfx::Rect work_area_;
};

class Screen {
 public:
  static Screen* GetScreen();

  const std::vector<Display>& GetAllDisplays() const { return displays_; }
  // The display whose bounds overlap `rect` the most; the first display
  // when none overlaps.
  const Display& GetDisplayMatching(const gfx::Rect& rect) const;

  // Replaces the displays (at least one).
  void SetDisplaysForTesting(std::vector<Display> displays);
  void ResetForTesting();

 private:
  friend class base::NoDestructor<Screen>;
  Screen();
  std::vector<Display> displays_;
};

}  // namespace display

#endif  // UI_DISPLAY_SCREEN_H_
