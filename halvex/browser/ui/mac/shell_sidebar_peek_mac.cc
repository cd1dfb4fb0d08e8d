/*
 * Draws the sidebar's ring, tint and reset button by hand and lets a button action run a closure.
 * Setters store the state and ask for a redraw, and drawRect later turns that state into shapes
 * and colours, so a change shows only once the view is painted again. The painting methods ignore
 * the dirty rectangle and cover their whole bounds. An action sent to the block target arrives in
 * performAction, which passes it to invoke.
 */
#include "halvex/browser/ui/mac/shell_sidebar_peek_mac.h"

#include <algorithm>
#include <cmath>

#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

constexpr double kRingRadius = 18;
constexpr double kRingLine = 2.5;

bool IsDarkView(const NSView* view) {
  return view->effectiveAppearance().dark;
}

}  // namespace

HalvexSidebarPeek::~HalvexSidebarPeek() = default;

// Ring.

HalvexPrivateRing::~HalvexPrivateRing() = default;

void HalvexPrivateRing::setProgress(double progress) {
  // The not-a-number test must come first, because std::clamp would hand such a value straight
  // back. Otherwise 1.7 becomes 1 and -0.5 becomes 0.
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  setNeedsDisplay(true);
}

void HalvexPrivateRing::setPast(bool past) {
  past_ = past;
  setNeedsDisplay(true);
}

void HalvexPrivateRing::drawRect(NSRect) {
  const NSRect b = bounds();
  const NSPoint c = {NSMidX(b), NSMidY(b)};
  // The circle keeps its size and is centred in whatever bounds the view has. In a 46 by 46 view
  // the centre is (23, 23) and the square starts at (5, 5) and is 36 wide.
  const NSRect circle = NSMakeRect(c.x - kRingRadius, c.y - kRingRadius,
                                   2 * kRingRadius, 2 * kRingRadius);
  const NSColor indigo = NSColor::systemIndigoColor();
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  if (past_) {
    indigo.colorWithAlphaComponent(0.22).set();
    NSBezierPath::bezierPathWithOvalInRect(circle).fill();
  }
  NSBezierPath track = NSBezierPath::bezierPathWithOvalInRect(circle);
  track.lineWidth = kRingLine;
  // Each stroke sets its own colour first, since the disc above may have left a different one in
  // the context.
  context->setStrokeColor(indigo.colorWithAlphaComponent(0.25));
  track.stroke();
  if (progress_ > 0) {
    NSBezierPath arc;
    // Angles are in degrees with 90 at the top, and a clockwise sweep lowers them. Progress 0.25
    // ends at 0, the right-hand side, and 1 ends at -270, a full turn.
    arc.appendBezierPathWithArcWithCenter(c, kRingRadius, 90,
                                          90 - 360 * progress_,
                                          /*clockwise=*/true);
    arc.lineWidth = kRingLine;
    arc.lineCapStyle = NSLineCapStyleRound;
    context->setStrokeColor(indigo);
    arc.stroke();
  }
}

// Tint.

HalvexPrivateTint::~HalvexPrivateTint() = default;

void HalvexPrivateTint::drawRect(NSRect) {
  NSColor::systemIndigoColor()
      .colorWithAlphaComponent(IsDarkView(this) ? 0.22 : 0.14)
      .set();
  // Source-over blends the translucent colour with what lies beneath. A plain copy would replace
  // those pixels.
  NSRectFillUsingOperation(bounds(), NSCompositingOperationSourceOver);
}

// Reset button.

HalvexResetButton::HalvexResetButton(NSRect frame) : NSButton(frame) {
  setBordered(false);
}

HalvexResetButton::~HalvexResetButton() = default;

void HalvexResetButton::setWords(const std::u16string& words, bool confirming) {
  confirming_ = confirming;
  setTitle(words);
  setAccessibilityLabel(words);
  setNeedsDisplay(true);
}

void HalvexResetButton::drawRect(NSRect) {
  const NSRect b = bounds();
  // While confirming, the full red applies whether or not the button is pressed; the highlight
  // only deepens the pale fill.
  const NSColor red = NSColor::systemRedColor();
  (confirming_ ? red
               : red.colorWithAlphaComponent(isHighlighted() ? 0.24 : 0.14))
      .set();
  NSBezierPath::bezierPathWithRoundedRect(b, 10, 10).fill();
  const NSColor foreground = confirming_ ? NSColor::whiteColor() : red;
  const NSImage icon = NSImage::imageWithSystemSymbolName(
      "trash", {12, NSFontWeightRegular, foreground});
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(14, NSFontWeightSemibold);
  attributes.color = foreground;
  attributes.lineBreak = NSLineBreakByClipping;
  const NSSize text = mac::LayoutText(title(), attributes, 0).size;
  const NSSize image = icon.size();
  // Icon, a gap of 6 and text are centred as one group. With a width of 260, text 40 wide and an
  // icon 14 wide, the icon starts at (260 - 60) / 2 = 100 and the text at 120.
  const double icon_x =
      std::round((b.size.width - (text.width + 6 + image.width)) / 2);
  const double icon_y = std::round((b.size.height - image.height) / 2);
  NSGraphicsContext::currentContext()->DrawImage(
      icon, NSMakeRect(icon_x, icon_y, image.width, image.height));
  mac::DrawTextAtPoint(title(), attributes,
                       {icon_x + image.width + 6,
                        std::round((b.size.height - text.height) / 2)});
}

// Editor view and block target.

HalvexEditorView::~HalvexEditorView() = default;

HalvexBlockTarget::HalvexBlockTarget(base::RepeatingClosure block)
    : block_(std::move(block)) {}

HalvexBlockTarget::~HalvexBlockTarget() = default;

void HalvexBlockTarget::invoke(NSObject*) {
  if (block_) {
    block_.Run();
  }
}

bool HalvexBlockTarget::performAction(SEL action, NSObject* sender) {
  if (action != SEL("invoke:")) {
    return NSObject::performAction(action, sender);
  }
  invoke(sender);
  // The action counts as handled even when the block is null; other selectors are left to
  // NSObject.
  return true;
}

}  // namespace halvex
