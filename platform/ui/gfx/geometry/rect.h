// A rectangle in whole pixels: origin and size. Negative sizes become 0.
#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <algorithm>
#include <ostream>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/size.h"

namespace gfx {

// Keeps an integer rectangle as an origin plus a size and works out the far edges on demand.
// Constructors and size setters turn a negative side into 0, so the edge and overlap tests can
// count on sides of at least 0. The far edges are exclusive: x 10 with width 5 covers 10 to 14,
// and right() is 15.
class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : Rect(0, 0, width, height) {}
  constexpr Rect(int x, int y, int width, int height)
      : x_(x),
        y_(y),
        width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height) {}
  constexpr Rect(const Point& origin, const Size& size)
      : Rect(origin.x(), origin.y(), size.width(), size.height()) {}
  constexpr explicit Rect(const Size& size)
      : Rect(0, 0, size.width(), size.height()) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  constexpr int right() const { return x_ + width_; }
  constexpr int bottom() const { return y_ + height_; }
  constexpr Point origin() const { return Point(x_, y_); }
  constexpr Size size() const { return Size(width_, height_); }
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }
  void set_origin(const Point& origin) {
    x_ = origin.x();
    y_ = origin.y();
  }
  // Size has already turned negative sides into 0, so they are copied without a check.
  void set_size(const Size& size) {
    width_ = size.width();
    height_ = size.height();
  }
  void Offset(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }

  constexpr bool Contains(const Point& point) const {
    return point.x() >= x_ && point.x() < right() && point.y() >= y_ &&
           point.y() < bottom();
  }
  // Both rectangles non-empty and overlapping.
  constexpr bool Intersects(const Rect& other) const {
    // Strict comparisons keep rectangles that merely share an edge apart: for 0,0 10x10 and 10,0
    // 5x5, 10 < 10 fails. The edge tests alone would accept a zero-width rectangle inside the
    // other, hence the IsEmpty checks.
    return !IsEmpty() && !other.IsEmpty() && other.x_ < right() &&
           x_ < other.right() && other.y_ < bottom() && y_ < other.bottom();
  }
  // Moves (and, when too large, shrinks) the rectangle into `bounds`.
  void AdjustToFit(const Rect& bounds) {
    // Shrinking comes first so that the upper limit given to std::clamp is not below the lower
    // one, as it requires. With bounds 0,0 100x50, 90,10 30x80 becomes 30x50, then x is clamped to
    // 0..70 and y to 0..0, giving 70,0.
    width_ = std::min(width_, bounds.width_);
    height_ = std::min(height_, bounds.height_);
    x_ = std::clamp(x_, bounds.x_, bounds.right() - width_);
    y_ = std::clamp(y_, bounds.y_, bounds.bottom() - height_);
  }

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
