// A point in floating-point coordinates.
#ifndef UI_GFX_GEOMETRY_POINT_F_H_
#define UI_GFX_GEOMETRY_POINT_F_H_

namespace gfx {

class PointF {
 public:
  constexpr PointF() = default;
  constexpr PointF(float x, float y) : x_(x), y_(y) {}
  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  // Exact, with no tolerance: points computed in different ways may differ by rounding, and a NaN
  // coordinate makes a point unequal to itself.
  friend constexpr bool operator==(const PointF&, const PointF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
};

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_F_H_
