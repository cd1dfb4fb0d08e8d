/*
 * Lays out the find bar and the tab it folds into, and turns typing, keys and clicks into calls on
 * ShellPageOverlayDelegate. Neither view searches or changes its own visibility on a command:
 * closing, folding and unfolding are reported, and the views change when their owner calls
 * setState or setHidden. In setState, two serial numbers tell a fresh request for focus or new
 * text from a mere refresh, so results can arrive while the user types without disturbing the
 * field. The delegate is a plain pointer and is checked before each call, since detachDelegate may
 * have cleared it.
 */
#include "halvex/browser/ui/mac/shell_find_bar_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

namespace {

// These match the fixed coordinates in FindHandleTabPath, which spans x 0 to 104 and is 10 tall.
// Changing one without the other would misfit the mask and the outline.
constexpr double kHandleWidth = 104;
constexpr double kTabHeight = 10;

// Rounded up so that a fractional text height, say 15.2, gets 16 and the glyphs are not cut.
double CeilHeight(const NSView* view) {
  return std::ceil(view->fittingSize().height);
}

}  // namespace

void HalvexFindFieldGround::drawRect(NSRect) {
  const NSRect b = bounds();
  NSColor::colorWithWhite(0.5, 0.12).set();
  // A radius of half the height rounds the ends fully: 14 for the 28 tall ground.
  NSBezierPath::bezierPathWithRoundedRect(b, b.size.height / 2,
                                          b.size.height / 2)
      .fill();
}

// Find bar.

HalvexFindBar::HalvexFindBar(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      background_(MakeOverlayBackground(18, true, false)),
      ground_(mac::Make<HalvexFindFieldGround>()),
      icon_(mac::Make<NSImageView>()),
      field_(mac::Make<NSTextField>()),
      count_(NSTextField::labelWithString(u"")) {
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      "magnifyingglass", {12, NSFontWeightRegular, NSColor()}));
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  field_->setBezeled(false);
  field_->setDrawsBackground(false);
  field_->setFont(NSFont::systemFontOfSize(13));
  field_->setPlaceholderString(Localized(u"Find in Page", u"在网页中查找"));
  field_->setScrollable(true);
  field_->setUsesSingleLineMode(true);
  field_->setLineBreakMode(NSLineBreakByClipping);
  // The bar receives its own field's edits and key commands. The destructor has to undo this.
  field_->setDelegate(this);
  count_->setFont(
      NSFont::monospacedDigitSystemFontOfSize(12, NSFontWeightRegular));
  count_->setTextColor(NSColor::secondaryLabelColor());
  count_->setAlignment(NSTextAlignmentRight);
  previous_ = MakeButton("chevron.left", Localized(u"Previous", u"上一个"),
                         [](HalvexFindBar* bar) { bar->findNext(false); });
  next_ = MakeButton("chevron.right", Localized(u"Next", u"下一个"),
                     [](HalvexFindBar* bar) { bar->findNext(true); });
  fold_ = MakeButton("chevron.down", Localized(u"Collapse", u"收起"),
                     [](HalvexFindBar* bar) { bar->foldBar(); });
  close_ = MakeButton("xmark", Localized(u"Close", u"关闭"),
                      [](HalvexFindBar* bar) { bar->closeBar(); });
  // Later subviews lie above earlier ones, so the background comes first, then the ground, then
  // the icon, field and count that sit on it. The casts give the braced list a single element
  // type.
  for (NSView* view :
       {background_.get(), static_cast<NSView*>(ground_.get()),
        static_cast<NSView*>(icon_.get()), static_cast<NSView*>(field_.get()),
        static_cast<NSView*>(count_.get()),
        static_cast<NSView*>(previous_.get()),
        static_cast<NSView*>(next_.get()), static_cast<NSView*>(fold_.get()),
        static_cast<NSView*>(close_.get())}) {
    addSubview(view);
  }
  // There is nothing to step through until setState brings a total above 0. The bar itself also
  // stays hidden until a state that is shown and not folded.
  previous_->setEnabled(false);
  next_->setEnabled(false);
  setHidden(true);
}

