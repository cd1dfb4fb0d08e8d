/*
 * Checks the drawing types at three levels: on values alone (symbol images, paths, text), through
 * the display list that draws are recorded into, and through single pixels of a window written out
 * as a PNG. The view classes here make known draws in drawRect, and the tests then look up a
 * view's group by class name and read its items in drawing order, or sample the picture where a
 * colour must be. A display list shows what was last displayed, so a change to a view or window is
 * followed by display() before the list is read. Tests that make windows begin with
 * ResetAppKitForTesting, so that windows of an earlier test cannot affect them.
 */
#include "mac/appkit/ns_graphics.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace {

// A PNG's pixels, read back as 0xRRGGBB.
class Png {
 public:
  // Cairo hands back a surface even when the file cannot be read and puts the failure in its
  // status, so ok() has to be checked before pixel() is called.
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  bool ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }
  // Rows are `stride` bytes apart, which may be more than the width times 4. Each pixel is one
  // native-endian 32-bit word with alpha in the top byte, and the mask drops it. Row 0 is the top
  // of the picture, the reverse of a window's bottom-left origin. Nothing checks the range, so `x`
  // and `y` must lie within the picture.
  uint32_t pixel(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) &
           0xFFFFFF;
  }

 private:
  cairo_surface_t* surface_;
};

// Names match exactly and in full: "sun" is not found although "sun.max" is, and a capital letter,
// a trailing space or a trailing NUL makes a name unknown. The NUL case passes an explicit length
// of 6, since a plain literal would end before it and turn into "house".
TEST(NSImageTest, SystemSymbolsByName) {
  NSImageSymbolConfiguration configuration;
  configuration.pointSize = 9;
  configuration.weight = NSFontWeightMedium;
  struct Case {
    std::string name;
    bool found;
  } cases[] = {
      {"house", true},
      {"sun.max", true},
      {"flag", true},
      {"person.2", true},
      {"cup.and.saucer", true},
      {"sun", false},
      {"House", false},
      {"", false},
      {"house ", false},
      {"sunset", false},
      {"\xFF", false},
      {std::string("house\0", 6), false},
      {"arrow.down.to.line", true},
      {"bell", true},
      {"exclamationmark.triangle", true},
      {"chevron.up", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSImage image =
        NSImage::imageWithSystemSymbolName(c.name, configuration);
    // The image and the glyph lookup have to agree on which names exist; a name known to one alone
    // would give an image with nothing to draw, or a glyph that cannot be reached.
    ASSERT_EQ(!c.found, image.IsNull());
    EXPECT_EQ(c.found, mac::SystemSymbolGlyph(c.name) != nullptr);
    if (!c.found) {
      continue;
    }
    EXPECT_EQ(c.name, image.name());
    EXPECT_EQ((NSSize{9, 9}), image.size());
    // The right side is an optional, so an image that kept no configuration also fails here.
    EXPECT_EQ(configuration, image.symbolConfiguration());
    EXPECT_TRUE(image.isTemplate());
  }
  // "house" was found above, so a null image here comes from the size alone: zero, negative and
  // NaN are all refused.
  for (double size : {0.0, -3.0, std::nan("")}) {
    configuration.pointSize = size;
    EXPECT_TRUE(
        NSImage::imageWithSystemSymbolName("house", configuration).IsNull());
  }
  // The loop left NaN here. Without a usable size the image would be null, and a null image's
  // template flag starts out false, so the check below would pass without testing the palette
  // colour.
  configuration.pointSize = 9;
  configuration.paletteColor = NSColor::systemRedColor();
  EXPECT_FALSE(
      NSImage::imageWithSystemSymbolName("house", configuration).isTemplate());
}

// A line begun without moveToPoint starts at the origin, and each moveToPoint starts a new shape
// instead of extending the last one.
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
  // The points (10, 10), (12, 5) and (8, 7) span x 8 to 12 and y 5 to 10, hence a 4 x 5 rect at
  // (8, 5). The path's bounds join this with the first line's, which reaches back to (0, 0).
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
    // The palette colour makes this symbol no template, so it is drawn in red without a tint being
    // passed.
    context->DrawImage(NSImage::imageWithSystemSymbolName("star", red),
                       NSMakeRect(10, 10, 40, 40));
    NSBezierPath line;
    line.moveToPoint({60, 30});
    line.lineToPoint({110, 30});
    line.lineWidth = 6;
    // The path carries its width but no colour; stroke() takes the colour from the context, so it
    // is set first.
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
  const Png png(path);
  ASSERT_TRUE(png.ok());
  auto pixel = [&png](int x, int y) { return png.pixel(x, y); };
  int red = 0;
  // The symbol's rect spans y 10 to 50 in a view 60 high, so it covers rows 10 to 49 whether
  // counted from the top or the bottom.
  for (int y = 10; y < 50; ++y) {
    for (int x = 10; x < 50; ++x) {
      // Only pure red counts; pixels at the glyph's edges that are blended with the white
      // background are left out.
      red += pixel(x, y) == 0xFF0000;
    }
  }
  // The star's glyph in red; no grey placeholder box.
  EXPECT_GT(red, 100);
  // A solid 40 x 40 box would count 1600 and exceed this bound of 1500, while the check above
  // fails if hardly anything was drawn.
  EXPECT_LT(red, 40 * 40 - 100);
  // The line is 6 wide around y = 30 (from the bottom: row 30 from the top).
  EXPECT_EQ(0x0000FFu, pixel(85, 28));
  // A width of 6 covers y 27 to 33, so rows 28 and 32 lie inside the line and 24 and 36 outside. A
  // line of the default width 1 would leave 28 and 32 white.
  EXPECT_EQ(0x0000FFu, pixel(85, 32));
  EXPECT_EQ(0xFFFFFFu, pixel(85, 36));
  EXPECT_EQ(0xFFFFFFu, pixel(85, 24));
  mac::test::ResetAppKitForTesting();
}

