/*
 * Supplies the controls, labels, backgrounds and shadows that the shell window's popups are put
 * together from. Hover changes arrive through the tracking area that updateTrackingAreas installs,
 * while a left press is followed to its end inside mouseDown, which pulls events itself. Both
 * paths set hovered_ or pressed_ and ask for a redraw, and the drawing code picks its fills from
 * those two flags. Callbacks run from local copies while a strong reference is held, because they
 * may remove the control they belong to. The card shadow is shaped in layout, so it follows the
 * view's size.
 */
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"

#include <cmath>

#include "base/functional/bind.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

// The rect passed is empty because NSTrackingInVisibleRect makes AppKit follow the visible
// rectangle instead. The old area must go first, as it would otherwise keep reporting beside the
// new one; on the first call there is none.
void ReplaceHoverTracking(NSView* view,
                          mac::Strong<NSTrackingArea>* area,
                          unsigned active) {
  if (*area) {
    view->removeTrackingArea(area->get());
  }
  *area = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingMouseEnteredAndExited | NSTrackingInVisibleRect | active, view);
  view->addTrackingArea(area->get());
}

// The drawing handler may run long after this call has returned. BindRepeating stores its own
// copies of the radius, letter, fill and font, so the caller's references need not live on.
NSImage LetterTileImage(double size,
                        double radius,
                        const std::u16string& letter,
                        const NSColor& fill,
                        const NSFont& font) {
  return NSImage::imageWithSize(
      {size, size}, true,
      base::BindRepeating(
          [](double radius, const std::u16string& letter, const NSColor& fill,
             const NSFont& font, NSRect rect) {
            fill.set();
            NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius)
                .fill();
            NSTextAttributes attributes;
            attributes.font = font;
            attributes.color = NSColor::whiteColor();
            attributes.lineBreak = NSLineBreakByClipping;
            // The size gives the corner from which the letter is centred: in a 32-point tile, a
            // letter 10 wide and 16 high starts at (11, 8).
            const NSSize text = mac::SizeOfText(letter, font);
            mac::DrawTextAtPoint(letter, attributes,
                                 {(rect.size.width - text.width) / 2,
                                  (rect.size.height - text.height) / 2});
            return true;
          },
          radius, letter, fill, font));
}

mac::Strong<NSView> MakeRoundedPanel(NSView* content,
                                     double radius,
                                     NSVisualEffectMaterial material) {
  if (mac::MacOSMajorVersion() >= kGlassMajorVersion) {
    auto glass = mac::Make<NSGlassEffectView>(NSRect{});
    glass->setStyle(NSGlassEffectViewStyle::kRegular);
    glass->setCornerRadius(radius);
    if (content) {
      glass->setContentView(content);
    }
    return glass;
  }
  auto effect = mac::Make<NSVisualEffectView>(NSRect{});
  effect->setMaterial(material);
  effect->setBlendingMode(NSVisualEffectBlendingMode::kWithinWindow);
  // Keeps the material's active look even when the window is not key.
  effect->setState(NSVisualEffectState::kActive);
  // The layer has to exist before it is configured. A corner radius alone rounds just the
  // background, so masksToBounds is needed to clip the content subview too.
  effect->setWantsLayer(true);
  effect->layer()->cornerRadius = radius;
  effect->layer()->masksToBounds = true;
  if (content) {
    content->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    effect->addSubview(content);
  }
  return effect;
}

NSView* HitAsWhole(NSView* view, NSView* hit) {
  return hit && hit->isDescendantOf(view) ? view : nullptr;
}

HalvexExtensionPressable::HalvexExtensionPressable(NSRect frame)
    : NSView(frame) {}

HalvexExtensionPressable::~HalvexExtensionPressable() = default;

void HalvexExtensionPressable::setTrackAlways(bool on) {
  track_always_ = on;
  // A tracking area's options are fixed when it is made, so a control in a window needs a new one
  // at once. Without a window only the flag is stored, for the next updateTrackingAreas to read.
  if (window()) {
    updateTrackingAreas();
  }
}

