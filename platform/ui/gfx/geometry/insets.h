// Space kept free inside the four edges of a rectangle.
#ifndef UI_GFX_GEOMETRY_INSETS_H_
#define UI_GFX_GEOMETRY_INSETS_H_

#include <ostream>

namespace gfx {

class Insets {
 public:
  constexpr Insets() = default;
  static constexpr Insets TLBR(int top, int left, int bottom, int right) {
    Insets insets;
    insets.top_ = top;
    insets.left_ = left;
    insets.bottom_ = bottom;
    insets.right_ = right;
    return insets;
  }
  // `vertical` above and below, `horizontal` left and right.
  static constexpr Insets VH(int vertical, int horizontal) {
    return TLBR(vertical, horizontal, vertical, horizontal);
  }

  constexpr int top() const { return top_; }
  constexpr int left() const { return left_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int right() const { return right_; }
  // The horizontal and vertical sums.
  constexpr int width() const { return left_ + right_; }
  constexpr int height() const { return top_ + bottom_; }

  constexpr bool operator==(const Insets&) const = default;

 private:
  int top_ = 0;
  int left_ = 0;
  int bottom_ = 0;
  int right_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Insets& insets) {
  return out << insets.top() << "," << insets.left() << "," << insets.bottom()
             << "," << insets.right();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_INSETS_H_
