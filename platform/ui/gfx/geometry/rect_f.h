// A rectangle in floating-point coordinates. Negative sizes become 0.
#ifndef UI_GFX_GEOMETRY_RECT_F_H_
#define UI_GFX_GEOMETRY_RECT_F_H_

#include <ostream>

namespace gfx {

// Holds an origin and a size as floats and derives the far edges by addition. There are no
// setters, so the four-argument constructor is the one place that turns negative sides into 0; a
// change means assigning a whole new rectangle.
class RectF {
 public:
  constexpr RectF() = default;
  constexpr RectF(float width, float height) : RectF(0, 0, width, height) {}
  constexpr RectF(float x, float y, float width, float height)
      : x_(x),
        y_(y),
        width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  constexpr float width() const { return width_; }
  constexpr float height() const { return height_; }
  // The sum is rounded to a float, so at large coordinates a small width can vanish: 16777216 + 1
  // gives 16777216.
  constexpr float right() const { return x_ + width_; }
  constexpr float bottom() const { return y_ + height_; }
  // An exact comparison: a side of 0.001 is not empty.
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  friend constexpr bool operator==(const RectF&, const RectF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
  float width_ = 0;
  float height_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const RectF& rect) {
  return out << rect.x() << "," << rect.y() << " " << rect.width() << "x"
             << rect.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_F_H_