void HalvexExtensionPressable::drawHoverWithRadius(double radius) {
  if (!hovered_ && !pressed_) {
    return;
  }
  NSColor::labelColor().colorWithAlphaComponent(pressed_ ? 0.14 : 0.08).set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), radius, radius).fill();
}

NSView* HalvexExtensionPressable::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexExtensionPressable::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  ReplaceHoverTracking(
      this, &tracking_,
      track_always_ ? NSTrackingActiveAlways : NSTrackingActiveInKeyWindow);
}

void HalvexExtensionPressable::mouseEntered(NSEvent*) {
  hovered_ = true;
  setNeedsDisplay(true);
}

void HalvexExtensionPressable::mouseExited(NSEvent*) {
  hovered_ = false;
  setNeedsDisplay(true);
}

void HalvexExtensionPressable::SetPressed(bool pressed) {
  pressed_ = pressed;
  setNeedsDisplay(true);
}

void HalvexExtensionPressable::RunContextAction() {
  // A copy: the action may replace the control's callbacks or free it.
  base::RepeatingClosure context = context_action_;
  if (context) {
    context.Run();
  }
}

void HalvexExtensionPressable::mouseDown(NSEvent* event) {
  // A control-click is handed over before the loop starts, so it never shows as pressed and waits
  // for no release.
  if (event->modifierFlags() & NSEventModifierFlagControl) {
    rightMouseDown(event);
    return;
  }
  // The action, or an event handled in the loop, may drop the last other reference; this one keeps
  // the members valid until the method returns.
  mac::Strong<HalvexExtensionPressable> hold(this);
  SetPressed(true);
  // With no context action a long press has nothing to run, so the wait is unlimited and a press
  // of any length can still end as a click.
  base::TimeTicks deadline = context_action_
                                 ? base::TimeTicks::Now() + kPressableLongPress
                                 : base::TimeTicks::Max();
  while (true) {
    mac::Strong<NSEvent> next = NSApp->nextEventMatchingMask(
        NSEventMaskLeftMouseUp | NSEventMaskLeftMouseDragged, deadline,
        NSEventTrackingRunLoopMode, /*dequeue=*/true);
    if (!next) {
      // A long press, or no more events to come.
      SetPressed(false);
      // A finite deadline means the time ran out before the pointer ever left the control. The
      // loop ends with the button still down, so the later release cannot run action_ as well.
      if (deadline != base::TimeTicks::Max()) {
        RunContextAction();
      }
      return;
    }
    // Read afresh on each pass, since the control may leave its window during the press; inside is
    // then false and a release runs nothing.
    NSWindow* w = window();
    const bool inside =
        w &&
        NSPointInRect(
            convertPointFromView(
                w->convertPointFromScreen(next->locationInScreen()), nullptr),
            bounds());
    if (next->type() == NSEventTypeLeftMouseDragged) {
      // Only crossing the edge matters, and the first crossing cancels the long press for good.
      // Leaving after 50 ms, waiting 600 ms and returning to release gives a click and no context
      // action.
      if (inside != pressed_) {
        SetPressed(inside);
        deadline = base::TimeTicks::Max();
      }
      continue;
    }
    // Cleared first, so the action finds the control released.
    SetPressed(false);
    base::RepeatingClosure action = action_;
    if (inside && action) {
      action.Run();
    }
    return;
  }
}

void HalvexExtensionPressable::rightMouseDown(NSEvent*) {
  mac::Strong<HalvexExtensionPressable> hold(this);
  RunContextAction();
}

// Runs the click's action without a pressed state, and reports success even when no action is set.
bool HalvexExtensionPressable::accessibilityPerformPress() {
  mac::Strong<HalvexExtensionPressable> hold(this);
  base::RepeatingClosure action = action_;
  if (action) {
    action.Run();
  }
  return true;
}

