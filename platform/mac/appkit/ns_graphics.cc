/*
 * Records drawing as data instead of painting it. Paths, gradients, shadows and images go through
 * the one shared NSGraphicsContext, which turns each call into an NSDisplayItem with its colours
 * already resolved and appends it to the newest group of the list being recorded. The order is
 * BeginRecording, BeginGroup, the drawing calls, then EndRecording; items drawn with no group to
 * hold them are dropped. An image with a drawing handler is run into a separate item list, which
 * its image item then carries. Symbol names are looked up in fixed glyph tables.
 */
#include "mac/appkit/ns_graphics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Fontconfig keeps its font caches for the life of the process, and Pango's
// default font map holds them; neither is freed at exit. Every process that
// draws text or symbols links this file.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this function by name and reads one suppression on each line; the pattern
  // matches anywhere in a module or function name of the leak's stack.
  return "leak:libfontconfig.so\nleak:libpango\n";
}

namespace {

// The system symbols the stand-in knows, with the glyph each is drawn as.
constexpr std::pair<std::string_view, const char*> kSystemSymbols[] = {
    {"house", "\u2302"},
    {"briefcase", "\u229f"},
    {"book", "\u25a5"},
    {"graduationcap", "\u2655"},
    {"cart", "\u22bb"},
    {"gamecontroller", "\u271c"},
    {"music.note", "\u266a"},
    {"film", "\u25a6"},
    {"airplane", "\u2708"},
    {"heart", "\u2665"},
    {"star", "\u2605"},
    {"leaf", "\u2766"},
    {"chevron.left.forwardslash.chevron.right", "</>"},
    {"paintbrush", "\u270e"},
    {"globe", "\u2295"},
    {"person.2", "\u2687"},
    {"bag", "\u25d8"},
    {"cup.and.saucer", "\u2615"},
    {"chart.bar", "\u2585"},
    {"bolt", "\u26a1"},
    {"moon", "\u263e"},
    {"sun.max", "\u2600"},
    {"flag", "\u2691"},
    // The command bar's rows, field and footer, and the save prompt.
    {"arrow.right.square", "\u21e8"},
    {"macwindow.on.rectangle", "\u29c9"},
    {"speaker.slash", "\u2298"},
    {"xmark", "\u2715"},
    {"square.grid.2x2", "\u229e"},
    {"arrow.uturn.backward", "\u21b6"},
    {"pip", "\u25f2"},
    {"command", "\u2318"},
    {"printer", "\u2399"},
    {"doc.on.doc", "\u2750"},
    {"eye.slash", "\u2300"},
    {"hammer", "\u2692"},
    {"arrow.clockwise", "\u21bb"},
    {"laptopcomputer.and.iphone", "\u2395"},
    {"magnifyingglass", "\u2315"},
    {"arrow.down.circle", "\u21e9"},
    {"gearshape", "\u2699"},
    {"sidebar.left", "\u25e7"},
    {"puzzlepiece.extension", "\u2756"},
    {"arrow.up.left.and.arrow.down.right", "\u2922"},
    {"square.stack", "\u2750"},
    {"clock", "\u25f7"},
    {"rectangle.split.2x1", "\u25eb"},
    {"square.on.square", "\u29c9"},
    {"menubar.rectangle", "\u2630"},
    {"translate", "\u6587"},
    {"speaker.wave.2", "\u266b"},
    {"macwindow", "\u25a3"},
    {"plus.magnifyingglass", "\u2295"},
    {"minus.magnifyingglass", "\u2296"},
    {"1.magnifyingglass", "\u2460"},
    {"lightbulb", "\u2600"},
    {"chevron.left", "\u2039"},
    {"pencil", "\u270e"},
    {"creditcard", "\u25ad"},
    // The toolbar's buttons.
    {"info.circle", "\u24d8"},
    {"exclamationmark.circle", "\u2757"},
    // The popup-window bar.
    {"exclamationmark.circle.fill", "\u2757"},
    {"arrow.up.left.square", "\u2196"},
    {"arrow.down.right.square", "\u2198"},
    {"ellipsis", "\u2026"},
    {"lock.fill", "\u2310"},
    // The sidebar's space bar, private space and hosted lines.
    {"arrow.right", "\u2192"},
    {"trash", "\u2327"},
    {"eye.slash.fill", "\u25cf"},
    {"arrow.down.to.line", "\u2913"},
    // The page overlay's toasts and zoom notice.
    {"checkmark.circle", "\u2714"},
    {"link", "\u26ad"},
    {"computermouse", "\u2b2e"},
    {"cursorarrow", "\u27a4"},
    {"minus", "\u2212"},
    {"rectangle.righthalf.filled", "\u25e8"},
};

// Names a test took away from the system.
std::vector<std::string>& MissingSymbols() {
  // Allocated once and not freed, so it has no destructor to run at exit while something may still
  // look up a symbol.
  static std::vector<std::string>* missing = new std::vector<std::string>();
  return *missing;
}

// The symbols of the sidebar's cells and buttons, with their glyphs.
constexpr std::array<std::pair<std::string_view, const char*>, 11>
    kSidebarSymbols = {{
        {"sidebar.left", "\u25eb"},
        {"chevron.right", "\u203a"},
        {"chevron.down", "\u2304"},
        {"star.slash", "\u2606"},
        {"xmark", "\u2715"},
        {"record.circle", "\u25c9"},
        {"pip", "\u29c9"},
        {"eye.slash", "\u25cc"},
        {"plus", "+"},
        {"folder", "\u25ad"},
        {"doc", "\u25af"},
    }};

// The symbols of the site information rows and the extensions views.
constexpr std::array<std::pair<std::string_view, const char*>, 34>
    kSiteInfoSymbols = {{
        {"globe", "\u25ce"},
        {"lock.open.fill", "\u2312"},
        {"exclamationmark.triangle.fill", "\u26a0"},
        {"character.bubble", "\u6587"},
        {"checkmark.seal", "\u2714"},
        {"circle.grid.3x3.fill", "\u2237"},
        {"circle.grid.3x3", "\u2237"},
        {"hand.raised", "\u270b"},
        {"location.fill", "\u27a4"},
        {"video.fill", "\u25b6"},
        {"mic.fill", "\u25cf"},
        {"bell.fill", "\u2709"},
        {"curlybraces", "{"},
        {"photo", "\u25a8"},
        {"speaker.wave.2.fill", "\u266b"},
        {"doc.on.clipboard", "\u2398"},
        {"pianokeys", "\u266a"},
        {"gyroscope", "\u21bb"},
        {"move.3d", "\u2723"},
        {"cable.connector", "\u2301"},
        {"externaldrive", "\u25ad"},
        {"antenna.radiowaves.left.and.right", "\u2307"},
        {"visionpro", "\u25ce"},
        {"eyeglasses", "\u221e"},
        {"rectangle.3.group", "\u25a4"},
        {"textformat", "A"},
        {"doc.badge.gearshape", "\u2699"},
        {"building.2", "\u2302"},
        {"building", "\u2302"},
        {"arrow.up.forward", "\u2197"},
        {"xmark.circle", "\u2297"},
        {"chevron.right", "\u203a"},
        {"arrow.clockwise", "\u21bb"},
        {"info.circle", "\u24d8"},
    }};

// The symbols of the downloads and notices views, with their glyphs.
constexpr std::pair<std::string_view, const char*> kPanelSymbols[] = {
    {"exclamationmark.triangle", "\u26a0"},
    {"arrow.down.to.line", "\u2913"},
    {"pause", "\u2016"},
    {"play", "\u25b6"},
    {"gearshape.2", "\u2699"},
    {"ladybug", "\u2741"},
    {"eye", "\u25c9"},
    {"lock.open", "\u2610"},
    {"paintpalette", "\u2740"},
    {"wrench.and.screwdriver", "\u2692"},
    {"arrow.up.circle", "\u21e7"},
    {"checkmark.circle", "\u2713"},
    {"bell", "\u237e"},
    {"chevron.up", "\u02c4"},
};

// The symbols of the now-playing line and the devices layer, with their
// glyphs.
constexpr std::pair<std::string_view, const char*> kDevicesSymbols[] = {
    {"pause.fill", "\u2016"},
    {"play.fill", "\u25b6"},
    {"arrow.down.right.and.arrow.up.left", "\u2921"},
    {"laptopcomputer", "\u25ad"},
    {"iphone", "\u25af"},
    {"pc", "\u25a3"},
    {"clock.arrow.circlepath", "\u21ba"},
    {"desktopcomputer", "\u2395"},
};

// Grows `rect` to hold `point`.
NSRect Including(NSRect rect, NSPoint point) {
  // Takes the outer edges of both. A rectangle of no size at (10, 10) including (4, 20) becomes
  // origin (4, 10), size 6 by 10.
  const double x0 = std::min(NSMinX(rect), point.x);
  const double y0 = std::min(NSMinY(rect), point.y);
  const double x1 = std::max(NSMaxX(rect), point.x);
  const double y1 = std::max(NSMaxY(rect), point.y);
  return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

namespace mac {

// Gives the glyph for a symbol name, or null when it is unknown or taken away by a test. The
// tables are searched in a fixed order and the first match wins, so for a name listed in several
// tables, such as "globe", the earliest table decides.
const char* SystemSymbolGlyph(std::string_view name) {
  // Checked before the tables, so a test can hide a name that they do hold.
  if (std::find(MissingSymbols().begin(), MissingSymbols().end(), name) !=
      MissingSymbols().end()) {
    return nullptr;
  }
  for (const auto& [symbol, glyph] : kSystemSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  for (const auto& [symbol, glyph] : kSidebarSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  for (const auto& [symbol, glyph] : kSiteInfoSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  for (const auto& [symbol, glyph] : kPanelSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  for (const auto& [symbol, glyph] : kDevicesSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  return nullptr;
}

// Makes a symbol unknown for as long as this object lives. Names are pushed without a check for
// duplicates, so nested scopes may hide the same name.
ScopedMissingSymbolForTesting::ScopedMissingSymbolForTesting(std::string name)
    : name_(std::move(name)) {
  MissingSymbols().push_back(name_);
}

ScopedMissingSymbolForTesting::~ScopedMissingSymbolForTesting() {
  auto it = std::find(MissingSymbols().begin(), MissingSymbols().end(), name_);
  if (it != MissingSymbols().end()) {
    // Removes a single entry, so a name hidden by two scopes stays hidden until both have ended.
    MissingSymbols().erase(it);
  }
}

}  // namespace mac

// static
NSImage NSImage::imageWithIcnsData(std::string data, NSSize size) {
  // Shared and const, so copies of the image can use the same bytes.
  auto icns = std::make_shared<const std::string>(std::move(data));
  NSImage image(size, icns, "icns");
  // Moved only after the constructor call above has used the pointer.
  image.icns_ = std::move(icns);
  return image;
}

// An unknown name, or a point size that is zero, negative, infinite or NaN, gives a null image;
// callers can use this to test whether a symbol exists. Otherwise the image is a square whose side
// is the point size.
NSImage NSImage::imageWithSystemSymbolName(
    const std::string& name,
    const NSImageSymbolConfiguration& configuration) {
  if (!mac::SystemSymbolGlyph(name) ||
      !std::isfinite(configuration.pointSize) || configuration.pointSize <= 0) {
    return NSImage();
  }
  const double side = configuration.pointSize;
  NSImage image(NSSize{side, side}, std::make_shared<const std::string>(name),
                name);
  // Without a palette colour the symbol is a template and takes the tint it is drawn with; with
  // one it keeps its own colour.
  image.template_ = configuration.paletteColor.IsNull();
  image.symbol_ = configuration;
  return image;
}

// static
NSImage NSImage::imageWithSize(NSSize size,
                               bool flipped,
                               DrawingHandler handler) {
  // Without a handler there would be nothing to draw, so the image is null. With one, the handler
  // is kept and run whenever the image's items are needed, not here.
  if (!handler) {
    return NSImage();
  }
  auto shared = std::make_shared<const DrawingHandler>(std::move(handler));
  NSImage image(size, shared, std::string());
  image.handler_ = std::move(shared);
  image.flipped_ = flipped;
  return image;
}

// static
NSImage NSImage::imageWithRGBA(
    int width,
    int height,
    std::shared_ptr<const std::vector<uint8_t>> rgba) {
  // Needs exactly four bytes for each pixel with no row padding: 2 by 3 pixels take 24 bytes. The
  // width is widened to size_t first so that the product is not computed in int.
  if (width <= 0 || height <= 0 || !rgba ||
      rgba->size() != static_cast<size_t>(width) * height * 4) {
    return NSImage();
  }
  NSImage image(NSSize{static_cast<double>(width), static_cast<double>(height)},
                rgba, std::string());
  image.rgba_ = std::move(rgba);
  // Kept next to the bytes because the buffer alone does not tell where a row ends.
  image.pixel_width_ = width;
  return image;
}

// Runs the drawing handler and returns what it drew, in the image's own coordinates from (0, 0).
// While it runs, capture_ points at the local list, so Add() puts items there and not into the
// view's group. The handler runs anew on each call; an image without one gives an empty list.
std::vector<NSDisplayItem> NSImage::DrawnItems() const {
  std::vector<NSDisplayItem> items;
  if (!handler_) {
    return items;
  }
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // Remembered and put back afterwards, since a handler may itself draw an image that has a
  // handler.
  std::vector<NSDisplayItem>* outer = context->capture_;
  // Keeps the handler's colours, alpha and shadow from leaking into the drawing that follows. A
  // handler must pair its own saves and restores for this to work.
  context->saveGraphicsState();
  context->capture_ = &items;
  handler_->Run(NSRect{{0, 0}, size_});
  context->capture_ = outer;
  context->restoreGraphicsState();
  return items;
}

NSBezierPath NSBezierPath::bezierPathWithRect(NSRect rect) {
  NSBezierPath path;
  path.shapes.push_back({rect});
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithRoundedRect(NSRect rect,
                                                     double x_radius,
                                                     double y_radius) {
  NSBezierPath path;
  // A radius is never more than half the side it rounds.
  const double max_x = std::max(0.0, rect.size.width / 2);
  // Kept at zero or above because std::clamp needs its lower bound to be no more than its upper.
  // For a rectangle 100 by 20, a radius of 14 stays 14 across but becomes 10 down.
  const double max_y = std::max(0.0, rect.size.height / 2);
  path.shapes.push_back({rect, std::clamp(x_radius, 0.0, max_x),
                         std::clamp(y_radius, 0.0, max_y)});
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithOvalInRect(NSRect rect) {
  NSBezierPath path;
  // Radii of half each side describe the ellipse; the flag tells it from a rounded rectangle with
  // the same radii.
  path.shapes.push_back({rect, rect.size.width / 2, rect.size.height / 2,
                         /*oval=*/true});
  return path;
}

void NSBezierPath::appendPath(const NSBezierPath& other) {
  shapes.insert(shapes.end(), other.shapes.begin(), other.shapes.end());
}

// Starts a new line shape, leaving earlier ones alone. Its rectangle has no size yet and grows
// with each point, so bounds() need not visit the points.
void NSBezierPath::moveToPoint(NSPoint point) {
  Shape line;
  line.rect = NSMakeRect(point.x, point.y, 0, 0);
  line.points.push_back(point);
  shapes.push_back(std::move(line));
}

void NSBezierPath::lineToPoint(NSPoint point) {
  // A shape made from a rectangle or an oval has no points to continue, so the line starts a shape
  // of its own at the origin, as it does on an empty path.
  if (shapes.empty() || shapes.back().points.empty()) {
    moveToPoint(NSPoint{});
  }
  Shape& line = shapes.back();
  line.rect = Including(line.rect, point);
  line.points.push_back(point);
}

// Flattens a cubic curve into line segments, so that a path holds just rectangles, ovals and
// polylines.
void NSBezierPath::curveToPoint(NSPoint point,
                                NSPoint control1,
                                NSPoint control2) {
  if (shapes.empty() || shapes.back().points.empty()) {
    moveToPoint(NSPoint{});
  }
  // A copy and not a reference, since lineToPoint() appends to the same vector and may move its
  // storage.
  const NSPoint p0 = shapes.back().points.back();
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    // Starts at 1 because the start point is already in the path. At the last step t is 1, the
    // first three weights are 0, and the curve ends exactly on the given point.
    const double t = static_cast<double>(i) / kSteps;
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t,
                 d = t * t * t;
    lineToPoint({a * p0.x + b * control1.x + c * control2.x + d * point.x,
                 a * p0.y + b * control1.y + c * control2.y + d * point.y});
  }
}

// static
NSBezierPath NSBezierPath::bezierPathWithRoundedRectCorners(NSRect rect,
                                                            double min_min,
                                                            double max_min,
                                                            double max_max,
                                                            double min_max) {
  // Half the shorter side, so that two arcs on one edge cannot overlap: a rectangle 100 by 40
  // allows at most 20.
  const double limit =
      std::max(0.0, std::min(rect.size.width, rect.size.height) / 2);
  // Negative and non-finite radii count as 0, a square corner.
  auto clamp = [limit](double r) {
    return std::isfinite(r) && r > 0 ? std::min(r, limit) : 0.0;
  };
  const double x0 = NSMinX(rect), y0 = NSMinY(rect);
  const double x1 = NSMaxX(rect), y1 = NSMaxY(rect);
  NSBezierPath path;
  // Each corner: an arc around its centre, or the corner point itself.
  // Angles are in the path's own coordinates (y grows downwards when
  // flipped), going from the min-min corner along the min-y edge.
  struct Corner {
    double r;
    double cx, cy;
    // The angle in degrees where the corner's arc begins; each arc covers the next 90.
    double start;
  };
  const Corner corners[] = {
      {clamp(min_min), x0, y0, 180},
      {clamp(max_min), x1, y0, 270},
      {clamp(max_max), x1, y1, 0},
      {clamp(min_max), x0, y1, 90},
  };
  // Directions from each corner point to its arc's centre, always inwards, in the same order as
  // the corners. With radius 10 the corner at (0, 0) has its centre at (10, 10), and its arc runs
  // from (0, 10) to (10, 0).
  const double signs[][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  bool started = false;
  for (int i = 0; i < 4; ++i) {
    const Corner& c = corners[i];
    // A square corner is one point; the lines to and from it form the edges.
    if (c.r <= 0) {
      const NSPoint point{c.cx, c.cy};
      if (started) {
        path.lineToPoint(point);
      } else {
        path.moveToPoint(point);
        started = true;
      }
      continue;
    }
    const NSPoint center{c.cx + signs[i][0] * c.r, c.cy + signs[i][1] * c.r};
    // Gives the outline its first point. Later corners need no move, because the arc call draws a
    // line from the previous corner, and that line is the straight edge.
    if (!started) {
      const double a = c.start * M_PI / 180;
      path.moveToPoint(
          {center.x + c.r * std::cos(a), center.y + c.r * std::sin(a)});
      started = true;
    }
    path.appendBezierPathWithArcWithCenter(center, c.r, c.start, c.start + 90,
                                           /*clockwise=*/false);
  }
  // Marks the outline closed, which supplies the last edge back to the first corner.
  path.closePath();
  return path;
}

// Adds an arc as short line segments, with angles in degrees. It joins on to an open line shape
// with a straight line to the arc's start, or else starts a new shape there. Angles or a radius
// that are not finite add nothing, which also keeps the loops below from running forever.
void NSBezierPath::appendBezierPathWithArcWithCenter(NSPoint center,
                                                     double radius,
                                                     double start,
                                                     double end,
                                                     bool clockwise) {
  if (!std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) {
    return;
  }
  // Degrees swept, in the arc's direction (counter-clockwise positive).
  double sweep = end - start;
  if (clockwise) {
    // Brings the sweep round to zero or below: from 0 to 90 clockwise is 90 - 360 = -270.
    while (sweep > 0) {
      sweep -= 360;
    }
  } else {
    // The other way, from 350 to 10 is -340 + 360 = 20. A sweep that already has the right sign is
    // kept, even beyond a full turn.
    while (sweep < 0) {
      sweep += 360;
    }
  }
  // No segment spans more than 15 degrees, so a quarter circle takes 6 and a sweep of 20 takes 2.
  // At least one keeps the division below defined when the sweep is 0.
  const int steps =
      std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 15)));
  auto at = [&](double degrees) {
    const double r = degrees * M_PI / 180;
    return NSPoint{center.x + radius * std::cos(r),
                   center.y + radius * std::sin(r)};
  };
  if (shapes.empty() || shapes.back().points.empty()) {
    moveToPoint(at(start));
  } else {
    lineToPoint(at(start));
  }
  for (int i = 1; i <= steps; ++i) {
    lineToPoint(at(start + sweep * i / steps));
  }
}

// Only sets a flag and adds no point. Rectangles and ovals, which have no points, are left as they
// are.
void NSBezierPath::closePath() {
  if (!shapes.empty() && !shapes.back().points.empty()) {
    shapes.back().closed = true;
  }
}

NSRect NSBezierPath::bounds() const {
  if (shapes.empty()) {
    return NSRect{};
  }
  // Seeded from the first shape and not from zero, as otherwise the origin would be drawn into the
  // bounds of a path that lies away from it.
  double x0 = NSMinX(shapes[0].rect), y0 = NSMinY(shapes[0].rect);
  double x1 = NSMaxX(shapes[0].rect), y1 = NSMaxY(shapes[0].rect);
  for (const Shape& shape : shapes) {
    x0 = std::min(x0, NSMinX(shape.rect));
    y0 = std::min(y0, NSMinY(shape.rect));
    x1 = std::max(x1, NSMaxX(shape.rect));
    y1 = std::max(y1, NSMaxY(shape.rect));
  }
  return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

void NSBezierPath::fill() const {
  NSGraphicsContext::currentContext()->Fill(*this);
}

void NSBezierPath::stroke() const {
  NSGraphicsContext::currentContext()->Stroke(*this);
}

// Narrows the current group's clip. A lone plain rectangle is fully described by its bounds; other
// paths are handed over whole so that their outline is kept too.
void NSBezierPath::addClip() const {
  const bool plain_rect = shapes.size() == 1 && shapes[0].points.empty() &&
                          !shapes[0].oval && shapes[0].x_radius == 0;
  if (plain_rect) {
    NSGraphicsContext::currentContext()->Clip(bounds());
  } else {
    NSGraphicsContext::currentContext()->ClipPath(*this);
  }
}

void NSGradient::drawFromPoint(NSPoint start, NSPoint end) const {
  NSGraphicsContext::currentContext()->DrawGradient(stops_, start, end);
}

// The pointers lead into this list's own groups and are good only while the list lives and its
// groups are not changed.
std::vector<const NSDisplayGroup*> NSDisplayList::GroupsOf(
    const std::string& view_class) const {
  std::vector<const NSDisplayGroup*> found;
  for (const NSDisplayGroup& group : groups) {
    if (group.viewClass == view_class) {
      found.push_back(&group);
    }
  }
  return found;
}

// Collects texts in drawing order. Text drawn inside an image's handler sits in that item's
// contents and is not included.
std::vector<std::u16string> NSDisplayList::Texts() const {
  std::vector<std::u16string> texts;
  for (const NSDisplayGroup& group : groups) {
    for (const NSDisplayItem& item : group.items) {
      if (item.kind == NSDisplayItem::Kind::kText) {
        texts.push_back(item.text);
      }
    }
  }
  return texts;
}

// Matches the whole text as shown, so a truncated label is found by its truncated form. Returns
// the first match, pointing into this list, or null; like Texts() it does not look inside image
// contents.
const NSDisplayItem* NSDisplayList::FindText(const std::u16string& text) const {
  for (const NSDisplayGroup& group : groups) {
    for (const NSDisplayItem& item : group.items) {
      if (item.kind == NSDisplayItem::Kind::kText && item.text == text) {
        return &item;
      }
    }
  }
  return nullptr;
}

// One context for the whole process, made at first use and not freed. Its state is therefore
// shared by whatever draws, and recordings cannot overlap.
NSGraphicsContext* NSGraphicsContext::currentContext() {
  static NSGraphicsContext* context = new NSGraphicsContext;
  return context;
}

// The list is borrowed, not owned: it has to outlive the recording, until EndRecording() lets go
// of it.
void NSGraphicsContext::BeginRecording(NSDisplayList* list) {
  NSGraphicsContext* context = currentContext();
  context->list_ = list;
  context->alpha_ = 1;
  context->operation_ = NSCompositingOperationSourceOver;
}

void NSGraphicsContext::EndRecording() {
  currentContext()->list_ = nullptr;
}

// Starts the group that following items go to. Alpha, operation and shadow return to their
// defaults, so that one view's settings do not carry into the next. The appearance is stored even
// when nothing is recorded, since colours resolve against it.
void NSGraphicsContext::BeginGroup(NSDisplayGroup group,
                                   const NSAppearance& appearance) {
  appearance_ = appearance;
  alpha_ = 1;
  operation_ = NSCompositingOperationSourceOver;
  shadow_.reset();
  // Drops saves that the previous group did not restore; a later restore would otherwise bring
  // back that group's state.
  saved_.clear();
  if (list_) {
    list_->groups.push_back(std::move(group));
  }
}

// The newest group, or null outside a recording or before its first group. The pointer must not be
// kept, since the next BeginGroup() may move the groups.
NSDisplayGroup* NSGraphicsContext::group() {
  return list_ && !list_->groups.empty() ? &list_->groups.back() : nullptr;
}

// The one way an item enters a list. It fills in what depends on the state at this moment: alpha,
// colours resolved for the current appearance, and the shadow. Callers set the rest before.
void NSGraphicsContext::Add(NSDisplayItem item) {
  // An image handler's capture list comes before the group, and works even with no recording under
  // way.
  std::vector<NSDisplayItem>* items = capture_;
  if (!items) {
    NSDisplayGroup* target = group();
    if (!target) {
      return;
    }
    items = &target->items;
  }
  item.alpha = alpha_;
  item.rgba = item.color.Resolve(appearance_);
  // Appends one colour for each run in the same order, so the two vectors share their indexes.
  for (const NSTextRun& run : item.runs) {
    item.runRgba.push_back(run.color.Resolve(appearance_));
  }
  // Text items take no shadow, even while one is set.
  if (shadow_ && item.kind != NSDisplayItem::Kind::kText) {
    item.shadow = shadow_;
    item.shadowRgba = shadow_->shadowColor.Resolve(appearance_);
  }
  items->push_back(std::move(item));
}

void NSGraphicsContext::Fill(const NSBezierPath& path) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kFill;
  item.path = path;
  item.rect = path.bounds();
  item.color = fill_;
  // Set here and not in Add(), so that only fills carry the compositing operation.
  item.operation = operation_;
  Add(std::move(item));
}

void NSGraphicsContext::Stroke(const NSBezierPath& path) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kStroke;
  item.path = path;
  item.rect = path.bounds();
  item.color = stroke_;
  Add(std::move(item));
}

namespace {

// Shared by plain and multi-coloured text, so both kinds agree on font, alignment and rectangle.
NSDisplayItem TextItem(const std::u16string& shown,
                       const NSTextAttributes& attributes,
                       NSRect rect,
                       int lines) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kText;
  item.text = shown;
  item.font = attributes.font;
  item.alignment = attributes.alignment;
  item.color = attributes.color;
  item.rect = rect;
  item.lines = lines;
  return item;
}

}  // namespace

void NSGraphicsContext::DrawText(const std::u16string& shown,
                                 const NSTextAttributes& attributes,
                                 NSRect rect,
                                 int lines) {
  Add(TextItem(shown, attributes, rect, lines));
}

void NSGraphicsContext::DrawImage(const NSImage& image, NSRect rect) {
  // A null colour stands for no tint, which leaves the choice to the image.
  DrawTintedImage(image, rect, NSColor());
}

void NSGraphicsContext::DrawTintedImage(const NSImage& image,
                                        NSRect rect,
                                        const NSColor& tint) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kImage;
  item.image = image;
  const auto& symbol = image.symbolConfiguration();
  // Only a template without a palette colour of its own gives way to the tint.
  const bool tintable =
      image.isTemplate() && (!symbol || symbol->paletteColor.IsNull());
  if (tintable && !tint.IsNull()) {
    item.color = tint;
  } else if (symbol) {
    // A symbol that is not tinted uses its palette colour, or the label colour if it has none.
    // Other untinted images keep the item's default colour.
    item.color = symbol->paletteColor.IsNull() ? NSColor::labelColor()
                                               : symbol->paletteColor;
  }
  item.rect = rect;
  // The handler is run only if there is a list to record into. DrawnItems() restores the context's
  // state and capture list, so the Add() below still goes to the right place.
  if (image.hasDrawingHandler() && (list_ || capture_)) {
    item.contents = image.DrawnItems();
  }
  Add(std::move(item));
}

// Draws text in several colours. The item holds the full shown text as well as its runs, so text
// searches work as for plain text; with no runs the attributes' colour is all there is.
void NSGraphicsContext::DrawTextRuns(const std::vector<NSTextRun>& runs,
                                     const std::u16string& shown,
                                     const NSTextAttributes& attributes,
                                     NSRect rect,
                                     int lines) {
  NSDisplayItem item = TextItem(shown, attributes, rect, lines);
  // The runs cover the text as shown: a truncated text keeps the colours
  // of what it still shows, and its ellipsis takes the last run's.
  size_t at = 0;
  for (const NSTextRun& run : runs) {
    if (at >= shown.size()) {
      break;
    }
    // Cuts from the shown text by each run's length, in UTF-16 units. Runs of 3 and 3 with 5 units
    // shown give pieces of 3 and 2, the last of which holds the ellipsis.
    const size_t length = std::min(run.text.size(), shown.size() - at);
    item.runs.push_back({shown.substr(at, length), run.color});
    at += length;
  }
  // Shown text longer than all the runs together: the rest joins the last run, so that the runs
  // still add up to the whole text.
  if (at < shown.size() && !item.runs.empty()) {
    item.runs.back().text += shown.substr(at);
  }
  Add(std::move(item));
}

void NSGraphicsContext::saveGraphicsState() {
  // The order must match the fields of the saved state, which is filled by position.
  saved_.push_back({fill_, stroke_, alpha_, shadow_});
}

void NSGraphicsContext::restoreGraphicsState() {
  // A restore without a matching save changes nothing.
  if (saved_.empty()) {
    return;
  }
  fill_ = saved_.back().fill;
  stroke_ = saved_.back().stroke;
  alpha_ = saved_.back().alpha;
  shadow_ = saved_.back().shadow;
  saved_.pop_back();
}

void NSShadow::set() const {
  NSGraphicsContext::currentContext()->setShadow(*this);
}

// A clip can only shrink, as each one is intersected with what is there. It belongs to the group
// and not to single items, and does nothing when there is no group.
void NSGraphicsContext::Clip(NSRect rect) {
  if (NSDisplayGroup* target = group()) {
    target->clip = NSIntersectionRect(target->clip, rect);
  }
}

void NSGraphicsContext::ClipPath(const NSBezierPath& path) {
  if (NSDisplayGroup* target = group()) {
    target->clip = NSIntersectionRect(target->clip, path.bounds());
    // The rectangles of successive clips are intersected, but only the latest path is kept.
    target->clipPath = path;
  }
}

void NSGraphicsContext::DrawGradient(
    const std::vector<std::pair<NSColor, double>>& stops,
    NSPoint start,
    NSPoint end) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kGradient;
  for (const auto& [colour, location] : stops) {
    // Resolved here because Add() resolves only the item's colour, its runs and its shadow.
    // Colours and locations are pushed in pairs and share their indexes.
    item.gradientRgba.push_back(colour.Resolve(appearance_));
    item.gradientLocations.push_back(location);
  }
  item.gradientStart = start;
  item.gradientEnd = end;
  // The box between the two points, whichever comes first. A gradient running straight down from
  // (0, 0) to (0, 20) has a box of no width and height 20; the direction is kept in the start and
  // end points.
  item.rect = NSMakeRect(std::min(start.x, end.x), std::min(start.y, end.y),
                         std::abs(end.x - start.x), std::abs(end.y - start.y));
  Add(std::move(item));
}

// Uses the context's current fill colour and operation, so set those first.
void NSRectFill(NSRect rect) {
  NSBezierPath::bezierPathWithRect(rect).fill();
}

void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  context->setCompositingOperation(operation);
  NSRectFill(rect);
  // The operation would otherwise stick to later fills. It ends as source-over whatever it was
  // before the call.
  context->setCompositingOperation(NSCompositingOperationSourceOver);
}