TEST(NSBezierPathTest, ArcsAndCurves) {
  struct Case {
    const char* name;
    double start, end;
    bool clockwise;
    NSRect bounds;
  } cases[] = {
      // Counter-clockwise from 0 to 90 degrees: the upper right quarter.
      {"quarter", 0, 90, false, NSMakeRect(10, 10, 10, 10)},
      // Clockwise from 0 to 90 goes the long way round.
      {"three quarters", 0, 90, true, NSMakeRect(0, 0, 20, 20)},
      {"half clockwise", 90, -90, true, NSMakeRect(10, 0, 10, 20)},
      {"full", 0, 360, false, NSMakeRect(0, 0, 20, 20)},
  };
  // The half circle runs clockwise from the top at 90 degrees through 0 to the bottom at -90, so
  // it covers only the right half: x 10 to 20, y 0 to 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSBezierPath path;
    path.appendBezierPathWithArcWithCenter({10, 10}, 10, c.start, c.end,
                                           c.clockwise);
    // An arc is kept as points, so its bounds reach the circle's extremes only if points fall on
    // the multiples of 90 degrees it passes. Steps that skipped them would leave the bounds short
    // by more than the tolerance.
    const NSRect b = path.bounds();
    EXPECT_NEAR(NSMinX(c.bounds), NSMinX(b), 1e-9);
    EXPECT_NEAR(NSMinY(c.bounds), NSMinY(b), 1e-9);
    EXPECT_NEAR(NSMaxX(c.bounds), NSMaxX(b), 1e-9);
    EXPECT_NEAR(NSMaxY(c.bounds), NSMaxY(b), 1e-9);
  }
  // A NaN radius adds no shape at all, which keeps NaN out of the path's bounds.
  NSBezierPath bad;
  bad.appendBezierPathWithArcWithCenter({0, 0}, std::nan(""), 0, 90, false);
  EXPECT_TRUE(bad.shapes.empty());

  NSBezierPath curve;
  curve.moveToPoint({0, 0});
  curve.curveToPoint({10, 0}, {0, 10}, {10, 10});
  curve.closePath();
  ASSERT_EQ(1u, curve.shapes.size());
  EXPECT_TRUE(curve.shapes[0].closed);
  // closePath only marks the shape closed. The first point is not added again, so the curve's end
  // is still the last point.
  EXPECT_EQ((NSPoint{10, 0}), curve.shapes[0].points.back());
  // The curve bulges to 3/4 of its control points' height.
  EXPECT_NEAR(7.5, NSMaxY(curve.bounds()), 1e-9);
}

