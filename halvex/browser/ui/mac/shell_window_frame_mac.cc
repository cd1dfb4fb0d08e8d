/*
 * Draws a decorative band around a main window and lets the user resize that window by dragging
 * the band. The band sits in a borderless child window, ordered below the main one and larger by
 * the band width on each side. Notifications about the main window and the app run Place or Hide,
 * which keep the band in step. SetFrame hands a style to the view, and drawRect chooses one of
 * three painters from it. Mouse events are mapped to edges by edgesAt, and mouseDown then tracks
 * the drag itself and sets the main window's frame, whose resize notification brings the band
 * along.
 */
#include "halvex/browser/ui/mac/shell_window_frame_mac.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "components/remote_cocoa/app_shim/native_widget_mac_nswindow.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

// The shell window's own corner radius.
constexpr double kWindowRadius = 16;
// Alpha of the band while the window is not the active main window.
constexpr double kInactiveAlpha = 0.55;
// The widest band drawn; wider settings are held to it, so that a bad
// value cannot ask for millions of draws.
constexpr double kMaxBandWidth = 64;
// The system's frame-resize cursors exist from macOS 15.
constexpr int kFrameResizeCursorMacOS = 15;

// Channels run from 0 to 255 and alpha from 0 to 1, so a channel of 51 becomes 0.2.
NSColor RGB(int r, int g, int b, double a = 1) {
  return NSColor::colorWithSRGB(r / 255.0, g / 255.0, b / 255.0, a);
}

NSColor Pick(bool dark, const NSColor& light, const NSColor& dark_colour) {
  return dark ? dark_colour : light;
}

// Each component moved `fraction` of the way to white.
NSColor Lighten(const SRGBA& c, double fraction) {
  // With a fraction of 0.25 a component of 0.2 becomes 0.2 + 0.8 * 0.25 = 0.4. Alpha is kept.
  return NSColor::colorWithSRGB(c.r + (1 - c.r) * fraction,
                                c.g + (1 - c.g) * fraction,
                                c.b + (1 - c.b) * fraction, c.a);
}

// Strokes into the current graphics context, so it can be called only while a view is drawing.
void Line(NSPoint from, NSPoint to, double width, const NSColor& colour) {
  NSBezierPath path;
  path.moveToPoint(from);
  path.lineToPoint(to);
  path.lineWidth = width;
  NSGraphicsContext::currentContext()->setStrokeColor(colour);
  path.stroke();
}

void FillPath(const NSBezierPath& path, const NSColor& colour) {
  NSGraphicsContext::currentContext()->setFillColor(colour);
  path.fill();
}

// Both callers pass half the stroke width as the inset, which keeps the whole stroke inside the
// bounds. Taking the inset off the radius as well keeps the curve concentric with the band's outer
// edge.
void StrokeRoundedOutline(NSSize size,
                          double inset,
                          double radius,
                          double width,
                          const NSColor& colour) {
  NSBezierPath outline = NSBezierPath::bezierPathWithRoundedRect(
      NSInsetRect(NSMakeRect(0, 0, size.width, size.height), inset, inset),
      radius - inset, radius - inset);
  outline.lineWidth = width;
  NSGraphicsContext::currentContext()->setStrokeColor(colour);
  outline.stroke();
}

// A line across the band only: full length outside (lo, hi), else two
// pieces near the edges.
void BandLine(bool horizontal,
              double at,
              double lo,
              double hi,
              double length,
              double near,
              double width,
              const NSColor& colour) {
  auto point = [&](double along) {
    return horizontal ? NSPoint{along, at} : NSPoint{at, along};
  };
  // Strictly between lo and hi the line would cross the hole over the window, so only a stub of
  // length `near` is stroked at either end.
  if (at > lo && at < hi) {
    Line(point(0), point(near), width, colour);
    Line(point(length - near), point(length), width, colour);
  } else {
    Line(point(0), point(length), width, colour);
  }
}

}  // namespace

// NSTrackingInVisibleRect makes the tracking area follow the view's visible part, so the empty
// rect is fine and resizing needs no new area. NSTrackingActiveAlways lets mouse moves set the
// cursor while the app is in the background.
HalvexWindowFrameView::HalvexWindowFrameView(NSRect frame) : NSView(frame) {
  setWantsLayer(true);
  tracking_area_ = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingInVisibleRect | NSTrackingActiveAlways | NSTrackingMouseMoved |
          NSTrackingCursorUpdate,
      this);
  addTrackingArea(tracking_area_.get());
}

