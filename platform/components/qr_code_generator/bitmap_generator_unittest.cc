/*
 * Checks GenerateImage by reading its pictures back with the zbar barcode reader. Decode pads a
 * picture with white, reduces it to grey and scans it, giving nullopt if no symbol is found. One
 * test sends three payloads through two opposite sets of styles; the other expects an error for an
 * oversized payload.
 */
#include "components/qr_code_generator/bitmap_generator.h"

#include <zbar.h>

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace qr_code_generator {
namespace {

// Reads the picture back with zbar, on a white border of `margin` pixels.
std::optional<std::string> Decode(const gfx::Image& image, int margin) {
  const int width = image.Width() + 2 * margin;
  const int height = image.Height() + 2 * margin;
  std::vector<uint8_t> gray(static_cast<size_t>(width) * height, 0xff);
  const std::vector<uint8_t>& rgba = image.rgba();
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // The generator paints only black and white, so the red byte alone serves as the grey level.
      gray[static_cast<size_t>(y + margin) * width + x + margin] =
          rgba[(static_cast<size_t>(y) * image.Width() + x) * 4];
    }
  }
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  // ZBAR_NONE addresses all symbologies at once, so this must come before QR codes are switched on
  // again.
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE,
                                      zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE,
                                      zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* frame = zbar::zbar_image_create();
  // Y800 is one grey byte per pixel, the layout of the buffer above.
  zbar::zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(frame, width, height);
  // With no cleanup handler zbar does not free the buffer; it has to stay alive until the frame is
  // destroyed.
  zbar::zbar_image_set_data(frame, gray.data(), gray.size(), nullptr);
  std::optional<std::string> text;
  if (zbar::zbar_scan_image(scanner, frame) > 0) {
    const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame);
    // The symbol's data belongs to the frame, so it is copied before the frame goes. The explicit
    // length keeps any zero bytes.
    text = std::string(zbar::zbar_symbol_get_data(symbol),
                       zbar::zbar_symbol_get_data_length(symbol));
  }
  zbar::zbar_image_destroy(frame);
  zbar::zbar_image_scanner_destroy(scanner);
  return text;
}

// The span only views the string, which must outlive it.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(QrCodeBitmapGeneratorTest, PicturesDecodeBackToTheirPayload) {
  const std::string payloads[] = {
      "FIDO:/0123456789012345678901234567890123456789",
      "https://example.com/?a=1",
      std::string(300, 'z'),
  };
  struct Style {
    ModuleStyle modules;
    LocatorStyle locators;
    CenterImage center;
    QuietZone quiet;
    int margin;
  } styles[] = {
      {ModuleStyle::kCircles, LocatorStyle::kRounded, CenterImage::kPasskey,
       QuietZone::kWillBeAddedByClient, 40},
      {ModuleStyle::kSquares, LocatorStyle::kSquare,
       CenterImage::kNoCenterImage, QuietZone::kIncluded, 0},
  };
  for (const std::string& payload : payloads) {
    for (const Style& style : styles) {
      SCOPED_TRACE(payload.substr(0, 20));
      auto image = GenerateImage(Bytes(payload), style.modules, style.locators,
                                 style.center, style.quiet);
      ASSERT_TRUE(image.has_value());
      EXPECT_EQ(image->Width(), image->Height());
      EXPECT_EQ(image->Width() % kModuleSizePixels, 0);
      EXPECT_EQ(Decode(*image, style.margin), payload);
    }
  }
}

TEST(QrCodeBitmapGeneratorTest, TooLongForAnyCode) {
  // Even the largest QR code at the lowest correction level holds just 2953 bytes.
  const std::string payload(8000, 'x');
  auto image = GenerateImage(Bytes(payload), ModuleStyle::kCircles,
                             LocatorStyle::kRounded, CenterImage::kPasskey,
                             QuietZone::kWillBeAddedByClient);
  ASSERT_FALSE(image.has_value());
  EXPECT_EQ(image.error(), Error::kInputTooLong);
}

}  // namespace
}  // namespace qr_code_generator