// Draws a handler image, a tinted template, runs and a shadowed fill.
class Recorded : public NSView {
 public:
  using NSView::NSView;
  // Not owned. It must be set before the view draws, because the image's handler counts through it
  // without a null check.
  int* handler_runs = nullptr;
  // The order of the draws matters: the test reads them by index as image, tinted image, text
  // runs, shadowed fill and plain fill.
  void drawRect(NSRect dirty) override {
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    // The counter is passed to the handler as a bound argument, since base::BindRepeating does not
    // take lambdas with captures.
    int* runs = handler_runs;
    const NSImage drawn = NSImage::imageWithSize(
        {16, 16}, true,
        base::BindRepeating(
            [](int* runs, NSRect rect) {
              ++*runs;
              NSColor::blackColor().set();
              NSBezierPath::bezierPathWithRoundedRect(rect, 4, 4).fill();
              return true;
            },
            runs));
    // The copy shares the handler but has a template flag of its own, so `drawn` stays an ordinary
    // image. Drawing both runs the one handler twice.
    NSImage tinted = drawn;
    tinted.setTemplate(true);
    context->DrawImage(drawn, NSMakeRect(0, 0, 16, 16));
    context->DrawTintedImage(tinted, NSMakeRect(20, 0, 16, 16),
                             NSColor::systemRedColor());
    NSTextAttributes attributes;
    context->DrawTextRuns({{u"› ", NSColor::tertiaryLabelColor()},
                           {u"Title", NSColor::labelColor()}},
                          u"› Title", attributes, NSMakeRect(0, 20, 100, 20),
                          1);
    // Saved before the shadow is set, so that the restore below brings back a state without one.
    // Otherwise the last fill would cast it too.
    context->saveGraphicsState();
    NSShadow shadow;
    shadow.shadowBlurRadius = 3;
    shadow.shadowOffset = {0, -1};
    shadow.set();
    NSRectFill(NSMakeRect(0, 40, 10, 10));
    context->restoreGraphicsState();
    NSRectFill(NSMakeRect(0, 60, 10, 10));
  }
};

TEST(NSGraphicsContextTest, HandlerImagesTintsRunsAndShadows) {
  mac::test::ResetAppKitForTesting();
  int runs = 0;
  const NSImage lazy = NSImage::imageWithSize({16, 16}, false,
                                              base::BindRepeating(
                                                  [](int* runs, NSRect) {
                                                    ++*runs;
                                                    return true;
                                                  },
                                                  &runs));
  EXPECT_FALSE(lazy.IsNull());
  EXPECT_TRUE(lazy.hasDrawingHandler());
  // An empty handler gives a null image, so a non-null image of this kind can be drawn.
  EXPECT_TRUE(NSImage::imageWithSize({16, 16}, false, {}).IsNull());
  // Nothing is drawn before the image is.
  EXPECT_EQ(0, runs);

  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 100));
  mac::Strong<Recorded> view = mac::Make<Recorded>(NSMakeRect(0, 0, 200, 100));
  view->handler_runs = &runs;
  window->contentView()->addSubview(view.get());
  window->orderFront(nullptr);
  window->display();
  // One run for each of the two images the view draws. `lazy` counts into the same variable, so
  // running it, or drawing the view a second time, would show up here.
  EXPECT_EQ(2, runs);
  // The pointers lead into the window's display list, so they are read before the window is
  // displayed again.
  const std::vector<const NSDisplayGroup*> groups =
      window->displayList().GroupsOf(view->className());
  ASSERT_EQ(1u, groups.size());
  const std::vector<NSDisplayItem>& items = groups[0]->items;
  ASSERT_EQ(5u, items.size());
  ASSERT_EQ(1u, items[0].contents.size());
  EXPECT_EQ(NSDisplayItem::Kind::kFill, items[0].contents[0].kind);
  EXPECT_EQ(NSMakeRect(0, 0, 16, 16), items[0].contents[0].rect);
  // The first image is no template and was drawn without a tint, so its item has no colour; the
  // tinted one carries the tint.
  EXPECT_TRUE(items[0].color.IsNull());
  EXPECT_EQ(NSColor::systemRedColor(), items[1].color);
  ASSERT_EQ(2u, items[2].runs.size());
  EXPECT_EQ(u"› ", items[2].runs[0].text);
  EXPECT_EQ(NSColor::tertiaryLabelColor(), items[2].runs[0].color);
  // Runs and resolved colours are parallel lists, with one sRGB value for each run.
  EXPECT_EQ(2u, items[2].runRgba.size());
  ASSERT_TRUE(items[3].shadow);
  EXPECT_EQ(3, items[3].shadow->shadowBlurRadius);
  // Restoring the state drops the shadow.
  EXPECT_FALSE(items[4].shadow);
  mac::test::ResetAppKitForTesting();
}