HalvexWindowFrameView::~HalvexWindowFrameView() = default;

bool HalvexWindowFrameView::IsDark() const {
  return effectiveAppearance().dark;
}

// The painters pick light or dark colours as they draw, so a change of appearance shows only after
// a redraw.
void HalvexWindowFrameView::viewDidChangeEffectiveAppearance() {
  setNeedsDisplay(true);
}

// Repaints the whole band whatever the dirty rect is. The clip set here confines all three
// painters, which may therefore draw straight across the middle.
void HalvexWindowFrameView::drawRect(NSRect dirty) {
  const double w = frame_width_;
  const NSSize size = bounds().size;
  // Written as !(w > 0) so that a NaN width is turned away too.
  if (!(w > 0) || size.width <= 0 || size.height <= 0) {
    return;
  }
  const NSRect all = NSMakeRect(0, 0, size.width, size.height);
  // The outer radius is the window's radius plus the band width, which keeps the band equally wide
  // around the corners: a width of 8 gives 24 outside and 16 inside.
  NSBezierPath ring = NSBezierPath::bezierPathWithRoundedRect(
      all, w + kWindowRadius, w + kWindowRadius);
  ring.appendPath(NSBezierPath::bezierPathWithRoundedRect(
      NSInsetRect(all, w, w), kWindowRadius, kWindowRadius));
  // A point in the band is inside one of the two paths and a point over the window is inside both,
  // so the even-odd rule leaves just the ring to draw in.
  ring.windingRule = NSWindingRule::kEvenOdd;
  ring.addClip();
  const bool dark = IsDark();
  switch (style_) {
    case 0:
      DrawSolarPanel(w, size, dark);
      break;
    case 1:
      DrawHull(w, size, dark);
      break;
    case 2:
      DrawTelemetry(w, size, dark);
      break;
    // An unknown style paints nothing, and the clear window background shows through.
    default:
      break;
  }
}

// Paints in layers, each over the last: base fill, cell grid, a dash in each cell, a diagonal
// sheen, the outline and a bolt in each corner.
void HalvexWindowFrameView::DrawSolarPanel(double w,
                                           NSSize size,
                                           bool dark) const {
  const double width = size.width;
  const double height = size.height;
  const NSColor fill = Pick(dark, RGB(31, 63, 134), RGB(28, 44, 82));
  const NSColor line = Pick(dark, RGB(200, 208, 220), RGB(139, 150, 173));
  FillPath(NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, width, height)),
           fill);
  // Cell size grows with the band but is held to 5 to 9 points: a width of 8 gives 4.4, raised to
  // 5, and a width of 12 gives 6.6. The lower bound also keeps the loops below from taking tiny
  // steps.
  const double c = std::clamp(0.55 * w, 5.0, 9.0);
  for (double y = 0.4; y < height; y += c) {
    BandLine(/*horizontal=*/true, y, w + c, height - w - c, width, w + 1, 0.7,
             line);
  }
  for (double x = 0.4; x < width; x += c) {
    BandLine(/*horizontal=*/false, x, w + c, width - w - c, height, w + 1, 0.7,
             line);
  }
  const NSColor dash = Lighten(fill.Resolve(effectiveAppearance()), 0.25);
  for (double top = 0; top < height; top += c) {
    for (double left = 0; left < width; left += c) {
      // True when the cell touches the band on some side. Cells wholly over the window are
      // skipped, as the clip would hide their dashes.
      const bool in_band =
          top < w || top + c > height - w || left < w || left + c > width - w;
      if (in_band) {
        Line({left + c / 4, top + c / 2}, {left + 3 * c / 4, top + c / 2}, 0.5,
             dash);
      }
    }
  }
  // Translucent white laid over the finished cells, brightest at the top left corner and gone at
  // the middle.
  NSGradient({{NSColor::colorWithWhite(1, 0.22), 0},
              {NSColor::colorWithWhite(1, 0), 0.5},
              {NSColor::colorWithWhite(1, 0.12), 1}})
      .drawFromPoint({0, 0}, {width, height});
  StrokeRoundedOutline(size, 0.75, w + kWindowRadius, 1.5, line);
  const double bolt = std::min(0.25 * w, 2.4);
  // Puts the bolt on the corner's diagonal, halfway across the band. With a width of 8 the corner
  // arc's centre is at 24 and the band's middle has radius 20, so k = 24 - 20 * 0.7071, about
  // 9.86. The other corners mirror it.
  const double k =
      (w + kWindowRadius) - ((w + kWindowRadius) - w / 2) * 0.70710678;
  for (const NSPoint centre :
       {NSPoint{k, k}, NSPoint{width - k, k}, NSPoint{k, height - k},
        NSPoint{width - k, height - k}}) {
    FillPath(NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(
                 centre.x - bolt, centre.y - bolt, 2 * bolt, 2 * bolt)),
             line);
  }
}

