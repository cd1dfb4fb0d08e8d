// A point in whole pixels.
#ifndef UI_GFX_GEOMETRY_POINT_H_
#define UI_GFX_GEOMETRY_POINT_H_

#include <ostream>

namespace gfx {

class Point {
 public:
  // The origin.
  constexpr Point() = default;
  constexpr Point(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  // Plain int sums: the caller must keep them in range, as signed overflow is undefined.
  void Offset(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }

  // Compares both coordinates; != follows from it in C++20.
  friend constexpr bool operator==(const Point&, const Point&) = default;

 private:
  int x_ = 0;
  int y_ = 0;
};

// Prints Point(3, 4) as "3,4".
inline std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << point.x() << "," << point.y();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_H_