bool HalvexExtensionPressable::accessibilityPerformShowMenu() {
  mac::Strong<HalvexExtensionPressable> hold(this);
  RunContextAction();
  return true;
}

HalvexPanelButton::HalvexPanelButton(int style)
    : HalvexExtensionPressable(NSRect{}), style_(style) {
  // Hover then works in a panel that is not key, and acceptsFirstMouse, which returns the same
  // flag, lets the first click there act at once.
  setTrackAlways(true);
}

void HalvexPanelButton::setText(const std::u16string& text) {
  text_ = text;
  setAccessibilityLabel(text);
  setNeedsDisplay(true);
}

NSTextAttributes HalvexPanelButton::attributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(12);
  attributes.lineBreak = NSLineBreakByClipping;
  switch (style_) {
    case 0:
      attributes.color = NSColor::controlAccentColor();
      break;
    case 1:
      attributes.color = NSColor::secondaryLabelColor();
      break;
    case 3:
      attributes.color = NSColor::alternateSelectedControlTextColor();
      break;
    default:
      attributes.color = NSColor::labelColor();
      break;
  }
  return attributes;
}

NSSize HalvexPanelButton::fittingSize() const {
  const NSSize text = mac::SizeOfText(text_, attributes().font);
  // Rounding up keeps the text from being cut by a fraction. Capsules add 12 points at each side
  // and 3 above and below: text of 27.3 by 14.6 becomes 28 by 15, then 52 by 21.
  NSSize size{std::ceil(text.width), std::ceil(text.height)};
  if (style_ == 2 || style_ == 3) {
    size.width += 24;
    size.height += 6;
  }
  return size;
}

void HalvexPanelButton::drawRect(NSRect) {
  const NSRect b = bounds();
  const double radius = b.size.height / 2;
  NSTextAttributes text = attributes();
  const bool lit = hovered() || pressed();
  if (style_ == 2) {
    NSColor::colorWithWhite(0.5, lit ? 0.24 : 0.16).set();
    NSBezierPath::bezierPathWithRoundedRect(b, radius, radius).fill();
  } else if (style_ == 3) {
    NSColor fill = NSColor::controlAccentColor();
    // Tested before hover, because a pressed button normally has the pointer over it as well.
    if (pressed()) {
      fill = fill.blendedColorWithFraction(0.2, NSColor::blackColor());
    } else if (hovered()) {
      fill = fill.blendedColorWithFraction(0.1, NSColor::blackColor());
    }
    fill.set();
    NSBezierPath::bezierPathWithRoundedRect(b, radius, radius).fill();
  } else if (lit) {
    text.color = text.color.colorWithAlphaComponent(0.75);
  }
  const NSSize size = mac::SizeOfText(text_, text.font);
  mac::DrawTextAtPoint(text_, text,
                       {std::round((b.size.width - size.width) / 2),
                        (b.size.height - size.height) / 2});
}

HalvexExtensionsPanel::HalvexExtensionsPanel(NSRect content,
                                             unsigned style_mask)
    : NSPanel(content, style_mask) {}

NSRect HalvexExtensionsPanel::constrainFrameRect(NSRect frame,
                                                 const NSScreen* screen) const {
  // The base class shifts a frame to suit the screen; a keyable panel stays exactly where it was
  // put.
  return keyable_ ? frame : NSPanel::constrainFrameRect(frame, screen);
}

HalvexCardShadow::HalvexCardShadow(double radius)
    : NSView(NSRect{}), radius_(radius), caster_(mac::Make<NSView>(NSRect{})) {
  setWantsLayer(true);
  caster_->setWantsLayer(true);
  CALayer* layer = caster_->layer();
  layer->shadowColor = NSColor::blackColor();
  layer->shadowOpacity = 0.24;
  layer->shadowRadius = 16;
  layer->shadowOffset = {0, -5};
  addSubview(caster_.get());
}

