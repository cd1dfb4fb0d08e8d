// A rectangle in screen coordinates: origin and size in whole pixels.
#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <ostream>

namespace gfx {

class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : Rect(0, 0, width, height) {}
  constexpr Rect(int x, int y, int width, int height)
      : x_(x),
        y_(y),
        width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << rect.x() << "," << rect.y() << " " << rect.width() << "x"
             << rect.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_H_
