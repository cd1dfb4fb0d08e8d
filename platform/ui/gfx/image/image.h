// An immutable picture shared between copies. Copies are cheap: they point at
// the same pixels. A default-constructed image is empty.
#ifndef UI_GFX_IMAGE_IMAGE_H_
#define UI_GFX_IMAGE_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gfx {

class Image {
 public:
  Image() = default;
  Image(const Image&) = default;
  Image& operator=(const Image&) = default;
  Image(Image&&) = default;
  Image& operator=(Image&&) = default;
  ~Image() = default;

  // An image of `width` by `height` pixels, 4 bytes (RGBA) each. Returns an
  // empty image when a side is not positive or the pixel count does not
  // match.
  static Image CreateFromRGBA(int width,
                              int height,
                              std::vector<uint8_t> rgba) {
    Image image;
    if (width <= 0 || height <= 0 ||
        rgba.size() !=
            static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
      return image;
    }
    image.rep_ =
        std::make_shared<const Rep>(Rep{width, height, std::move(rgba)});
    return image;
  }

  bool IsEmpty() const { return !rep_; }
  int Width() const { return rep_ ? rep_->width : 0; }
  int Height() const { return rep_ ? rep_->height : 0; }
  // Empty for an empty image.
  const std::vector<uint8_t>& rgba() const {
    static const std::vector<uint8_t> kNone;
    return rep_ ? rep_->rgba : kNone;
  }

  // True when both copies share the same pixels (or both are empty).
  bool SharesRepresentationWith(const Image& other) const {
    return rep_ == other.rep_;
  }

 private:
  struct Rep {
    int width;
    int height;
    std::vector<uint8_t> rgba;
  };
  std::shared_ptr<const Rep> rep_;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_H_