void HalvexCardShadow::layout() {
  const NSRect card = NSInsetRect(bounds(), 40, 40);
  // Such a card has no room for its corners. The caster and mask stay as they were: at radius 12,
  // bounds of 100 by 100 leave a 20-point card, and 20 <= 24 returns here.
  if (card.size.width <= 2 * radius_ || card.size.height <= 2 * radius_) {
    return;
  }
  caster_->setFrame(card);
  // The path is in the caster's own coordinates, so it starts at (0, 0) and not at the card's (40,
  // 40).
  caster_->layer()->shadowPath = NSBezierPath::bezierPathWithRoundedRect(
      NSMakeRect(0, 0, card.size.width, card.size.height), radius_, radius_);
  mac::Strong<CAShapeLayer> mask = mac::Make<CAShapeLayer>();
  mask->bounds = bounds();
  // Under the even-odd rule a point inside both shapes counts twice and is left out, which cuts
  // the card's outline from the rectangle. The outline is half a point smaller on each side, and
  // its radius shrinks to match.
  NSBezierPath path = NSBezierPath::bezierPathWithRect(bounds());
  path.appendPath(NSBezierPath::bezierPathWithRoundedRect(
      NSInsetRect(card, 0.5, 0.5), radius_ - 0.5, radius_ - 0.5));
  mask->path = path;
  mask->fillRule = CAFillRule::kEvenOdd;
  layer()->mask = mask;
}

mac::Strong<NSTextField> PanelLineLabel(const std::u16string& text,
                                        NSFont font,
                                        NSColor color) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(text);
  label->setFont(font);
  label->setTextColor(std::move(color));
  label->setLineBreakMode(NSLineBreakByTruncatingTail);
  return label;
}

mac::Strong<NSTextField> PanelWrappingLabel(const std::u16string& text,
                                            NSFont font,
                                            NSColor color) {
  mac::Strong<NSTextField> label = NSTextField::wrappingLabelWithString(text);
  label->setSelectable(false);
  label->setFont(font);
  label->setTextColor(std::move(color));
  return label;
}

double PanelLabelHeight(const NSTextField& label) {
  return std::ceil(label.fittingSize().height);
}

double PanelWrappedHeight(const NSTextField& label,
                          double width,
                          double height) {
  return std::ceil(
      label.cellSizeForBounds(NSMakeRect(0, 0, width, height)).height);
}

mac::Strong<NSView> ShadowWrap(NSView* card, double radius) {
  // The card must have its size before the call; its origin is discarded. A 300 by 200 card gives
  // a 380 by 280 container, and the 40-point margin has to match the inset in
  // HalvexCardShadow::layout.
  const NSSize size = card->frame().size;
  mac::Strong<NSView> container =
      mac::Make<NSView>(NSMakeRect(0, 0, size.width + 80, size.height + 80));
  mac::Strong<HalvexCardShadow> shadow = mac::Make<HalvexCardShadow>(radius);
  shadow->setFrame(container->bounds());
  shadow->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  // Added before the card, so the card is drawn over it.
  container->addSubview(shadow.get());
  card->setFrame({{40, 40}, size});
  card->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  container->addSubview(card);
  return container;
}

HalvexPanelTint::HalvexPanelTint(NSRect frame) : NSView(frame) {
  setWantsLayer(true);
  layer()->cornerRadius = 12;
  layer()->cornerCurve = kCACornerCurveContinuous;
}

// AppKit calls this instead of drawRect because wantsUpdateLayer is true, and again when the
// appearance changes, so the colour follows light and dark.
void HalvexPanelTint::updateLayer() {
  layer()->backgroundColor =
      NSColor::windowBackgroundColor().colorWithAlphaComponent(0.72);
}

void HalvexPanelSeparator::drawRect(NSRect) {
  NSColor::separatorColor().set();
  // The line fills the bounds, so the view's frame decides its thickness and direction.
  NSRectFill(bounds());
}

}  // namespace halvex
