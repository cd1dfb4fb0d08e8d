/*
 * Draws and lays out the surfaces that float over or stand in for pages. The views place their
 * subviews by hand as soon as their frame or content changes, so they are correct without waiting
 * for a layout pass. The zoom notice is the one with a life of its own: setNotice() stores the
 * record, shows the view and starts a timer, and the timer fades it out if no newer notice has
 * come and the pointer is elsewhere. Its buttons lead through run() to the delegate, with the tab
 * id of the stored notice. Timers, animations and button callbacks hold their view weakly, since
 * it may be gone when they run.
 */
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

mac::Strong<NSTextField> MakeLabel(const std::u16string& text,
                                   NSFont font,
                                   NSColor color) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(text);
  label->setFont(font);
  label->setTextColor(std::move(color));
  return label;
}

// A finite point value; anything else counts as `fallback`.
double Finite(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

mac::Strong<NSView> MakeOverlayBackground(double radius,
                                          bool tint_on_glass,
                                          bool tint_on_effect) {
  // Chosen at run time. Either view is returned with an empty frame, so the caller has to size it.
  if (mac::MacOSMajorVersion() >= kGlassMajorVersion) {
    auto glass = mac::Make<NSGlassEffectView>(NSRect{});
    glass->setCornerRadius(radius);
    if (tint_on_glass) {
      glass->setContentView(mac::Make<HalvexZoomNoticeTint>(radius).get());
    }
    return glass;
  }
  auto effect = mac::Make<NSVisualEffectView>(NSRect{});
  effect->setMaterial(NSVisualEffectMaterial::kHUDWindow);
  effect->setBlendingMode(NSVisualEffectBlendingMode::kWithinWindow);
  effect->setState(NSVisualEffectState::kActive);
  // The layer has to exist before the next lines use it. A corner radius alone does not cut off
  // subviews; masksToBounds makes the blur and a tint follow the rounded shape.
  effect->setWantsLayer(true);
  effect->layer()->cornerRadius = radius;
  effect->layer()->masksToBounds = true;
  if (tint_on_effect) {
    auto tint = mac::Make<HalvexZoomNoticeTint>(radius);
    // The effect view has no size yet, so the tint must stretch with it when it is placed later.
    tint->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    effect->addSubview(tint.get());
  }
  return effect;
}

bool OverlayReduceMotion() {
  return NSWorkspace::sharedWorkspace()
      ->accessibilityDisplayShouldReduceMotion();
}

void AnimateOverlayAlpha(NSView* view,
                         double alpha,
                         double duration,
                         base::OnceClosure done) {
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](mac::Weak<NSView> view, double alpha, double duration,
             NSAnimationContext* context) {
            // Set before the alpha change, because an animation takes the duration its context has
            // when it starts. If the view is already gone, the group animates nothing.
            context->setDuration(duration);
            if (view) {
              context->animateAlpha(view.get(), alpha);
            }
          },
          mac::Weak<NSView>(view), alpha, duration),
      std::move(done));
}

void ReplaceOverlayTrackingArea(NSView* view,
                                mac::Strong<NSTrackingArea>* area,
                                unsigned options) {
  // `area` is empty on the first call. Without the removal the view would keep the old area and
  // get its enter and exit events twice. The empty rectangle is ignored with
  // NSTrackingInVisibleRect, and `options` must name when tracking is active, as AppKit requires.
  if (*area) {
    view->removeTrackingArea(area->get());
  }
  *area = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingMouseEnteredAndExited | NSTrackingInVisibleRect | options,
      view);
  view->addTrackingArea(area->get());
}

// Empty state.

HalvexEmptyState::HalvexEmptyState()
    : title_(MakeLabel(Localized(u"No Open Tabs", u"没有打开的标签页"),
                       NSFont::systemFontOfSize(17, NSFontWeightSemibold),
                       NSColor::labelColor())),
      body_(MakeLabel(
          Localized(
              u"Press ⌘T to open a page, or open a saved page from the sidebar",
              u"按 ⌘T 打开网页，或从侧栏打开一条收藏"),
          NSFont::systemFontOfSize(13),
          NSColor::secondaryLabelColor())) {
  for (NSTextField* label : {title_.get(), body_.get()}) {
    label->setAlignment(NSTextAlignmentCenter);
    label->setLineBreakMode(NSLineBreakByTruncatingTail);
    addSubview(label);
  }
}

HalvexEmptyState::~HalvexEmptyState() = default;

void HalvexEmptyState::setCovered(double covered) {
  // NaN is not equal to itself, so without the second test a repeated NaN would lay out again each
  // time. No redraw is requested because drawRect() does not depend on the covered width.
  if (covered == covered_ || (std::isnan(covered) && std::isnan(covered_))) {
    return;
  }
  covered_ = covered;
  layout();
}