// The runs are cut to the text as shown, which may have been truncated. In "› Ti…" the first run
// is intact and the ellipsis goes with the cut second run; in "›…" the cut falls within the first
// run, so the second disappears.
TEST(NSGraphicsContextTest, RunsFollowTheShownText) {
  struct Case {
    std::u16string shown;
    std::vector<std::u16string> runs;
  } cases[] = {
      {u"› Title", {u"› ", u"Title"}},
      {u"› Ti…", {u"› ", u"Ti…"}},
      {u"›…", {u"›…"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    NSDisplayList list;
    // Recording by hand needs no window, but the order counts: draws outside a recording are
    // dropped, and BeginGroup supplies both the group they go to and the appearance their colours
    // resolve under.
    NSGraphicsContext::BeginRecording(&list);
    NSGraphicsContext::currentContext()->BeginGroup(NSDisplayGroup(),
                                                    NSAppearance::Aqua());
    NSGraphicsContext::currentContext()->DrawTextRuns(
        {{u"› ", NSColor::tertiaryLabelColor()},
         {u"Title", NSColor::labelColor()}},
        c.shown, NSTextAttributes(), NSRect{}, 1);
    // The context holds a pointer to `list`, a local of this loop, so the recording ends before
    // the list goes out of scope.
    NSGraphicsContext::EndRecording();
    std::vector<std::u16string> runs;
    // An item is recorded even for an empty shown text; it just has no runs.
    for (const NSTextRun& run : list.groups[0].items[0].runs) {
      runs.push_back(run.text);
    }
    EXPECT_EQ(c.runs, runs);
  }
}

TEST(NSGraphicsPictureTest, BitmapsHandlerImagesAndSublayers) {
  mac::test::ResetAppKitForTesting();
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  mac::Strong<NSWindow> window = mac::Make<NSWindow>(NSMakeRect(0, 0, 60, 20));
  window->setBackgroundColor(NSColor::whiteColor());
  // A green bitmap, and a black handler image drawn red as a template.
  std::vector<uint8_t> green;
  // Four pixels of four bytes each make the 16 bytes a 2 x 2 bitmap needs; any other length would
  // give a null image.
  for (int i = 0; i < 4; ++i) {
    green.insert(green.end(), {0, 255, 0, 255});
  }
  mac::Strong<NSImageView> bitmap =
      mac::Make<NSImageView>(NSMakeRect(0, 0, 20, 20));
  // Stretches the 2 x 2 bitmap over the whole 20 x 20 view.
  bitmap->setImageScaling(NSImageScaling::kAxesIndependently);
  bitmap->setImage(NSImage::imageWithRGBA(
      2, 2, std::make_shared<const std::vector<uint8_t>>(green)));
  NSImage mark = NSImage::imageWithSize({20, 20}, true,
                                        base::BindRepeating([](NSRect rect) {
                                          NSColor::blackColor().set();
                                          NSRectFill(rect);
                                          return true;
                                        }));
  // Being a template is what lets the tint replace the black the handler paints.
  mark.setTemplate(true);
  mac::Strong<NSImageView> tinted =
      mac::Make<NSImageView>(NSMakeRect(20, 0, 20, 20));
  tinted->setImage(mark);
  tinted->setContentTintColor(NSColor::colorWithSRGB(1, 0, 0, 1));
  // A blue sublayer over a layer-backed view.
  mac::Strong<NSView> layered = mac::Make<NSView>(NSMakeRect(40, 0, 20, 20));
  // The view has to be layer-backed before its layer() can take a sublayer.
  layered->setWantsLayer(true);
  mac::Strong<CALayer> sub = mac::Make<CALayer>();
  // The frame is in the coordinates of the view's layer, so (0, 0) is the view's own corner and
  // the blue lands at x 40 to 60 of the window.
  sub->frame = NSMakeRect(0, 0, 20, 20);
  sub->backgroundColor = NSColor::colorWithSRGB(0, 0, 1, 1);
  layered->layer()->addSublayer(sub.get());
  // The casts give the braced list one element type, as the handles point to different classes.
  for (NSView* v : {static_cast<NSView*>(bitmap.get()),
                    static_cast<NSView*>(tinted.get()), layered.get()}) {
    window->contentView()->addSubview(v);
  }
  window->orderFront(nullptr);
  const std::string path = dir.GetPath().Append("layers.png").value();
  ASSERT_TRUE(mac::test::WriteWindowPng(window.get(), path));
  const Png png(path);
  ASSERT_TRUE(png.ok());
  auto pixel = [&png](int x, int y) { return png.pixel(x, y); };
  // The three views stand side by side, each 20 wide, and each is sampled at its middle: x 10, 30
  // and 50.
  EXPECT_EQ(0x00FF00u, pixel(10, 10));
  EXPECT_EQ(0xFF0000u, pixel(30, 10));
  EXPECT_EQ(0x0000FFu, pixel(50, 10));
  mac::test::ResetAppKitForTesting();
}

// The flag is one grapheme made of two code points, four UTF-16 units, so cutting by unit or by
// code point would split it. A surrogate without its partner comes back as U+FFFD, and an empty
// text gives an empty result.
TEST(NSTextTest, FirstGrapheme) {
  struct Case {
    std::u16string text;
    std::u16string first;
  } cases[] = {
      {u"", u""},       {u"Work", u"W"},
      {u"école", u"é"}, {u"🇫🇷 France", u"🇫🇷"},
      {u"工作", u"工"}, {std::u16string(1, 0xD800) + u"x", u"�"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, mac::FirstGrapheme(c.text));
  }
}

TEST(NSGraphicsPictureTest, PanelsAndSeparatorsFillTheirBounds) {
  mac::test::ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 100));
  mac::Strong<NSVisualEffectView> effect =
      mac::Make<NSVisualEffectView>(NSMakeRect(0, 0, 50, 100));
  effect->setMaterial(NSVisualEffectMaterial::kSidebar);
  mac::Strong<NSGlassEffectView> glass =
      mac::Make<NSGlassEffectView>(NSMakeRect(50, 0, 50, 100));
  glass->setCornerRadius(12);
  mac::Strong<NSBox> line = mac::Make<NSBox>(NSMakeRect(100, 0, 1, 100));
  line->setBoxType(NSBoxType::kSeparator);
  mac::Strong<NSBox> plain = mac::Make<NSBox>(NSMakeRect(120, 0, 10, 100));
  for (NSView* v :
       {static_cast<NSView*>(effect.get()), static_cast<NSView*>(glass.get()),
        static_cast<NSView*>(line.get()), static_cast<NSView*>(plain.get())}) {
    window->contentView()->addSubview(v);
  }
  window->orderFront(nullptr);
  for (const NSAppearance& appearance :
       {NSAppearance::Aqua(), NSAppearance::DarkAqua()}) {
    window->setAppearance(appearance);
    // Colours are resolved while drawing, so the new appearance reaches the display list only
    // through another display().
    window->display();
    const NSDisplayList& list = window->displayList();
    // Returns a copy of the view's only item, or a blank one when the counts differ, so the group
    // and the item are indexed only once both counts are known to be 1.
    auto only_fill = [&list](const char* view_class) {
      const std::vector<const NSDisplayGroup*> groups =
          list.GroupsOf(view_class);
      EXPECT_EQ(1u, groups.size()) << view_class;
      return groups.size() == 1 && groups[0]->items.size() == 1
                 ? groups[0]->items[0]
                 : NSDisplayItem();
    };
    const NSDisplayItem panel = only_fill("NSVisualEffectView");
    EXPECT_EQ(NSVisualEffectView::FillOf(NSVisualEffectMaterial::kSidebar,
                                         appearance),
              panel.color);
    EXPECT_EQ(NSMakeRect(0, 0, 50, 100), panel.rect);
    const NSDisplayItem pane = only_fill("NSGlassEffectView");
    EXPECT_EQ(12, pane.path.shapes[0].x_radius);
    // Both boxes leave a group, in the order they were added: index 0 is the separator, index 1
    // the box whose type was never set.
    ASSERT_EQ(2u, list.GroupsOf("NSBox").size());
    ASSERT_EQ(1u, list.GroupsOf("NSBox")[0]->items.size());
    EXPECT_EQ(NSColor::separatorColor(),
              list.GroupsOf("NSBox")[0]->items[0].color);
    // A box of another kind draws nothing.
    EXPECT_TRUE(list.GroupsOf("NSBox")[1]->items.empty());
  }
  // Each material is told apart from the others and by appearance.
  std::set<std::string> fills;
  for (NSVisualEffectMaterial material :
       {NSVisualEffectMaterial::kMenu, NSVisualEffectMaterial::kPopover,
        NSVisualEffectMaterial::kHUDWindow, NSVisualEffectMaterial::kSidebar}) {
    for (const NSAppearance& appearance :
         {NSAppearance::Aqua(), NSAppearance::DarkAqua()}) {
      fills.insert(NSVisualEffectView::FillOf(material, appearance).name());
    }
  }
  // Four materials in two appearances make 8 names. The set drops duplicates, so two fills sharing
  // a name would bring the count below 8.
  EXPECT_EQ(8u, fills.size());
  mac::test::ResetAppKitForTesting();
}