HalvexFindBar::~HalvexFindBar() {
  // The field can outlive the bar if something else holds a reference, and must not call back into
  // a destroyed delegate.
  field_->setDelegate(nullptr);
}

// Each button's action is a captureless lambda passed as a function pointer and bound to a weak
// reference to the bar. A strong reference would form a cycle from bar to button to callback and
// back, and a press after the bar is gone does nothing.
mac::Strong<HalvexBarButton> HalvexFindBar::MakeButton(
    const char* symbol,
    const std::u16string& label,
    void (*press)(HalvexFindBar*)) {
  auto button = mac::Make<HalvexBarButton>(symbol, label);
  button->setRound(true);
  button->setAction(base::BindRepeating(
      [](mac::Weak<HalvexFindBar> bar, void (*press)(HalvexFindBar*)) {
        if (bar) {
          press(bar.get());
        }
      },
      mac::Weak<HalvexFindBar>(this), press));
  return button;
}

// Lays out at once, so the subview frames are correct as soon as the call returns.
void HalvexFindBar::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

void HalvexFindBar::layout() {
  const NSRect b = bounds();
  const double w = b.size.width;
  const double m = b.size.height / 2;
  background_->setFrame(b);
  // Works leftwards from the right edge, with 24 wide buttons and gaps of 4. At width 320, close
  // is at x 292, fold at 264, next at 236 and previous at 208.
  double x = w - 4;
  for (HalvexBarButton* button :
       {close_.get(), fold_.get(), next_.get(), previous_.get()}) {
    button->setFrame(NSMakeRect(x - 24, m - 12, 24, 24));
    x -= 28;
  }
  // 120 is the left margin of 4 plus the 116 for the buttons and gaps. At width 320 the ground
  // runs from 4 to 204, 4 short of the previous button. Below 120 the width is held at 0, not
  // negative.
  const NSRect ground = NSMakeRect(4, m - 14, std::max(w - 120, 0.0), 28);
  ground_->setFrame(ground);
  icon_->setFrame(NSMakeRect(NSMinX(ground) + 10, m - 7, 14, 14));
  const double count_h = CeilHeight(count_.get());
  // The count keeps a fixed 44 wide slot, ending 10 inside the ground, so the field does not move
  // as digits change. At width 320 it starts at 150.
  const double count_x = NSMaxX(ground) - 10 - 44;
  count_->setFrame(NSMakeRect(count_x, m - count_h / 2, 44, count_h));
  const double field_x = NSMaxX(icon_->frame()) + 6;
  const double field_h = CeilHeight(field_.get());
  // The field fills what is left between icon and count: from 34 to 146 at width 320. At width 200
  // the count starts at 30 and the difference is -8, which is clamped to 0.
  field_->setFrame(NSMakeRect(field_x, m - field_h / 2,
                              std::max(count_x - 4 - field_x, 0.0), field_h));
}

void HalvexFindBar::setState(const ShellFindBarState& state) {
  // Both comparisons need the previous state, so they must come before state_ is overwritten.
  const bool focus = state.shown && state.focus_serial != state_.focus_serial;
  const bool replaced = state.text_serial != state_.text_serial;
  state_ = state;
  setHidden(!state.shown || state.folded);
  // The field and count keep their old contents while the bar is not shown, but the new serials
  // are already stored.
  if (!state.shown) {
    return;
  }
  // An editor exists while the field is being edited, and then the user's text wins over the
  // state's. With "abcd" typed, a result for "abc" under the same text serial leaves "abcd" alone.
  // A new text serial replaces it.
  NSTextView* editor = field_->currentEditor();
  if ((replaced || !editor) && field_->stringValue() != state.text) {
    field_->setStringValue(state.text);
  }
  if (replaced && editor) {
    // Selecting the replaced text lets the next keystroke overwrite it.
    editor->selectAll(nullptr);
  }
  // The numbers are shown as sent, without a check against each other: 9 of 3 gives "9/3".
  if (state.total >= 1) {
    count_->setStringValue(base::UTF8ToUTF16(
        base::StringPrintf("%d/%d", state.current, state.total)));
    count_->setTextColor(NSColor::secondaryLabelColor());
  } else if (state.searched && !state.text.empty()) {
    // The red "0/0" needs a search that has run and a text to search for. Until then the count
    // stays empty, so no failure flashes up while a search is pending.
    count_->setStringValue(u"0/0");
    count_->setTextColor(NSColor::systemRedColor());
  } else {
    count_->setStringValue(u"");
  }
  previous_->setEnabled(state.total > 0);
  next_->setEnabled(state.total > 0);
  // Comes last, so the bar is visible and the final text is in the field when it is selected. A
  // request that arrives while folded is not kept: its serial is stored above, and focus after
  // unfolding takes a new serial.
  if (focus && !state.folded && window()) {
    field_->selectText(nullptr);
  }
}