// Paints a diagonal metal gradient, fine horizontal lines, panel seams across the band and a row
// of rivets along each side.
void HalvexWindowFrameView::DrawHull(double w, NSSize size, bool dark) const {
  const double width = size.width;
  const double height = size.height;
  const NSColor edge = Pick(dark, RGB(217, 220, 225), RGB(93, 97, 104));
  const NSColor middle = Pick(dark, RGB(185, 189, 196), RGB(71, 74, 80));
  const NSColor seam = Pick(dark, RGB(143, 148, 156), RGB(44, 46, 51));
  NSGradient({{edge, 0}, {middle, 0.5}, {edge, 1}})
      .drawFromPoint({0, 0}, {width, height});
  const NSColor fine = NSColor::colorWithWhite(1, 0.08);
  for (double y = 1.5; y < height; y += 3) {
    BandLine(/*horizontal=*/true, y, w, height - w, width, w, 0.6, fine);
  }
  // Seams stop at least 60 points short of the far edge, which keeps them out of the corner there.
  // At a width of 1116 they fall at 120, 280, 440, 600, 760 and 920.
  for (double x = 120; x < width - 60; x += 160) {
    Line({x, 0}, {x, w}, 1, seam);
    Line({x, height - w}, {x, height}, 1, seam);
  }
  for (double y = 110; y < height - 60; y += 150) {
    Line({0, y}, {w, y}, 1, seam);
    Line({width - w, y}, {width, y}, 1, seam);
  }
  const NSColor rivet_fill = Pick(dark, RGB(244, 245, 247), RGB(138, 143, 151));
  // Rivets are at least 9 points apart: a width of 8 would give 6.4 and is raised to 9, while a
  // width of 20 gives 16.
  const double step = std::max(0.8 * w, 9.0);
  // Rivets keep to the straight sides. Nearer the ends the line at w / 2 would leave the middle of
  // the curved band.
  const double corner = w + kWindowRadius;
  auto rivet = [&](double x, double y) {
    NSBezierPath disc = NSBezierPath::bezierPathWithOvalInRect(
        NSMakeRect(x - 1.3, y - 1.3, 2.6, 2.6));
    FillPath(disc, rivet_fill);
    disc.lineWidth = 0.5;
    NSGraphicsContext::currentContext()->setStrokeColor(seam);
    disc.stroke();
  };
  for (double x = corner; x < width - corner; x += step) {
    rivet(x, w / 2);
    rivet(x, height - w / 2);
  }
  for (double y = corner; y < height - corner; y += step) {
    rivet(w / 2, y);
    rivet(width - w / 2, y);
  }
  StrokeRoundedOutline(size, 0.6, w + kWindowRadius, 1.2, seam);
}