TEST(NSBezierPathTest, RoundedRectanglesWithCornersOfTheirOwn) {
  const NSRect rect = NSMakeRect(10, 20, 100, 40);
  // Rounded on the min-x side only, the max-x corners square.
  const NSBezierPath path =
      NSBezierPath::bezierPathWithRoundedRectCorners(rect, 12, 0, 0, 12);
  ASSERT_EQ(1u, path.shapes.size());
  const NSBezierPath::Shape& shape = path.shapes[0];
  EXPECT_TRUE(shape.closed);
  // Compares within a tolerance, because the points where arcs end are computed and may miss round
  // numbers by a rounding error.
  auto has = [&](NSPoint p) {
    for (const NSPoint& q : shape.points) {
      if (std::abs(q.x - p.x) < 1e-6 && std::abs(q.y - p.y) < 1e-6) {
        return true;
      }
    }
    return false;
  };
  // The square corners are points of the outline; the rounded ones are
  // not, but where their arcs meet the edges are.
  EXPECT_TRUE(has({110, 20}));
  EXPECT_TRUE(has({110, 60}));
  EXPECT_FALSE(has({10, 20}));
  EXPECT_FALSE(has({10, 60}));
  // With a radius of 12 on a rect from (10, 20) to (110, 60), the arcs end 12 along each edge: at
  // x 10 + 12 = 22 on the top and bottom, and at y 20 + 12 = 32 and 60 - 12 = 48 on the side.
  EXPECT_TRUE(has({22, 20}));
  EXPECT_TRUE(has({10, 32}));
  EXPECT_TRUE(has({10, 48}));
  EXPECT_TRUE(has({22, 60}));
  const NSRect bounds = path.bounds();
  EXPECT_NEAR(10, NSMinX(bounds), 1e-6);
  EXPECT_NEAR(110, NSMaxX(bounds), 1e-6);
  EXPECT_NEAR(20, NSMinY(bounds), 1e-6);
  EXPECT_NEAR(60, NSMaxY(bounds), 1e-6);
  // Radii beyond half the shorter side, negative or not finite.
  const NSBezierPath clamped =
      NSBezierPath::bezierPathWithRoundedRectCorners(rect, 1000, -3, NAN, 0);
  // The shorter side is 40, so 1000 is cut to 20, while -3 and NAN count as square corners. The
  // outline therefore still spans exactly 100 x 40; an uncut radius would push points outside the
  // rect.
  const NSRect clamped_bounds = clamped.bounds();
  EXPECT_NEAR(100, clamped_bounds.size.width, 1e-6);
  EXPECT_NEAR(40, clamped_bounds.size.height, 1e-6);
}