void HalvexFindBar::findNext(bool forward) {
  if (delegate_) {
    delegate_->OnFindNext(forward);
  }
}

void HalvexFindBar::closeBar() {
  if (delegate_) {
    delegate_->OnFindBarClosed();
  }
}

// Reports the wish to fold. The bar stays visible until a state with folded set comes back.
void HalvexFindBar::foldBar() {
  if (delegate_) {
    delegate_->OnFindBarFolded(true);
  }
}

void HalvexFindBar::controlTextDidChange(const NSNotification&) {
  NSTextView* editor = field_->currentEditor();
  // A composition in progress is searched once it is committed.
  if (editor && editor->hasMarkedText()) {
    return;
  }
  if (delegate_) {
    // Takes the live text from the editor when there is one, else the field's own value.
    delegate_->OnFindTextChanged(editor ? editor->string()
                                        : field_->stringValue());
  }
}

bool HalvexFindBar::controlTextViewDoCommandBySelector(NSControl*,
                                                       NSTextView*,
                                                       SEL command) {
  // Returning true marks the command as handled, so the field does not act on it too.
  if (command == SEL("insertNewline:")) {
    NSEvent* event = NSApp->currentEvent();
    // The selector carries no modifier keys, so Shift is read from the event being handled. With
    // no current event the search goes forward.
    findNext(!(event && (event->modifierFlags() & NSEventModifierFlagShift)));
    return true;
  }
  if (command == SEL("cancelOperation:")) {
    closeBar();
    return true;
  }
  // Other commands, such as moving the caret, are left to the field.
  return false;
}

// Handle.

NSBezierPath FindHandleTabPath(double dy, bool closed) {
  NSBezierPath path;
  // Starts at the bottom left, rises over 10 units to the top edge, runs straight to x 94 and
  // falls to the bottom right. The right curve mirrors the left about x 52: its control points
  // 99.5 and 98.5 are 104 minus 4.5 and 5.5.
  path.moveToPoint({0, dy + 10});
  path.curveToPoint({10, dy}, {5.5, dy + 10}, {4.5, dy});
  path.lineToPoint({94, dy});
  path.curveToPoint({104, dy + 10}, {99.5, dy}, {98.5, dy + 10});
  // Closing adds the bottom edge, which the stroked outline leaves out.
  if (closed) {
    path.closePath();
  }
  return path;
}

void HalvexFindHandleEdge::drawRect(NSRect) {
  const NSRect b = bounds();
  // The tab occupies the bottom 10 of the view. In a 24 tall handle it starts at y 14, which
  // leaves room above for the shadow.
  const double dy = b.size.height - kTabHeight;
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // The shadow is part of the graphics state. Restoring after the fill keeps it off the outline
  // and the chevron.
  context->saveGraphicsState();
  NSShadow shadow;
  shadow.shadowColor = NSColor::blackColor().colorWithAlphaComponent(0.12);
  shadow.shadowBlurRadius = 3;
  shadow.shadowOffset = {0, 1};
  shadow.set();
  NSColor::windowBackgroundColor().colorWithAlphaComponent(0.72).set();
  FindHandleTabPath(dy, true).fill();
  context->restoreGraphicsState();

  NSBezierPath outline = FindHandleTabPath(dy, false);
  outline.lineWidth = 0.5;
  (effectiveAppearance().dark
       ? NSColor::whiteColor().colorWithAlphaComponent(0.22)
       : NSColor::blackColor().colorWithAlphaComponent(0.2))
      .setStroke();
  outline.stroke();

  // The chevron is centred in an 8 wide box. In a 104 x 24 view x0 is 48 and base is 17, so it
  // runs from (49, 20) over (52, 18) to (55, 20). With y growing downwards it points up.
  const double x0 = (b.size.width - 8) / 2;
  const double base = b.size.height - 7;
  NSBezierPath chevron;
  chevron.moveToPoint({x0 + 1, base + 3});
  chevron.lineToPoint({x0 + 4, base + 1});
  chevron.lineToPoint({x0 + 7, base + 3});
  chevron.lineWidth = 1.8;
  chevron.lineCapStyle = NSLineCapStyleRound;
  chevron.lineJoinStyle = NSLineJoinStyleRound;
  NSColor::secondaryLabelColor().setStroke();
  chevron.stroke();
}