void HalvexEmptyState::setHole(NSRect hole) {
  if (hole == hole_) {
    return;
  }
  // The hole both narrows the room for the text and changes the painted shape, so it needs layout
  // and redraw; the restore hole below affects painting alone.
  hole_ = hole;
  layout();
  setNeedsDisplay(true);
}

void HalvexEmptyState::setRestoreHole(bool restore_hole) {
  if (restore_hole == restore_hole_) {
    return;
  }
  restore_hole_ = restore_hole;
  setNeedsDisplay(true);
}

void HalvexEmptyState::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

// Centres the two lines in the strip between the covered part on the left and the hole, or the
// right edge without one. With 200 covered and a hole starting at 700, the text gets x 200 and
// width 500; with 900 covered, x stops at 700 and the width is 0. In a height of 600, lines of 20
// and 16 make a block of 40 with the gap of 4, so the title starts at 280 and the body at 304.
void HalvexEmptyState::layout() {
  const NSRect b = bounds();
  // Never below zero, even for a hole starting left of the view, since clamp() needs its upper
  // bound to be no less than its lower one.
  const double limit =
      std::max(0.0, NSIsEmptyRect(hole_) ? b.size.width : hole_.origin.x);
  // A covered width that is not a number covers nothing; one too large
  // covers everything up to the limit.
  const double x =
      std::clamp(Finite(covered_, covered_ > 0 ? limit : 0), 0.0, limit);
  const double width = limit - x;
  const double t = title_->fittingSize().height;
  const double h = body_->fittingSize().height;
  const double top = std::round((b.size.height - (t + 4 + h)) / 2);
  title_->setFrame(NSMakeRect(x, top, width, std::ceil(t)));
  body_->setFrame(NSMakeRect(x, top + t + 4, width, std::ceil(h)));
}

void HalvexEmptyState::drawRect(NSRect) {
  const NSRect b = bounds();
  NSColor::windowBackgroundColor().set();
  const bool hole = !NSIsEmptyRect(hole_);
  // With nothing to cut out, a plain fill is enough.
  if (!hole && !restore_hole_) {
    NSRectFill(b);
    return;
  }
  // The card's shape: its left corners rounded, the right ones square.
  const NSBezierPath card =
      NSBezierPath::bezierPathWithRoundedRectCorners(hole_, 12, 0, 0, 12);
  NSBezierPath surface = NSBezierPath::bezierPathWithRect(b);
  if (hole) {
    surface.appendPath(card);
  }
  if (restore_hole_) {
    // A circle 22 wide, 5 points from the right and bottom edges; y grows downwards in this
    // flipped view. At 800 by 600 it spans 773 to 795 and 573 to 595.
    surface.appendPath(NSBezierPath::bezierPathWithOvalInRect(
        NSMakeRect(b.size.width - 27, b.size.height - 27, 22, 22)));
  }
  // Under this rule a point inside the outer rectangle and one hole is enclosed twice, an even
  // count, and stays unpainted, so what lies behind shows through.
  surface.windingRule = NSWindingRule::kEvenOdd;
  surface.fill();
  if (!hole) {
    return;
  }
  // The card's shadow falls to its left; the card itself is not painted.
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // The clip and the shadow belong to this fill alone; restoring the state keeps them out of later
  // drawing.
  context->saveGraphicsState();
  // The clip ends at the hole's left edge. The black fill below starts there and is cut away
  // entirely, leaving just the part of its shadow that spills to the left.
  context->Clip(NSMakeRect(0, 0, std::max(0.0, hole_.origin.x), b.size.height));
  NSShadow shadow;
  shadow.shadowColor = NSColor::blackColor().colorWithAlphaComponent(0.24);
  shadow.shadowBlurRadius = 20;
  shadow.shadowOffset = {-8, 0};
  shadow.set();
  NSColor::blackColor().set();
  card.fill();
  context->restoreGraphicsState();
}

// Status pill.

HalvexStatusPill::HalvexStatusPill()
    : background_(MakeOverlayBackground(11, false, false)),
      label_(MakeLabel(u"",
                       NSFont::systemFontOfSize(11),
                       NSColor::secondaryLabelColor())) {
  // Cutting the middle keeps both the start and the end of a long link target readable.
  label_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
  addSubview(background_.get());
  addSubview(label_.get());
}

HalvexStatusPill::~HalvexStatusPill() = default;

// Does not resize the pill; whoever places it asks preferredWidth() again after a new text.
void HalvexStatusPill::setText(const std::u16string& text) {
  label_->setStringValue(text);
  layout();
}

