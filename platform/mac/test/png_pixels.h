// PNG bytes read back into pixels with libpng, so tests can look at what an
// image shows.
#ifndef MAC_TEST_PNG_PIXELS_H_
#define MAC_TEST_PNG_PIXELS_H_

#include <cstdint>
#include <optional>
#include <vector>

namespace mac::test {

struct PngPixels {
  int width = 0;
  int height = 0;
  // RGBA, 8 bits per sample, not premultiplied, rows from the top.
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[(y * width + x) * 4]; }
};

// Nothing when the bytes are not a PNG.
std::optional<PngPixels> DecodePng(const std::vector<uint8_t>& png);

}  // namespace mac::test

#endif  // MAC_TEST_PNG_PIXELS_H_
