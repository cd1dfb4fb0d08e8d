/*
 * Tests the codec in both directions: a bitmap is encoded and decoded back, and progressive
 * pictures are decoded with scan counts on either side of the limit. JPEGCodec::Encode() offers no
 * choice of scans, so the helpers build those pictures with libjpeg directly, one making the scan
 * script and the other compressing a gradient with it.
 */
#include "ui/gfx/codec/jpeg_codec.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace gfx {
namespace {

// A three-component progressive scan script: the DC of all components in
// one scan, then each component's AC coefficients in `bands` scans (single
// coefficients, the last band taking the rest); 1 + 3 x `bands` scans.
std::vector<jpeg_scan_info> ScanScript(int bands) {
  // The entry starts zeroed, and a spectral range of 0 to 0 selects the DC coefficient alone.
  std::vector<jpeg_scan_info> script(1);
  script[0].comps_in_scan = 3;
  for (int c = 0; c < 3; ++c) {
    script[0].component_index[c] = c;
  }
  for (int c = 0; c < 3; ++c) {
    for (int band = 1; band <= bands; ++band) {
      jpeg_scan_info scan = {};
      // A progressive scan of AC coefficients may hold only one component, hence the separate
      // scans for each.
      scan.comps_in_scan = 1;
      scan.component_index[0] = c;
      scan.Ss = band;
      // With 33 bands, bands 1 to 32 take one coefficient each and band 33 takes 33 to 63. `bands`
      // must therefore lie between 1 and 63.
      scan.Se = band == bands ? DCTSIZE2 - 1 : band;
      script.push_back(scan);
    }
  }
  return script;
}

// A `width` by `height` progressive JPEG of a colour gradient, with the
// library's usual scans or those of `script`.
std::vector<uint8_t> ProgressiveJpeg(
    int width,
    int height,
    const std::vector<jpeg_scan_info>& script = {}) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // With a null buffer the library allocates one with malloc() and replaces it as it grows; the
  // caller frees it.
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs the input colour space set above, and clears any scan script, so the scans are chosen
  // after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  if (script.empty()) {
    jpeg_simple_progression(&cinfo);
  } else {
    // The library keeps only the pointer, so `script` must outlive the compression.
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(width * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      // Scales the column to a byte: in a width of 96, x = 95 gives 95 * 255 / 96 = 252.
      row[x * 3] = static_cast<JSAMPLE>(x * 255 / width);
      row[x * 3 + 1] = static_cast<JSAMPLE>(cinfo.next_scanline * 255 / height);
      row[x * 3 + 2] = 0x80;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The buffer and its size are final only once compression has finished.
  std::vector<uint8_t> jpeg(out, out + out_size);
  free(out);
  return jpeg;
}

TEST(JPEGCodecTest, RoundTripKeepsSizeAndColours) {
  SkBitmap source;
  ASSERT_TRUE(source.tryAllocN32Pixels(64, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      *source.getAddr32(x, y) = x < 32 ? 0xFF3070B0 : 0xFFD0A040;
    }
  }
  const std::optional<std::vector<uint8_t>> jpeg =
      JPEGCodec::Encode(source, 95);
  ASSERT_TRUE(jpeg);
  std::string error;
  const SkBitmap decoded =
      JPEGCodec::Decode(jpeg->data(), jpeg->size(), &error);
  ASSERT_FALSE(decoded.drawsNothing()) << error;
  EXPECT_EQ(decoded.width(), 64);
  EXPECT_EQ(decoded.height(), 32);
  // One point well inside each half, away from x = 32, where the two colours meet and could blend.
  for (const auto& [x, colour] :
       {std::pair{4, 0xFF3070B0u}, std::pair{60, 0xFFD0A040u}}) {
    const uint32_t pixel = decoded.getColor(x, 16);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    // Blue, green and red may each be off by up to 8, since JPEG is lossy even at quality 95;
    // alpha was checked exactly above.
    for (int shift : {0, 8, 16}) {
      EXPECT_LE(std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                         static_cast<int>((colour >> shift) & 0xFF)),
                8)
          << x;
    }
  }
  EXPECT_FALSE(JPEGCodec::Encode(SkBitmap(), 90));
}

// Straddles the default limit: 33 bands give 1 + 3 x 33 = 100 scans, the most accepted, and 34
// give 103. With 63 bands each AC coefficient has its own scan, which makes 190.
TEST(JPEGCodecTest, ProgressivePicturesDecodeUpToAHundredScans) {
  const struct {
    const char* name;
    std::vector<uint8_t> jpeg;
    bool decodes;
  } cases[] = {
      {"usual progression", ProgressiveJpeg(96, 64), true},
      {"100 scans", ProgressiveJpeg(96, 64, ScanScript(33)), true},
      {"103 scans", ProgressiveJpeg(96, 64, ScanScript(34)), false},
      {"190 scans", ProgressiveJpeg(96, 64, ScanScript(63)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const SkBitmap decoded =
        JPEGCodec::Decode(c.jpeg.data(), c.jpeg.size(), &error);
    if (c.decodes) {
      // Stops the test here on failure, before pixels of an empty bitmap are read.
      ASSERT_FALSE(decoded.drawsNothing()) << error;
      EXPECT_EQ(decoded.width(), 96);
      EXPECT_EQ(decoded.height(), 64);
      // Blue is constant across the gradient.
      EXPECT_NEAR(static_cast<int>(decoded.getColor(48, 32) & 0xFF), 0x80, 8);
    } else {
      EXPECT_TRUE(decoded.drawsNothing());
      EXPECT_EQ(error, "too many scans: more than 100");
    }
  }
}

}  // namespace
}  // namespace gfx
