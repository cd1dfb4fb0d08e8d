// A raster picture: width by height 32-bit pixels, premultiplied, in the
// native 32-bit order (0xAARRGGBB as a uint32_t, B, G, R, A in memory on this
// little-endian machine). Copies share the pixels; a subset shares them with
// its source.
#ifndef THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_
#define THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SkIRect {
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fRight = 0;
  int32_t fBottom = 0;

  static constexpr SkIRect MakeXYWH(int32_t x,
                                    int32_t y,
                                    int32_t w,
                                    int32_t h) {
    return SkIRect{x, y, x + w, y + h};
  }
  static constexpr SkIRect MakeWH(int32_t w, int32_t h) {
    return SkIRect{0, 0, w, h};
  }
  int32_t width() const { return fRight - fLeft; }
  int32_t height() const { return fBottom - fTop; }
  bool isEmpty() const { return fRight <= fLeft || fBottom <= fTop; }

  friend bool operator==(const SkIRect&, const SkIRect&) = default;
};

class SkBitmap {
 public:
  // The largest picture allocated, in bytes.
  static constexpr size_t kMaxByteSize = size_t{1} << 30;

  SkBitmap();
  SkBitmap(const SkBitmap&);
  SkBitmap& operator=(const SkBitmap&);
  SkBitmap(SkBitmap&&) noexcept;
  SkBitmap& operator=(SkBitmap&&) noexcept;
  ~SkBitmap();

  // New transparent pixels; false (and empty) when a side is not positive
  // or the picture would be larger than kMaxByteSize.
  bool tryAllocN32Pixels(int width, int height);
  void reset();

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool drawsNothing() const { return empty() || !getPixels(); }
  size_t rowBytes() const { return row_pixels_ * sizeof(uint32_t); }
  size_t computeByteSize() const { return rowBytes() * height_; }
  void* getPixels() const;
  uint32_t* getAddr32(int x, int y) const;
  // The pixel at (x, y) as 0xAARRGGBB.
  uint32_t getColor(int x, int y) const { return *getAddr32(x, y); }
  void eraseColor(uint32_t argb);

  // `subset` of this picture, sharing its pixels; false when the subset
  // does not intersect it (the part inside is taken otherwise).
  bool extractSubset(SkBitmap* dst, const SkIRect& subset) const;

 private:
  std::shared_ptr<std::vector<uint32_t>> pixels_;
  size_t offset_ = 0;
  size_t row_pixels_ = 0;
  int width_ = 0;
  int height_ = 0;
};

#endif  // THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_
