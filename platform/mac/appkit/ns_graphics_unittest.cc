#include "mac/appkit/ns_graphics.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace {

TEST(NSImageTest, SystemSymbolsByName) {
  NSImageSymbolConfiguration configuration;
  configuration.pointSize = 9;
  configuration.weight = NSFontWeightMedium;
  struct Case {
    std::string name;
    bool found;
  } cases[] = {
      {"house", true},          {"sun.max", true},
      {"flag", true},           {"person.2", true},
      {"cup.and.saucer", true}, {"sun", false},
      {"House", false},         {"", false},
      {"house ", false},        {"sunset", false},
      {"\xFF", false},          {std::string("house\0", 6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSImage image =
        NSImage::imageWithSystemSymbolName(c.name, configuration);
    ASSERT_EQ(!c.found, image.IsNull());
    EXPECT_EQ(c.found, mac::SystemSymbolGlyph(c.name) != nullptr);
    if (!c.found) {
      continue;
    }
    EXPECT_EQ(c.name, image.name());
    EXPECT_EQ((NSSize{9, 9}), image.size());
    EXPECT_EQ(configuration, image.symbolConfiguration());
    EXPECT_TRUE(image.isTemplate());
  }
  for (double size : {0.0, -3.0, std::nan("")}) {
    configuration.pointSize = size;
    EXPECT_TRUE(
        NSImage::imageWithSystemSymbolName("house", configuration).IsNull());
  }
  configuration.pointSize = 9;
  configuration.paletteColor = NSColor::systemRedColor();
  EXPECT_FALSE(
      NSImage::imageWithSystemSymbolName("house", configuration).isTemplate());
}

TEST(NSBezierPathTest, Lines) {
  NSBezierPath path;
  path.lineToPoint({4, 2});
  path.moveToPoint({10, 10});
  path.lineToPoint({12, 5});
  path.lineToPoint({8, 7});
  ASSERT_EQ(2u, path.shapes.size());
  EXPECT_EQ((std::vector<NSPoint>{{0, 0}, {4, 2}}), path.shapes[0].points);
  EXPECT_EQ((std::vector<NSPoint>{{10, 10}, {12, 5}, {8, 7}}),
            path.shapes[1].points);
  EXPECT_EQ(NSMakeRect(8, 5, 4, 5), path.shapes[1].rect);
  EXPECT_EQ(NSMakeRect(0, 0, 12, 10), path.bounds());
}

// Draws symbols in their colour and lines with their width.
class Drawn : public NSView {
 public:
  using NSView::NSView;
  void drawRect(NSRect dirty) override {
    NSImageSymbolConfiguration red;
    red.pointSize = 40;
    red.paletteColor = NSColor::colorWithSRGB(1, 0, 0, 1);
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    context->DrawImage(NSImage::imageWithSystemSymbolName("star", red),
                       NSMakeRect(10, 10, 40, 40));
    NSBezierPath line;
    line.moveToPoint({60, 30});
    line.lineToPoint({110, 30});
    line.lineWidth = 6;
    context->setStrokeColor(NSColor::colorWithSRGB(0, 0, 1, 1));
    line.stroke();
  }
};

TEST(NSGraphicsPictureTest, SymbolsAndLines) {
  mac::test::ResetAppKitForTesting();
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  mac::Strong<NSWindow> window = mac::Make<NSWindow>(NSMakeRect(0, 0, 120, 60));
  window->setBackgroundColor(NSColor::whiteColor());
  mac::Strong<Drawn> view = mac::Make<Drawn>(NSMakeRect(0, 0, 120, 60));
  window->contentView()->addSubview(view.get());
  window->orderFront(nullptr);
  const std::string path = dir.GetPath().Append("drawn.png").value();
  ASSERT_TRUE(mac::test::WriteWindowPng(window.get(), path));
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(surface));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) &
           0xFFFFFF;
  };
  int red = 0;
  for (int y = 10; y < 50; ++y) {
    for (int x = 10; x < 50; ++x) {
      red += pixel(x, y) == 0xFF0000;
    }
  }
  // The star's glyph in red; no grey placeholder box.
  EXPECT_GT(red, 100);
  EXPECT_LT(red, 40 * 40 - 100);
  // The line is 6 wide around y = 30 (from the bottom: row 30 from the top).
  EXPECT_EQ(0x0000FFu, pixel(85, 28));
  EXPECT_EQ(0x0000FFu, pixel(85, 32));
  EXPECT_EQ(0xFFFFFFu, pixel(85, 36));
  EXPECT_EQ(0xFFFFFFu, pixel(85, 24));
  cairo_surface_destroy(surface);
  mac::test::ResetAppKitForTesting();
}

}  // namespace