// Paints a blue sheet with a fine grid, ruler ticks on all four sides and, on wide enough bands, a
// label and numerals along the top.
void HalvexWindowFrameView::DrawTelemetry(double w,
                                          NSSize size,
                                          bool dark) const {
  const double width = size.width;
  const double height = size.height;
  FillPath(NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, width, height)),
           Pick(dark, RGB(47, 109, 181), RGB(29, 67, 115)));
  const NSColor grid = NSColor::colorWithWhite(1, dark ? 0.07 : 0.1);
  // Grid lines run the full length of the view, and the clip from drawRect cuts out the part over
  // the window.
  for (double x = 3; x < width; x += 6) {
    Line({x, 0}, {x, height}, 0.5, grid);
  }
  for (double y = 3; y < height; y += 6) {
    Line({0, y}, {width, y}, 0.5, grid);
  }
  // The accent colour may have no sRGB form, in which case a fixed blue stands in. Either is moved
  // 80% of the way to white, so the fallback ends near (0.8, 0.9, 1).
  const std::optional<SRGBA> accent =
      NSColor::controlAccentColor().colorUsingSRGBColorSpace(
          effectiveAppearance());
  const NSColor highlight =
      Lighten(accent.value_or(SRGBA{0, 0.478, 1, 1}), 0.8);
  const NSColor tick = NSColor::colorWithWhite(1, dark ? 0.55 : 0.7);

  NSTextAttributes text;
  // Text grows with the band up to 7 points: a width of 14 gives 5.6, and from 17.5 on the cap
  // holds.
  text.font = NSFont::monospacedSystemFontOfSize(std::min(0.4 * w, 7.0),
                                                 NSFontWeightRegular);
  text.lineBreak = NSLineBreakByClipping;
  // Text is placed by its top, so taking off the ascender puts the baseline at 0.42 * w for any
  // font size.
  const double text_top = 0.42 * w - text.font.ascender();
  const double start = w + kWindowRadius;
  double label_end = start;
  // Bands narrower than 14 points get ticks but no text.
  const bool marks = w >= 14;
  if (marks) {
    const std::u16string label =
        space_name_.empty() ? u"HAL·VEX" : u"HAL·VEX ◦ " + space_name_;
    text.color = highlight;
    mac::DrawTextAtPoint(label, text, {start, text_top});
    // Remembers where the label ends, plus a gap of 4, so that the numerals below can keep clear
    // of it.
    label_end = start + mac::SizeOfText(label, text.font).width + 4;
  }

  // Ticks from the band's inner edge outwards; every 25th in the highlight
  // colour, drawn after the others.
  struct Tick {
    NSPoint from;
    NSPoint to;
  };
  std::vector<Tick> minor;
  std::vector<Tick> major;
  auto add = [&](int count, NSPoint from, NSPoint to) {
    (count % 25 == 0 ? major : minor).push_back({from, to});
  };
  // Every fifth tick reaches halfway across the band and the others a quarter. Multiples of 25 are
  // also multiples of 5, so the highlighted ticks are long ones.
  auto length = [&](int count) { return count % 5 == 0 ? 0.5 * w : 0.25 * w; };
  int count = 0;
  for (double x = start; x < width - start; x += 6, ++count) {
    add(count, {x, w}, {x, w - length(count)});
    add(count, {x, height - w}, {x, height - w + length(count)});
  }
  count = 0;
  for (double y = start; y < height - start; y += 6, ++count) {
    add(count, {w, y}, {w - length(count), y});
    add(count, {width - w, y}, {width - w + length(count), y});
  }
  for (const Tick& t : minor) {
    Line(t.from, t.to, 0.7, tick);
  }
  for (const Tick& t : major) {
    Line(t.from, t.to, 0.7, highlight);
  }
  if (marks) {
    text.color = tick;
    count = 0;
    for (double x = start; x < width - start; x += 6, ++count) {
      // Numerals go only at highlighted ticks, leaving out the first one, where the label begins,
      // and any that would start under the label.
      if (count == 0 || count % 25 != 0 || x + 2 < label_end) {
        continue;
      }
      char digits[16];
      // The number is the distance in points from the first tick: tick 25 at 6 points each reads
      // 0150.
      std::snprintf(digits, sizeof(digits), "%04d", count * 6);
      mac::DrawTextAtPoint(base::ASCIIToUTF16(digits), text, {x + 2, text_top});
    }
  }
}