// The 24 covers the insets of 10 on both sides that layout() uses, plus 4 to spare so that
// rounding does not truncate the text. A text 80.3 wide gives 81 + 24 = 105, of which the label
// gets 85.
double HalvexStatusPill::preferredWidth() const {
  return std::ceil(
             mac::SizeOfText(label_->stringValue(), label_->font()).width) +
         24;
}

void HalvexStatusPill::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

void HalvexStatusPill::layout() {
  const NSRect b = bounds();
  background_->setFrame(b);
  // The label keeps its own height and is centred; a pill narrower than its insets gives it zero
  // width, not a negative one.
  const double h = std::ceil(label_->fittingSize().height);
  label_->setFrame(NSMakeRect(10, (b.size.height - h) / 2,
                              std::max(b.size.width - 20, 0.0), h));
}

// Tint.

HalvexZoomNoticeTint::HalvexZoomNoticeTint(double radius) {
  setWantsLayer(true);
  layer()->cornerRadius = radius;
  // Called once by hand so the tint has its colour from the start.
  updateLayer();
}

// A layer holds a fixed colour, not one that follows light and dark mode, so it is worked out
// afresh whenever AppKit asks the view to update its layer.
void HalvexZoomNoticeTint::updateLayer() {
  layer()->backgroundColor =
      NSColor::windowBackgroundColor().colorWithAlphaComponent(0.72);
}

// Zoom notice.