HalvexFindHandle::HalvexFindHandle(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      blur_(mac::Make<NSVisualEffectView>()),
      edge_(mac::Make<HalvexFindHandleEdge>()) {
  blur_->setMaterial(NSVisualEffectMaterial::kHUDWindow);
  blur_->setBlendingMode(NSVisualEffectBlendingMode::kWithinWindow);
  blur_->setState(NSVisualEffectState::kActive);
  // The mask cuts the blur to the tab's shape. It is drawn with dy 0 because the blur view covers
  // just the 10 tall strip, not the whole handle.
  blur_->setMaskImage(
      NSImage::imageWithSize({kHandleWidth, kTabHeight}, /*flipped=*/true,
                             base::BindRepeating([](NSRect) {
                               NSColor::blackColor().set();
                               FindHandleTabPath(0, true).fill();
                               return true;
                             })));
  addSubview(blur_.get());
  addSubview(edge_.get());
  setAccessibilityLabel(Localized(u"Expand Find Bar", u"展开查找栏"));
  setAlphaValue(kFindHandleRestingAlpha);
  NSView::setHidden(true);
}

HalvexFindHandle::~HalvexFindHandle() = default;

void HalvexFindHandle::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

void HalvexFindHandle::layout() {
  const NSRect b = bounds();
  blur_->setFrame(
      NSMakeRect(0, b.size.height - kTabHeight, b.size.width, kTabHeight));
  edge_->setFrame(b);
}

void HalvexFindHandle::setHidden(bool hidden) {
  // The view can be hidden under the pointer, with no mouseExited to dim it. Resetting here makes
  // the next showing start at the resting opacity.
  if (hidden) {
    setAlphaValue(kFindHandleRestingAlpha);
  }
  NSView::setHidden(hidden);
}

NSView* HalvexFindHandle::hitTest(NSPoint point) {
  // The point is in the superview's coordinates, hence frame() and not bounds(). Returning this
  // view keeps hits from the blur subview and makes the strip above the tab clickable as well.
  return !isHidden() && NSPointInRect(point, frame()) ? this : nullptr;
}

void HalvexFindHandle::mouseUp(NSEvent* event) {
  // Acts on release inside the view, so dragging off before letting go cancels the click. A null
  // source view means the point is in window coordinates.
  if (NSPointInRect(convertPointFromView(event->locationInWindow(), nullptr),
                    bounds())) {
    unfold();
  }
}

void HalvexFindHandle::setOpacity(double opacity) {
  // With reduced motion the opacity jumps straight to its value instead of fading.
  if (OverlayReduceMotion()) {
    setAlphaValue(opacity);
    return;
  }
  AnimateOverlayAlpha(this, opacity, 0.15);
}

void HalvexFindHandle::unfold() {
  if (delegate_) {
    delegate_->OnFindBarFolded(false);
  }
}

bool HalvexFindHandle::accessibilityPerformPress() {
  // Takes the same path as a click. The result is true even when no delegate is left to hear it.
  unfold();
  return true;
}

void HalvexFindHandle::updateTrackingAreas() {
  // Tracking is limited to the key window, so the tab does not brighten under the pointer in a
  // window behind it.
  ReplaceOverlayTrackingArea(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexFindHandle::mouseEntered(NSEvent*) {
  setOpacity(1);
}

void HalvexFindHandle::mouseExited(NSEvent*) {
  setOpacity(kFindHandleRestingAlpha);
}

}  // namespace halvex
