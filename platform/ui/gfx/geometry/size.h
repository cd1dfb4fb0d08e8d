// A size in whole pixels; negative sides become 0.
#ifndef UI_GFX_GEOMETRY_SIZE_H_
#define UI_GFX_GEOMETRY_SIZE_H_

#include <ostream>

namespace gfx {

// Holds a width and a height, with the constructor and both setters turning negative values into
// 0, so code that takes a Size can copy its sides unchecked.
class Size {
 public:
  constexpr Size() = default;
  constexpr Size(int width, int height)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }
  // One zero side is enough: 0x5 is empty. Equality still compares both sides, so 0x5 and 0x0
  // differ.
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  friend constexpr bool operator==(const Size&, const Size&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Size& size) {
  return out << size.width() << "x" << size.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_SIZE_H_