// Maps a point in view coordinates, with y growing downwards, to the edges a drag there moves. A
// point in no band falls through to the right edge, so callers should pass points on the band.
HalvexWindowFrameView::Edges HalvexWindowFrameView::edgesAt(
    NSPoint point) const {
  const double w = frame_width_;
  const double corner = w + kWindowRadius;
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  const bool corner_x = point.x < corner || point.x > width - corner;
  const bool corner_y = point.y < corner || point.y > height - corner;
  Edges edges;
  // Corners reach past the band to the end of the curve. With a width of 8 the zone is 24 points,
  // so (5, 20) is top left while (5, 100) is only left. A view narrower than two zones can report
  // both left and right.
  if (corner_x && corner_y) {
    edges.left = point.x < corner;
    edges.right = point.x > width - corner;
    edges.top = point.y < corner;
    edges.bottom = point.y > height - corner;
    return edges;
  }
  if (point.y < w) {
    edges.top = true;
  } else if (point.y > height - w) {
    edges.bottom = true;
  } else if (point.x < w) {
    edges.left = true;
  } else {
    edges.right = true;
  }
  return edges;
}

// static
NSCursor* HalvexWindowFrameView::CursorFor(const Edges& edges) {
  if (mac::MacOSMajorVersion() >= kFrameResizeCursorMacOS) {
    // The edges combine as bits, so a corner asks for one diagonal cursor, such as top with left.
    unsigned position = 0;
    if (edges.top) {
      position |= NSCursorFrameResizePositionTop;
    }
    if (edges.left) {
      position |= NSCursorFrameResizePositionLeft;
    }
    if (edges.bottom) {
      position |= NSCursorFrameResizePositionBottom;
    }
    if (edges.right) {
      position |= NSCursorFrameResizePositionRight;
    }
    return NSCursor::frameResizeCursorFromPosition(
        position, NSCursorFrameResizeDirectionsAll);
  }
  // Before macOS 15 a corner gets the left-right cursor, because any side edge rules out the
  // vertical one.
  const bool vertical_only =
      (edges.top || edges.bottom) && !edges.left && !edges.right;
  return vertical_only ? NSCursor::resizeUpDownCursor()
                       : NSCursor::resizeLeftRightCursor();
}

void HalvexWindowFrameView::SetCursorAt(NSEvent* event) const {
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  if (NSCursor* cursor = CursorFor(edgesAt(point))) {
    cursor->set();
  }
}

void HalvexWindowFrameView::cursorUpdate(NSEvent* event) {
  SetCursorAt(event);
}

void HalvexWindowFrameView::mouseMoved(NSEvent* event) {
  SetCursorAt(event);
}

// Runs a nested event loop until the button is released, so the whole drag is handled within this
// one call.
void HalvexWindowFrameView::mouseDown(NSEvent* event) {
  mac::Strong<NSWindow> main = main_window_.Lock();
  if (!main) {
    return;
  }
  // Code run from the nested loop may drop the last other reference to this view, while the loop
  // still reads main_window_.
  mac::Strong<HalvexWindowFrameView> hold(this);
  SetCursorAt(event);
  const Edges edges =
      edgesAt(convertPointFromView(event->locationInWindow(), nullptr));
  // Every step works from the frame and mouse position at the press, not from the previous step,
  // so holding at the minimum size builds up no drift.
  const NSRect start = main->frame();
  const NSPoint mouse = event->locationInScreen();
  const NSSize min_frame = main->minSize();
  const double min_width = std::max(0.0, min_frame.width);
  const double min_height = std::max(0.0, min_frame.height);
  bool first = true;
  while (true) {
    mac::Strong<NSEvent> next = NSApp->nextEventMatchingMask(
        NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp,
        base::TimeTicks::Max(), NSEventTrackingRunLoopMode, /*dequeue=*/true);
    if (!next || next->type() == NSEventTypeLeftMouseUp) {
      return;
    }
    // The window can be closed or hidden during the drag, so it is looked up again for each event.
    main = main_window_.Lock();
    if (!main || !main->isVisible()) {
      return;
    }
    // Only a real drag brings the app and window forward; a plain click on the band does not.
    if (first) {
      first = false;
      NSApp->activate();
      main->makeKeyAndOrderFront(nullptr);
    }
    // Screen coordinates are used because the band's own window moves during the drag, which would
    // shift window coordinates under the mouse.
    const double dx = next->locationInScreen().x - mouse.x;
    const double dy = next->locationInScreen().y - mouse.y;
    NSRect frame = start;
    // The right edge stays put. From x 100 and width 800 with a minimum of 500, dragging 400 to
    // the right gives width 500 and x 900 - 500 = 400.
    if (edges.left) {
      frame.size.width = std::max(min_width, start.size.width - dx);
      frame.origin.x = NSMaxX(start) - frame.size.width;
    } else if (edges.right) {
      frame.size.width = std::max(min_width, start.size.width + dx);
    }
    // Screen y grows upwards, so dragging the bottom edge down makes dy negative and the window
    // taller, with its top edge fixed.
    if (edges.bottom) {
      frame.size.height = std::max(min_height, start.size.height - dy);
      frame.origin.y = NSMaxY(start) - frame.size.height;
    } else if (edges.top) {
      frame.size.height = std::max(min_height, start.size.height + dy);
      if (NSScreen* screen = main->screen()) {
        const double top = NSMaxY(screen->visibleFrame());
        // The top edge stops at the top of the screen's visible area: from y 60 with a top of 875
        // the height is at most 815. The minimum height is applied last and wins if the two
        // conflict.
        frame.size.height = std::max(
            min_height, std::min(frame.size.height, top - start.origin.y));
      }
    }
    main->setFrame(frame, /*display=*/true);
  }
}