TEST(NSVisualEffectViewTest, AMaskImageLimitsTheFillToItsShapes) {
  mac::test::ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 100));
  auto effect = mac::Make<NSVisualEffectView>(NSMakeRect(0, 0, 104, 10));
  window->contentView()->addSubview(effect.get());
  // The mask is as large as the view, so its shapes need no scaling. Its handler fills only the
  // left 52 of 104 points, and the recorded fill must take that shape.
  effect->setMaskImage(NSImage::imageWithSize(
      {104, 10}, /*flipped=*/false, base::BindRepeating([](NSRect) {
        NSColor::blackColor().set();
        NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, 52, 10)).fill();
        return true;
      })));
  // The window is never ordered to the front; display() records its views all the same.
  window->display();
  const auto groups = window->displayList().GroupsOf("NSVisualEffectView");
  ASSERT_EQ(1u, groups.size());
  ASSERT_EQ(1u, groups[0]->items.size());
  EXPECT_EQ(NSMakeRect(0, 0, 52, 10), groups[0]->items[0].path.bounds());
  // A null image removes the mask, and the fill covers the view's full bounds again.
  effect->setMaskImage(NSImage());
  window->display();
  EXPECT_EQ(NSMakeRect(0, 0, 104, 10), window->displayList()
                                           .GroupsOf("NSVisualEffectView")[0]
                                           ->items[0]
                                           .path.bounds());
}

}  // namespace