HalvexZoomNotice::HalvexZoomNotice(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      background_(MakeOverlayBackground(15, true, false)),
      percent_(MakeLabel(
          u"100%",
          NSFont::monospacedDigitSystemFontOfSize(13, NSFontWeightMedium),
          NSColor::labelColor())),
      out_(
          mac::Make<HalvexBarButton>("minus", Localized(u"Zoom Out", u"缩小"))),
      in_(mac::Make<HalvexBarButton>("plus", Localized(u"Zoom In", u"放大"))),
      reset_(NSButton::buttonWithTitle(Localized(u"Reset", u"重置"),
                                       this,
                                       SEL("reset:"))) {
  percent_->setAlignment(NSTextAlignmentCenter);
  reset_->setBordered(false);
  reset_->setAttributedTitle(reset_->title(), NSFont::systemFontOfSize(12),
                             NSColor::linkColor());
  reset_->setFont(NSFont::systemFontOfSize(12));
  reset_->setContentTintColor(NSColor::linkColor());
  // Stays disabled until a notice reports a zoom other than the default.
  reset_->setEnabled(false);
  // Shared by the zoom-out (0) and zoom-in (1) buttons. Reset takes another way: its selector
  // arrives in performAction().
  auto on = [](mac::Weak<HalvexZoomNotice> notice, int action) {
    if (notice) {
      notice->run(action);
    }
  };
  out_->setAction(
      base::BindRepeating(on, mac::Weak<HalvexZoomNotice>(this), 0));
  in_->setAction(base::BindRepeating(on, mac::Weak<HalvexZoomNotice>(this), 1));
  // The background is added first so that it lies beneath the text and the buttons.
  for (NSView* view :
       {background_.get(), static_cast<NSView*>(percent_.get()),
        static_cast<NSView*>(out_.get()), static_cast<NSView*>(in_.get()),
        static_cast<NSView*>(reset_.get())}) {
    addSubview(view);
  }
  // Hidden and transparent at once: the first notice then counts as one that was hidden, and its
  // fade-in starts from zero.
  setAlphaValue(0);
  setHidden(true);
}

HalvexZoomNotice::~HalvexZoomNotice() = default;

// The 120 is the left edge of the reset button in layout(), 112, plus a margin of 8, so the two
// must change together. A button 33.4 wide gives 34 + 120 = 154.
double HalvexZoomNotice::preferredWidth() const {
  return std::ceil(reset_->fittingSize().width) + 120;
}

void HalvexZoomNotice::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

// Fixed columns, centred vertically: the percentage at 8 to 56, the buttons at 60 to 82 and 86 to
// 108, then Reset from 112. At a height of 30 the middle is 15 and the zoom buttons start at 4.
void HalvexZoomNotice::layout() {
  const NSRect b = bounds();
  const double m = b.size.height / 2;
  background_->setFrame(b);
  const double h = std::ceil(percent_->fittingSize().height);
  percent_->setFrame(NSMakeRect(8, m - h / 2, 48, h));
  out_->setFrame(NSMakeRect(60, m - 11, 22, 22));
  in_->setFrame(NSMakeRect(86, m - 11, 22, 22));
  const NSSize reset = reset_->fittingSize();
  reset_->setFrame(NSMakeRect(112, m - reset.height / 2, std::ceil(reset.width),
                              reset.height));
}

void HalvexZoomNotice::setNotice(const ShellZoomNotice& notice) {
  // Read before the record is overwritten, as the end of this method needs to know whether the
  // serial changed.
  const int previous = notice_.serial;
  notice_ = notice;
  // Serial 0 stands for no notice; the view disappears at once, without a fade.
  if (notice.serial == 0) {
    fadeOut(false);
    return;
  }
  percent_->setStringValue(
      base::UTF8ToUTF16(base::StringPrintf("%d%%", notice.percent)));
  reset_->setEnabled(!notice.is_default);
  // A notice that was hidden (faded after an earlier change of the same
  // serial) needs a fade of its own; a shown one keeps the one it has.
  const bool was_hidden = isHidden();
  setHidden(false);
  AnimateOverlayAlpha(this, 1,
                      OverlayReduceMotion() ? 0 : kZoomNoticeFadeDuration);
  if (notice.serial != previous || was_hidden) {
    scheduleFade();
  }
}

// Timers are not cancelled; a newer serial makes older ones harmless. If serial 6 follows serial 5
// after one second, the first timer fires at two seconds, finds 6 in `fade_for_` and does nothing,
// and the second one fades the notice at three.
void HalvexZoomNotice::scheduleFade() {
  const int serial = notice_.serial;
  fade_for_ = serial;
  mac::DispatchAfterMain(
      FROM_HERE, base::Seconds(kZoomNoticeFadeDelay),
      base::BindOnce(
          [](mac::Weak<HalvexZoomNotice> notice, int serial) {
            if (notice) {
              notice->FadeIfStill(serial);
            }
          },
          mac::Weak<HalvexZoomNotice>(this), serial));
}

// A timer that comes due while the pointer is over the notice is dropped, not postponed;
// mouseExited() starts another.
void HalvexZoomNotice::FadeIfStill(int serial) {
  if (fade_for_ != serial || notice_.serial != serial || hovered_) {
    return;
  }
  fadeOut(true);
}

void HalvexZoomNotice::fadeOut(bool animated) {
  // Zero matches no timer of a real notice, so those still pending do nothing.
  fade_for_ = 0;
  if (animated && !OverlayReduceMotion()) {
    AnimateOverlayAlpha(this, 0, kZoomNoticeFadeDuration,
                        base::BindOnce(
                            [](mac::Weak<HalvexZoomNotice> notice) {
                              // A new notice may have brought the view back during the fade; its
                              // alpha is then no longer zero and the view must stay visible.
                              if (notice && notice->alphaValue() == 0) {
                                notice->setHidden(true);
                              }
                            },
                            mac::Weak<HalvexZoomNotice>(this)));
    return;
  }
  setAlphaValue(0);
  setHidden(true);
}

void HalvexZoomNotice::run(int action) {
  // Without a current notice there is no tab to act on, and the delegate is null once detached.
  if (delegate_ && notice_.serial != 0) {
    delegate_->OnZoomNoticeAction(notice_.tab_id, action);
  }
}

void HalvexZoomNotice::reset() {
  run(2);
}

// Receives the Reset button's target-action call; other selectors go on to NSView.
bool HalvexZoomNotice::performAction(SEL action, NSObject* sender) {
  if (action == SEL("reset:")) {
    reset();
    return true;
  }
  return NSView::performAction(action, sender);
}

void HalvexZoomNotice::updateTrackingAreas() {
  // Hovering is followed while the window is key, so the pointer does not hold the notice open
  // from another window.
  ReplaceOverlayTrackingArea(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexZoomNotice::mouseEntered(NSEvent*) {
  hovered_ = true;
}

void HalvexZoomNotice::mouseExited(NSEvent*) {
  hovered_ = false;
  // Needed because the timer may have come due and been dropped during the hover; without a new
  // one the notice would stay for good.
  scheduleFade();
}

// Focus line and fills.

void HalvexFocusLine::drawRect(NSRect) {
  NSColor::controlAccentColor().colorWithAlphaComponent(0.7).set();
  NSRectFill(bounds());
}

void HalvexPaneFill::setBlank(bool blank) {
  if (blank != blank_) {
    blank_ = blank;
    setNeedsDisplay(true);
  }
}

void HalvexPaneFill::drawRect(NSRect) {
  // A blank pane is covered by the solid window colour, while another pane keeps its content
  // visible under a thin black shade, stronger in dark mode, where a light one would hardly show.
  if (blank_) {
    NSColor::windowBackgroundColor().set();
  } else {
    NSColor::blackColor()
        .colorWithAlphaComponent(effectiveAppearance().dark ? 0.22 : 0.06)
        .set();
  }
  // Blends with what lies below; a plain NSRectFill() would replace it with the translucent colour
  // instead of shading it.
  NSRectFillUsingOperation(bounds(), NSCompositingOperationSourceOver);
}

}  // namespace halvex