// Starting disabled means the Place call that ends AttachToWindow shows nothing until a style asks
// for the band.
ShellWindowFrameBridgeMac::ShellWindowFrameBridgeMac() {
  last_style_.enabled = false;
  last_style_.style = 1;
  last_style_.width = 8;
}

// Observers go first, because their callbacks hold an unretained pointer to this bridge and hiding
// or closing windows can post notifications. Hide then detaches the band from its parent before it
// is closed.
ShellWindowFrameBridgeMac::~ShellWindowFrameBridgeMac() {
  for (const mac::Strong<NSObject>& token : observers_) {
    NSNotificationCenter::defaultCenter()->removeObserver(token.get());
  }
  observers_.clear();
  Hide();
  if (frame_window_) {
    frame_window_->close();
  }
}

void ShellWindowFrameBridgeMac::Attach(gfx::NativeWindow window) {
  AttachToWindow(GetNSWindow(window));
}

// A bridge serves one window for life: a null window or a second call does nothing.
void ShellWindowFrameBridgeMac::AttachToWindow(NSWindow* window) {
  if (!window || frame_window_) {
    return;
  }
  main_window_ = window;
  frame_window_ =
      mac::Make<HalvexWindowFrameWindow>(NSRect{}, NSWindowStyleMaskBorderless);
  // The strong reference owns the window, so closing it must not release it once more.
  frame_window_->setReleasedWhenClosed(false);
  frame_window_->setOpaque(false);
  frame_window_->setBackgroundColor(NSColor::clearColor());
  frame_window_->setHasShadow(false);
  frame_window_->setAnimationBehavior(NSWindowAnimationBehavior::kNone);
  frame_window_->setExcludedFromWindowsMenu(true);
  frame_window_->setAccessibilityElement(false);
  frame_view_ = mac::Make<HalvexWindowFrameView>(NSRect{});
  frame_view_->setMainWindow(window);
  frame_window_->setContentView(frame_view_.get());

  NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
  // The blocks hold the bridge through a weak view: the bridge owns the
  // view and removes the observers before it goes.
  auto place =
      base::BindRepeating([](ShellWindowFrameBridgeMac* bridge,
                             const NSNotification&) { bridge->Place(); },
                          base::Unretained(this));
  auto hide = base::BindRepeating([](ShellWindowFrameBridgeMac* bridge,
                                     const NSNotification&) { bridge->Hide(); },
                                  base::Unretained(this));
  // Moves need no observer, since AppKit moves a child window along with its parent. The main and
  // resign-main notifications are here for the band's alpha.
  for (const char* name :
       {NSWindowDidResizeNotification, NSWindowDidBecomeMainNotification,
        NSWindowDidResignMainNotification,
        NSWindowDidExitFullScreenNotification,
        NSWindowDidDeminiaturizeNotification}) {
    observers_.push_back(center->addObserverForName(name, window, place));
  }
  for (const char* name : {NSApplicationDidBecomeActiveNotification,
                           NSApplicationDidResignActiveNotification}) {
    observers_.push_back(center->addObserverForName(name, nullptr, place));
  }
  // These arrive before the change, when Place would still find the window in its normal state, so
  // they hide the band directly.
  for (const char* name : {NSWindowWillEnterFullScreenNotification,
                           NSWindowWillMiniaturizeNotification}) {
    observers_.push_back(center->addObserverForName(name, window, hide));
  }
  observers_.push_back(center->addObserverForName(
      NSWindowWillCloseNotification, window,
      base::BindRepeating(
          [](ShellWindowFrameBridgeMac* bridge, const NSNotification&) {
            // Clearing the flag keeps a later notification from making Place show the band again
            // on a closing window.
            bridge->last_style_.enabled = false;
            bridge->Hide();
          },
          base::Unretained(this))));
  observers_.push_back(center->addObserverForName(
      NSSystemColorsDidChangeNotification, nullptr,
      base::BindRepeating(
          [](ShellWindowFrameBridgeMac* bridge, const NSNotification&) {
            // The telemetry style reads the system accent colour as it draws, so it has to be
            // painted again.
            bridge->frame_view_->setNeedsDisplay(true);
          },
          base::Unretained(this))));
  Place();
}

