/*
 * Checks what the helpers return, with tables of cases for the accent colour and the symbol
 * pictures. The picture tests decode the PNG again with DecodePng and look at its pixels, using
 * FindInk to find where something was drawn. The accent tests change state of the whole
 * application, which their fixture puts back. The version test builds its expected text from
 * NSProcessInfo, so it is not tied to one release.
 */
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_application.h"
#include "mac/foundation/ns_process_info.h"
#include "mac/image_io/cg_image.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

TEST(ShellPageHelpersTest, PlatformName) {
  EXPECT_EQ("mac", GetPlatformName());
}

class AccentColorTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so a later test does not inherit this one's accent override
  // or dark appearance.
  ~AccentColorTest() override {
    NSColor::SetControlAccentColorForTesting(std::nullopt);
    NSApp->setAppearance(NSAppearance::Aqua());
  }
};

TEST_F(AccentColorTest, ConvertsToHex) {
  struct Case {
    const char* label;
    // Without a value the override is removed and the system accent applies, which differs between
    // light and dark.
    std::optional<NSColor> accent;
    bool dark;
    const char* hex;
  } cases[] = {
      {"system, light", std::nullopt, false, "#007aff"},
      {"system, dark", std::nullopt, true, "#0a84ff"},
      {"chosen", NSColor::colorWithSRGB(0.2, 0.4, 0.6, 1), false, "#336699"},
      // Halves round up; the alpha plays no part.
      {"half", NSColor::colorWithSRGB(0.5, 0, 1, 0.3), false, "#8000ff"},
      // Outside 0 to 1 each channel is clamped.
      {"clamped", NSColor::colorWithSRGB(1.7, -0.4, 1.0001, 1), false,
       "#ff00ff"},
      {"no sRGB form", NSColor(), false, "unset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NSColor::SetControlAccentColorForTesting(c.accent);
    NSApp->setAppearance(c.dark ? NSAppearance::DarkAqua()
                                : NSAppearance::Aqua());
    EXPECT_EQ(c.hex, GetAccentColorHex());
  }
}

TEST(ShellPageHelpersTest, OSVersionText) {
  const std::string text = GetOSVersionText();
  EXPECT_EQ(
      "macOS " + NSProcessInfo::processInfo()->operatingSystemVersionString(),
      text);
  EXPECT_TRUE(text.starts_with("macOS Version ")) << text;
}

// The box around the pixels that are not fully transparent; empty when
// there are none.
struct InkBox {
  // All four sides are inclusive: a single pixel at the origin gives right = left = 0, which is
  // not empty, and only right = -1 makes the default box so.
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
};

// The picture of PNG bytes, read back; null when they are not a PNG.
std::shared_ptr<const CGImage> DecodePng(const std::vector<uint8_t>& png) {
  std::unique_ptr<CGImageSource> source = CGImageSource::CreateWithData(
      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  return source ? source->CreateImageAtIndex(0) : nullptr;
}

InkBox FindInk(const CGImage& pixels) {
  // Starts inside out, so that the first inked pixel sets all four sides. With no ink, right stays
  // at -1 and the box reads as empty.
  InkBox box{pixels.width, pixels.height, -1, -1};
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // Four bytes a pixel with alpha last: in a picture 64 wide, x = 2, y = 1 has its alpha at
      // (64 + 2) * 4 + 3 = 267.
      if (pixels.rgba[(y * pixels.width + x) * 4 + 3] == 0) {
        continue;
      }
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(RenderSpaceSymbolPngTest, NamesAndSizes) {
  struct Case {
    // A std::string rather than a C string, so that the name with an embedded zero byte keeps all
    // six characters.
    std::string name;
    int size;
    bool drawn;
  } cases[] = {
      {"house", 16, true},
      {"house", 1, true},
      {"house", 64, true},
      {"house", 512, true},
      {"house", 0, false},
      {"house", -1, false},
      {"house", 513, false},
      {"sun", 64, true},
      {"sun.max", 64, true},
      {"chevron.left.forwardslash.chevron.right", 64, true},
      {"rocket", 64, false},
      {"", 64, false},
      {"House", 64, false},
      {"house.png", 64, false},
      {"../house", 64, false},
      {std::string("house\0", 6), 64, false},
      {"\xFF\xFE", 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.size));
    const std::optional<std::vector<uint8_t>> png =
        RenderSpaceSymbolPng(c.name, c.size);
    ASSERT_EQ(c.drawn, png.has_value());
    if (!png) {
      continue;
    }
    const std::shared_ptr<const CGImage> pixels = DecodePng(*png);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(c.size, pixels->width);
    EXPECT_EQ(c.size, pixels->height);
    // At size 1 the symbol gets a rectangle of only 0.8 pixels, so for tiny pictures the
    // dimensions alone are checked.
    if (c.size < 16) {
      continue;
    }
    // Black on transparency, inside the middle 80%.
    const InkBox ink = FindInk(*pixels);
    ASSERT_FALSE(ink.empty());
    // Rounded down, which leaves room for partly covered edge pixels: at 64 the symbol's box runs
    // from 6.4 to 57.6, and ink may lie in pixels 6 to 57.
    const int margin = c.size / 10;
    EXPECT_GE(ink.left, margin);
    EXPECT_GE(ink.top, margin);
    EXPECT_LT(ink.right, c.size - margin);
    EXPECT_LT(ink.bottom, c.size - margin);
    for (size_t i = 0; i < pixels->rgba.size(); i += 4) {
      if (pixels->rgba[i + 3] != 0) {
        ASSERT_EQ(0, pixels->rgba[i]);
        ASSERT_EQ(0, pixels->rgba[i + 1]);
        ASSERT_EQ(0, pixels->rgba[i + 2]);
      }
    }
  }
}

TEST(RenderSpaceSymbolPngTest, SunDrawsSunMax) {
  EXPECT_EQ(RenderSpaceSymbolPng("sun.max", 64),
            RenderSpaceSymbolPng("sun", 64));
  // Fails if every name gave the same picture, or none at all, which the comparison above would
  // let through.
  EXPECT_NE(RenderSpaceSymbolPng("moon", 64), RenderSpaceSymbolPng("sun", 64));
}

TEST(RenderSpaceSymbolPngTest, EverySpaceSymbolIsDrawnDistinctly) {
  // Each new picture is compared with all earlier ones, so two names that share a drawing are
  // caught.
  std::vector<std::vector<uint8_t>> seen;
  for (std::string_view name : kSpaceSymbolNames) {
    SCOPED_TRACE(name);
    const std::optional<std::vector<uint8_t>> png =
        RenderSpaceSymbolPng(std::string(name), 64);
    ASSERT_TRUE(png);
    EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), *png));
    seen.push_back(*png);
    EXPECT_TRUE(
        mac::test::MaybeWritePng(*png, "space-symbol-" + std::string(name)));
  }
}

}  // namespace
}  // namespace halvex