void ShellWindowFrameBridgeMac::SetFrame(const ShellWindowFrameStyle& style) {
  // Compared before last_style_ is overwritten. A change of `enabled` alone needs no repaint,
  // since Place shows or hides the band.
  const bool changed = style.style != last_style_.style ||
                       style.width != last_style_.width ||
                       style.space_name != last_style_.space_name;
  last_style_ = style;
  if (!frame_view_) {
    return;
  }
  frame_view_->setStyle(style.style);
  frame_view_->setFrameWidth(std::min<double>(style.width, kMaxBandWidth));
  frame_view_->setSpaceName(style.space_name);
  if (changed) {
    frame_view_->setNeedsDisplay(true);
  }
  Place();
}

// Works out visibility, frame and alpha afresh from the current state, so it can run any number of
// times and from any notification.
void ShellWindowFrameBridgeMac::Place() {
  mac::Strong<NSWindow> main = main_window_.Lock();
  if (!main || !frame_window_) {
    return;
  }
  // A band that is not a positive, finite width shows nothing.
  const double w = std::min<double>(last_style_.width, kMaxBandWidth);
  const bool shown = !main->isInFullScreen() && last_style_.enabled &&
                     !main->isMiniaturized() && main->isVisible() && w > 0;
  if (!shown) {
    Hide();
    return;
  }
  const NSRect frame = main->frame();
  // A main window at (40, 60) of 1100 by 760 with a band of 8 gives (32, 52) and 1116 by 776.
  frame_window_->setFrame(
      NSMakeRect(frame.origin.x - w, frame.origin.y - w,
                 frame.size.width + 2 * w, frame.size.height + 2 * w),
      /*display=*/true);
  frame_window_->setAlphaValue(
      main->isMainWindow() && NSApp->isActive() ? 1 : kInactiveAlpha);
  // Adding the child also puts it on screen, below the main window, which covers its middle. The
  // check avoids adding it again on every resize.
  if (frame_window_->parentWindow() != main.get()) {
    main->addChildWindow(frame_window_.get(), NSWindowOrderingMode::kBelow);
  }
  SetOutset(w);
}

void ShellWindowFrameBridgeMac::Hide() {
  if (frame_window_) {
    // Detaching is what lets a later Place show the band again, as it adds the child only when the
    // parent is not already the main window.
    if (NSWindow* parent = frame_window_->parentWindow()) {
      parent->removeChildWindow(frame_window_.get());
    }
    frame_window_->orderOut(nullptr);
  }
  SetOutset(0);
}

// Does nothing when the main window is gone or is not a NativeWidgetMacNSWindow, since the cast
// then yields null.
void ShellWindowFrameBridgeMac::SetOutset(double outset) {
  if (auto* window =
          dynamic_cast<NativeWidgetMacNSWindow*>(main_window_.get())) {
    window->setHalvexAccessibilityOutset(outset);
  }
}

// The bridge comes back unattached, and the caller has to call Attach before a band can appear.
std::unique_ptr<ShellWindowFrameBridge> CreateShellWindowFrameBridgeMac() {
  return std::make_unique<ShellWindowFrameBridgeMac>();
}

}  // namespace halvex
