/*
 * Draws a floating page card with its toolbar, or a small round button when the card is folded,
 * and animates between the two. setBox() is the way in: it stores the record, starts or ends a
 * fold when the state changed, then refreshes and lays out the controls from the stored copy.
 * Input goes out the other way: buttons, edge drags and keys become delegate calls, and the card
 * changes size when a new record comes back. Such a call may re-enter setBox() or release the
 * view, so the order of steps around it matters.
 */
#include "halvex/browser/ui/mac/shell_box_view_mac.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_fold_flight_mac.h"
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

constexpr double kCardRadius = 12;
// Half of kControl, which turns the 22-pt square button into a circle.
constexpr double kRestoreRadius = 11;
constexpr double kControl = 22;
// The resize bands reach this far outside the card, and 2 pt into it.
constexpr double kEdgeOutset = 6;
constexpr double kEdgeInset = 2;
// How near the top-left corner a band point counts as the corner.
constexpr double kCornerReach = 14;
constexpr double kMaxAddressWidth = 460;

NSRect ToNSRect(const gfx::Rect& rect) {
  return NSMakeRect(rect.x(), rect.y(), rect.width(), rect.height());
}

gfx::RectF ToRectF(NSRect rect) {
  return gfx::RectF(rect.origin.x, rect.origin.y, rect.size.width,
                    rect.size.height);
}

// A size component from a dragged length: rounded, at least 0 and within
// what a gfx::Size holds.
int SizeComponent(double value) {
  // Casting NaN, infinity or an out-of-range double to int is undefined, so these are dealt with
  // before the cast: not finite or not positive gives 0, too large gives the largest int.
  if (!std::isfinite(value) || value <= 0) {
    return 0;
  }
  return static_cast<int>(std::min(
      std::round(value), static_cast<double>(std::numeric_limits<int>::max())));
}

std::u16string PageCount(size_t count) {
  return base::UTF8ToUTF16(base::StringPrintf("%zu", count));
}

}  // namespace

// Both ends clamp instead of wrapping: with 10 controls, Right at index 9 gives min(10, 9) = 9 and
// Left at 0 gives max(-1, 0) = 0. With nothing marked, Left gives 0 and Right gives 1 if there are
// two or more controls.
int MovedKeyIndex(int current, int count, uint16_t key_code) {
  if (count <= 0) {
    return -1;
  }
  switch (key_code) {
    case kVK_LeftArrow:
      return std::max(current - 1, 0);
    case kVK_RightArrow:
      return std::min(std::max(current, 0) + 1, count - 1);
    case kVK_Home:
      return 0;
    case kVK_End:
      return count - 1;
    default:
      return -1;
  }
}

// Each frame is converted to `view` first, because the toolbar controls sit in the bar and the
// restore button sits in the box view, so their own x values do not compare. The stable sort keeps
// the given order for equal x.
void SortByXIn(const NSView* view, std::vector<NSView*>* controls) {
  std::stable_sort(controls->begin(), controls->end(),
                   [view](NSView* a, NSView* b) {
                     return NSMinX(a->convertRectToView(a->bounds(), view)) <
                            NSMinX(b->convertRectToView(b->bounds(), view));
                   });
}

// Shift and Caps Lock are let through, so Shift+Tab counts as a plain Tab in keyDown().
bool HasNoCommandModifier(const NSEvent* event) {
  return (event->modifierFlags() &
          (NSEventModifierFlagCommand | NSEventModifierFlagOption |
           NSEventModifierFlagControl)) == 0;
}

// The bar and the restore button start hidden; the first setBox() decides which of them shows. The
// button actions hold the view weakly, since the view owns the buttons and a strong capture would
// form a cycle.
HalvexBoxView::HalvexBoxView(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      bar_(mac::Make<HalvexFlippedView>()),
      list_(mac::Make<HalvexBarButton>(
          "square.stack",
          Localized(u"Pages in the Box", u"浮层里的网页"))),
      count_(NSTextField::labelWithString(std::u16string())),
      back_(mac::Make<HalvexBarButton>("chevron.left",
                                       Localized(u"Back", u"后退"))),
      forward_(mac::Make<HalvexBarButton>("chevron.right",
                                          Localized(u"Forward", u"前进"))),
      reload_(mac::Make<HalvexBarButton>("arrow.clockwise",
                                         Localized(u"Reload", u"重新载入"))),
      address_(mac::Make<HalvexBarAddress>()),
      to_tab_(mac::Make<HalvexBarButton>(
          "arrow.up.left.square",
          Localized(u"Move to Tabs", u"转为标签页"))),
      to_split_(mac::Make<HalvexBarButton>(
          "rectangle.righthalf.filled",
          Localized(u"Open on the Right", u"转为右侧分屏"))),
      extensions_(
          mac::Make<HalvexBarButton>("puzzlepiece.extension",
                                     Localized(u"Extensions", u"扩展"))),
      site_info_(mac::Make<HalvexBarButton>(
          "info.circle",
          Localized(u"Site Information", u"网站信息"))),
      minimize_(mac::Make<HalvexBarButton>("minus",
                                           Localized(u"Minimize", u"最小化"))),
      close_(mac::Make<HalvexBarButton>(
          "xmark",
          Localized(u"Close This Page", u"关闭这个网页"))),
      restore_(mac::Make<NSButton>()) {
  count_->setFont(
      NSFont::monospacedDigitSystemFontOfSize(11, NSFontWeightSemibold));
  count_->setTextColor(NSColor::secondaryLabelColor());

  list_->setAction(base::BindRepeating(
      [](const mac::Weak<HalvexBoxView>& weak) {
        if (mac::Strong<HalvexBoxView> self = weak.Lock()) {
          self->showPagesMenu();
        }
      },
      mac::Weak<HalvexBoxView>(this)));
  SetButtonAction(back_.get(), kBoxBack);
  SetButtonAction(forward_.get(), kBoxForward);
  SetButtonAction(reload_.get(), kBoxStopOrReload);
  address_->setAction(base::BindRepeating(
      [](const mac::Weak<HalvexBoxView>& weak) {
        if (mac::Strong<HalvexBoxView> self = weak.Lock()) {
          self->act(kBoxEditAddress);
        }
      },
      mac::Weak<HalvexBoxView>(this)));
  SetButtonAction(to_tab_.get(), kBoxToTab);
  SetButtonAction(to_split_.get(), kBoxToSplit);
  // 6 is the action code the delegate receives for this button, in the same number space as the
  // named constants around it.
  SetButtonAction(extensions_.get(), 6);
  SetButtonAction(site_info_.get(), kBoxSiteInfo);
  SetButtonAction(minimize_.get(), kBoxFold);
  SetButtonAction(close_.get(), kBoxClose);

  bar_->addSubview(list_.get());
  bar_->addSubview(count_.get());
  // count_ is a plain label that cannot carry the keyboard mark, so it is not in BarControls() and
  // is added by hand right after list_.
  for (NSView* view : BarControls()) {
    if (view != list_.get()) {
      bar_->addSubview(view);
    }
  }
  bar_->setHidden(true);
  addSubview(bar_.get());

  restore_->setBordered(false);
  restore_->setWantsLayer(true);
  restore_->layer()->cornerRadius = kRestoreRadius;
  restore_->setToolTip(Localized(u"Show the Box", u"恢复临时浮层"));
  restore_->setTarget(this);
  restore_->setAction(SEL("restoreClicked:"));
  restore_->setHidden(true);
  addSubview(restore_.get());
}

// The run loop also retains the timer, so it must be invalidated here to stop. Going round
// endFold() means the delegate gets no closing fold report when the view dies in mid-fold.
HalvexBoxView::~HalvexBoxView() {
  if (fold_timer_) {
    fold_timer_->invalidate();
  }
}

void HalvexBoxView::SetButtonAction(HalvexBarButton* button, int action) {
  button->setAction(base::BindRepeating(
      [](const mac::Weak<HalvexBoxView>& weak, int action) {
        if (mac::Strong<HalvexBoxView> self = weak.Lock()) {
          self->act(action);
        }
      },
      mac::Weak<HalvexBoxView>(this), action));
}

// This order differs from the one on screen, where extensions and site info stand left of the two
// move buttons. keyControls() sorts by x for that reason.
std::vector<NSView*> HalvexBoxView::BarControls() const {
  return {list_.get(),      back_.get(),     forward_.get(),  reload_.get(),
          address_.get(),   to_tab_.get(),   to_split_.get(), extensions_.get(),
          site_info_.get(), minimize_.get(), close_.get()};
}

void HalvexBoxView::detachDelegate() {
  // Cleared before endFold(), which would otherwise report the end of an opening fold to the
  // delegate being detached.
  delegate_ = nullptr;
  endFold();
}

NSRect HalvexBoxView::cardRect() const {
  return ToNSRect(box_.card);
}

// The origin is 27 pt in from the right and bottom. With a radius of 11 the centre lies 27 - 11 =
// 16 pt from both edges and the rim 5 pt.
NSRect HalvexBoxView::restoreRect() const {
  const NSRect b = bounds();
  return NSMakeRect(b.size.width - 27, b.size.height - 27, kControl, kControl);
}

void HalvexBoxView::setBox(const ShellTemporaryBox& box) {
  // The delegate may answer a fold's start with a newer record, or drop
  // the view.
  mac::Strong<HalvexBoxView> hold(this);
  // Read before the record is overwritten: the pair of old and new state picks the fold's
  // direction.
  const int old_state = box_.state;
  box_ = box;
  // A record that is not open cancels a resize in progress, so the remaining drag events and the
  // release report nothing.
  if (box_.state != kBoxOpen) {
    drag_edges_ = kBoxEdgeNone;
    drag_moved_ = false;
  }
  const bool has_pages = !box_.pages.empty();
  // A fold needs a window, pages and a direct change between open and folded. Any other change
  // shows the new state at once.
  if (window() && has_pages && old_state == kBoxOpen &&
      box_.state == kBoxFolded) {
    startFold(true);
  } else if (window() && has_pages && old_state == kBoxFolded &&
             box_.state == kBoxOpen) {
    startFold(false);
  } else if (folding_) {
    // A repeated record for the state the fold is heading to lets it run on, so updates to the
    // title data or loading flag do not cut the animation short.
    const bool matches =
        fold_.away ? box_.state == kBoxFolded : box_.state == kBoxOpen;
    if (!matches || !window() || !has_pages) {
      endFold();
    }
  }

  // From the stored record: a newer one may have come meanwhile.
  const size_t pages = box_.pages.size();
  // Needed even when no fold started, since it also sets which of bar and restore button is
  // visible for the new state.
  showFold();
  count_->setStringValue(pages >= 2 ? PageCount(pages) : std::u16string());
  back_->setEnabled(box_.can_back);
  forward_->setEnabled(box_.can_forward);
  if (box_.loading) {
    reload_->setSymbol("xmark", Localized(u"Stop Loading", u"停止载入"));
  } else {
    reload_->setSymbol("arrow.clockwise", Localized(u"Reload", u"重新载入"));
  }
  address_->setAddress(box_.address, box_.secure);
  to_split_->setEnabled(box_.state == kBoxOpen);
  restore_->setAttributedTitle(PageCount(pages),
                               NSFont::boldSystemFontOfSize(12),
                               NSColor::controlAccentColor());
  // Runs after the label and address are set, because their measured widths decide where the
  // toolbar controls go.
  layoutBar();
  setNeedsDisplay(true);
}

// The restore button hangs on the view's bottom-right corner, so a new frame has to move it even
// when the record stays the same.
void HalvexBoxView::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layoutBar();
}

// Fills the bar from both ends and gives the address what is left, in coordinates of the bar. For
// a 600-pt card with one page, reload ends at 74 and extensions starts at 444, so the pill may use
// 84 to 434, that is 350 pt at most.
void HalvexBoxView::layoutBar() {
  const NSRect card = cardRect();
  const double strip = std::max(0, box_.bar_height);
  bar_->setFrame(NSMakeRect(NSMinX(card), NSMinY(card),
                            std::max(0.0, card.size.width), strip));
  const double width = std::max(0.0, card.size.width);
  // Centres the 22-pt controls in the strip: a height of 36 gives (36 - 22) / 2 = 7.
  const double c = std::round((strip - kControl) / 2);

  double x = 8;
  const bool listed = box_.pages.size() >= 2;
  list_->setHidden(!listed);
  count_->setHidden(!listed);
  if (listed) {
    list_->setFrame(NSMakeRect(8, c, kControl, kControl));
    const NSSize size = count_->fittingSize();
    count_->setFrame(NSMakeRect(28, std::round((strip - size.height) / 2),
                                size.width, size.height));
    // The label starts at 28 and is size.width wide, so the next button follows it with a 4-pt
    // gap.
    x = 30 + size.width + 2;
  }
  for (HalvexBarButton* button : {back_.get(), forward_.get(), reload_.get()}) {
    button->setFrame(NSMakeRect(x, c, kControl, kControl));
    x += kControl;
  }

  double right = width - 30;
  close_->setFrame(NSMakeRect(right, c, kControl, kControl));
  right -= kControl;
  minimize_->setFrame(NSMakeRect(right, c, kControl, kControl));
  right -= 8 + kControl;
  to_split_->setFrame(NSMakeRect(right, c, kControl, kControl));
  right -= kControl;
  to_tab_->setFrame(NSMakeRect(right, c, kControl, kControl));
  right -= 8 + kControl;
  site_info_->setFrame(NSMakeRect(right, c, kControl, kControl));
  right -= kControl;
  extensions_->setFrame(NSMakeRect(right, c, kControl, kControl));

  const double low = NSMaxX(reload_->frame()) + 10;
  const double high = NSMinX(extensions_->frame()) - 10;
  // high - low turns negative on a narrow card, and the outer max keeps the width at 0 then.
  const double pill = std::max(0.0, std::min({address_->preferredWidth(),
                                              kMaxAddressWidth, high - low}));
  // The pill is centred on the card, not on its gap, then pushed back into the gap. A 350-pt pill
  // in a 600-pt card would start at 125 and end at 475, past the limit of 434, so it moves to 84.
  double pill_x = std::floor((width - pill) / 2);
  if (pill_x < low) {
    pill_x = low;
  } else if (pill_x + pill > high) {
    pill_x = high - pill;
  }
  address_->setFrame(
      NSMakeRect(pill_x, std::round((strip - 16) / 2), pill, 16));

  restore_->setFrame(restoreRect());
  CALayer* layer = restore_->layer();
  layer->backgroundColor =
      NSColor::windowBackgroundColor().colorWithAlphaComponent(0.92);
  // Works out the ring again by the same rule as markKeyControl(), so a layout while the button
  // holds the mark does not wipe it.
  const bool marked = has_keys_ && key_control_.get() == restore_.get();
  layer->borderColor =
      marked ? NSColor::keyboardFocusIndicatorColor()
             : NSColor::labelColor().colorWithAlphaComponent(0.12);
  layer->borderWidth = marked ? 2 : 0.5;
}

// Drawing.

void HalvexBoxView::drawRect(NSRect) {
  if (box_.state != kBoxOpen && !folding_) {
    return;
  }
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // The fold's fade applies to the card alone; full alpha is back before the travelling outlines
  // are drawn.
  context->setAlpha(folding_ ? fold_frame_.content : 1);
  drawCard();
  context->setAlpha(1);
  if (folding_) {
    DrawFoldOutlines(fold_frame_.outlines);
  }
}

void HalvexBoxView::drawCard() {
  const NSRect card = cardRect();
  if (NSIsEmptyRect(card)) {
    return;
  }
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  const NSBezierPath outline = NSBezierPath::bezierPathWithRoundedRectCorners(
      card, kCardRadius, 0, 0, kCardRadius);
  // std::clamp needs its low bound not above its high one. The early return for an empty card
  // ensures a positive height here. A bar taller than the card is cut to the card.
  const double strip =
      std::clamp(static_cast<double>(box_.bar_height), 0.0, card.size.height);
  // The saved state keeps the shadow off the stroke and the accent line drawn further down.
  context->saveGraphicsState();
  NSShadow shadow;
  shadow.shadowColor = NSColor::blackColor().colorWithAlphaComponent(0.24);
  shadow.shadowBlurRadius = 20;
  shadow.shadowOffset = NSSize{-8, 0};
  shadow.set();
  NSColor::windowBackgroundColor().setFill();
  // Once the page has painted, the fill covers the strip alone and leaves the page area open.
  // Before that, and during a fold, the whole card is filled.
  if (folding_ || !box_.page_painted) {
    outline.fill();
  } else if (strip > 0) {
    NSBezierPath::bezierPathWithRoundedRectCorners(
        NSMakeRect(NSMinX(card), NSMinY(card), card.size.width, strip),
        kCardRadius, 0, 0, 0)
        .fill();
  }
  context->restoreGraphicsState();

  NSBezierPath stroke = outline;
  stroke.lineWidth = 0.5;
  NSColor::labelColor().colorWithAlphaComponent(0.12).setStroke();
  stroke.stroke();

  // The accent line is the strip's last 2 pt, so a thinner strip has no room for it. With the card
  // at y 40 and a bar of 36 it covers 74 to 76.
  if (box_.focused && !box_.pages.empty() && strip >= 2) {
    NSColor::controlAccentColor().colorWithAlphaComponent(0.7).setFill();
    NSRectFill(
        NSMakeRect(NSMinX(card), NSMinY(card) + strip - 2, card.size.width, 2));
  }
}

// Derives visibility and dimming from the state, the fold and the focus, so callers change those
// first and then call this. The bar stays up during a fold so that it can fade: unfocused with
// content at 0.5 its alpha is 0.45 * 0.5 = 0.225.
void HalvexBoxView::showFold() {
  bar_->setHidden(!(box_.state == kBoxOpen || folding_));
  double alpha = box_.focused || has_keys_ ? 1 : 0.45;
  if (folding_) {
    alpha *= fold_frame_.content;
  }
  bar_->setAlphaValue(alpha);
  restore_->setHidden(!(box_.state == kBoxFolded && !folding_));
  setNeedsDisplay(true);
}

// Fold animation.

void HalvexBoxView::startFold(bool away) {
  mac::Strong<HalvexBoxView> hold(this);
  // Has to come before fold_ is replaced, because endFold() reads the old fold's direction to
  // decide whether to report its end.
  endFold();
  const bool outline = !OverlayReduceMotion();
  fold_ = MakeShellBoxFold(away, outline, ToRectF(cardRect()),
                           ToRectF(restoreRect()), kCardRadius, kRestoreRadius);
  fold_start_ = CACurrentMediaTime();
  // Frame 0 is computed now so that a redraw before the first tick does not use the last fold's
  // final frame.
  ComputeShellFoldFrameInto(fold_, 0, &fold_frame_);
  folding_ = true;
  const uint64_t serial = ++fold_serial_;
  // Opening folds are the ones reported. The flag and serial are set by now, so a record sent from
  // inside this call finds a running fold it can end or replace, and the timer is not yet created,
  // so a superseded start leaves none behind.
  if (!away && delegate_) {
    delegate_->OnBoxFolding(true);
    if (serial != fold_serial_ || !folding_) {
      // A record sent from the delegate call ended or restarted the fold.
      return;
    }
  }
  fold_timer_ = NSTimer::timerWithTimeInterval(
      1.0 / 60, true,
      base::BindRepeating(
          [](const mac::Weak<HalvexBoxView>& weak, NSTimer*) {
            if (mac::Strong<HalvexBoxView> self = weak.Lock()) {
              self->stepFold();
            }
          },
          mac::Weak<HalvexBoxView>(this)));
  // The common modes include event tracking, so the fold keeps moving while a menu is open or the
  // mouse is dragging.
  NSRunLoop::mainRunLoop()->addTimer(fold_timer_.get(), NSRunLoopCommonModes);
  showFold();
}

void HalvexBoxView::stepFold() {
  if (!folding_) {
    return;
  }
  // Progress comes from the clock and not from a count of ticks, so late ticks drop frames without
  // stretching the fold.
  ComputeShellFoldFrameInto(fold_, CACurrentMediaTime() - fold_start_,
                            &fold_frame_);
  if (fold_frame_.done) {
    endFold();
  } else {
    showFold();
  }
}

// Clears the flag first, so a nested call returns at once. The serial bump tells an interrupted
// startFold() to stop, and the final look is set before the delegate hears of it, since the
// delegate may send a new record.
void HalvexBoxView::endFold() {
  if (!folding_) {
    return;
  }
  mac::Strong<HalvexBoxView> hold(this);
  folding_ = false;
  ++fold_serial_;
  if (fold_timer_) {
    fold_timer_->invalidate();
    fold_timer_ = nullptr;
  }
  showFold();
  if (!fold_.away && delegate_) {
    delegate_->OnBoxFolding(false);
  }
}

// Resize edges and the mouse.

int HalvexBoxView::edgesAtPoint(NSPoint point) const {
  if (folding_ || box_.state != kBoxOpen || box_.pages.empty()) {
    return kBoxEdgeNone;
  }
  const NSRect card = cardRect();
  const double x = NSMinX(card);
  const double y = NSMinY(card);
  if (!(point.x >= x - kEdgeOutset && point.x < NSMaxX(card) &&
        point.y >= y - kEdgeOutset && point.y < NSMaxY(card))) {
    return kBoxEdgeNone;
  }
  // The left band reaches into the card beside the toolbar only. Further down those 2 pt belong to
  // the page.
  const double left_reach = point.y < y + box_.bar_height ? x + kEdgeInset : x;
  if (point.x < left_reach) {
    return point.y < y + kCornerReach ? kBoxEdgeCorner : kBoxEdgeLeft;
  }
  if (point.y < y + kEdgeInset) {
    return point.x < x + kCornerReach ? kBoxEdgeCorner : kBoxEdgeTop;
  }
  return kBoxEdgeNone;
}

NSCursor* HalvexBoxView::CursorForEdges(int edges) {
  switch (edges) {
    case kBoxEdgeTop:
      return NSCursor::resizeUpDownCursor();
    case kBoxEdgeLeft:
      return NSCursor::resizeLeftRightCursor();
    case kBoxEdgeCorner:
      // The frame resize cursors exist from macOS 15 on; earlier systems get the crosshair.
      return mac::MacOSMajorVersion() >= 15
                 ? NSCursor::frameResizeCursorFromPosition(
                       NSCursorFrameResizePositionTopLeft,
                       NSCursorFrameResizeDirectionsAll)
                 : NSCursor::crosshairCursor();
    default:
      return NSCursor::arrowCursor();
  }
}

void HalvexBoxView::updateTrackingAreas() {
  ReplaceOverlayTrackingArea(
      this, &edge_tracking_,
      NSTrackingMouseMoved | NSTrackingActiveInKeyWindow);
}

void HalvexBoxView::mouseMoved(NSEvent* event) {
  if (drag_edges_ != kBoxEdgeNone) {
    return;
  }
  const int edges =
      edgesAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
  if (edges != kBoxEdgeNone) {
    CursorForEdges(edges)->set();
    over_edge_ = true;
  } else if (over_edge_) {
    NSCursor::arrowCursor()->set();
    over_edge_ = false;
  }
}

void HalvexBoxView::mouseExited(NSEvent*) {
  if (drag_edges_ != kBoxEdgeNone) {
    return;
  }
  NSCursor::arrowCursor()->set();
  over_edge_ = false;
}

void HalvexBoxView::mouseDown(NSEvent* event) {
  const int edges =
      edgesAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
  if (edges == kBoxEdgeNone || !delegate_) {
    NSView::mouseDown(event);
    return;
  }
  // The first click of the pair began a drag that never moved, and mouseUp() reports no such drag.
  // The corner swallows the double click without an action.
  if (event->clickCount() == 2) {
    if (edges != kBoxEdgeCorner) {
      act(kBoxToggleSize);
    }
    return;
  }
  drag_edges_ = edges;
  // Kept in window coordinates, which do not shift when the card is resized under the mouse.
  drag_start_ = event->locationInWindow();
  drag_size_ = cardRect().size;
  drag_wanted_ = gfx::Size(SizeComponent(drag_size_.width),
                           SizeComponent(drag_size_.height));
  drag_moved_ = false;
  CursorForEdges(edges)->set();
  setNeedsDisplay(true);
}

// Adds the whole travel since the press to the starting size, so rounding does not build up from
// move to move. Window y grows upwards, so dragging the top edge up by 30 turns a height of 500
// into 530.
gfx::Size HalvexBoxView::DraggedSize(NSPoint in_window) const {
  double width = drag_size_.width;
  double height = drag_size_.height;
  if (drag_edges_ == kBoxEdgeLeft || drag_edges_ == kBoxEdgeCorner) {
    width += drag_start_.x - in_window.x;
  }
  if (drag_edges_ == kBoxEdgeTop || drag_edges_ == kBoxEdgeCorner) {
    height += in_window.y - drag_start_.y;
  }
  return gfx::Size(SizeComponent(width), SizeComponent(height));
}

void HalvexBoxView::mouseDragged(NSEvent* event) {
  if (drag_edges_ == kBoxEdgeNone) {
    NSView::mouseDragged(event);
    return;
  }
  mac::Strong<HalvexBoxView> hold(this);
  drag_wanted_ = DraggedSize(event->locationInWindow());
  drag_moved_ = true;
  CursorForEdges(drag_edges_)->set();
  // The view asks for a size and leaves its own card as it is; the delegate's next record carries
  // the size granted.
  if (delegate_) {
    delegate_->OnBoxCardMoved(drag_wanted_, false);
  }
}

void HalvexBoxView::mouseUp(NSEvent* event) {
  if (drag_edges_ == kBoxEdgeNone) {
    NSView::mouseUp(event);
    return;
  }
  mac::Strong<HalvexBoxView> hold(this);
  // Copied and cleared before the delegate is called, so a record it sends back meets a view that
  // is no longer resizing. The final size is that of the last drag event.
  const bool moved = drag_moved_;
  const gfx::Size wanted = drag_wanted_;
  drag_edges_ = kBoxEdgeNone;
  drag_moved_ = false;
  setNeedsDisplay(true);
  if (moved && delegate_) {
    delegate_->OnBoxCardMoved(wanted, true);
  }
}

NSView* HalvexBoxView::hitTest(NSPoint point) {
  if (isHidden()) {
    return nullptr;
  }
  // AppKit passes the point in the superview's coordinates, and both subviews below expect it in
  // this view's.
  const NSPoint local = convertPointFromView(point, superview());
  // During a fold the view takes every click on the card, so none reaches a toolbar button or the
  // page.
  if (folding_) {
    return NSPointInRect(local, cardRect()) ? this : nullptr;
  }
  if (box_.state == kBoxFolded) {
    if (restore_->isHidden() || !NSPointInRect(local, restore_->frame())) {
      return nullptr;
    }
    NSView* hit = restore_->hitTest(local);
    return hit ? hit : restore_.get();
  }
  if (box_.state != kBoxOpen) {
    return nullptr;
  }
  // Checked before the bar, because the bands overlap its first 2 pt on the left and top.
  if (edgesAtPoint(local) != kBoxEdgeNone) {
    return this;
  }
  if (!bar_->isHidden() && NSPointInRect(local, bar_->frame())) {
    NSView* hit = bar_->hitTest(local);
    // Empty toolbar space returns this view, so a click there does not fall through to what lies
    // behind. Below the bar nullptr lets the page have it.
    return hit && hit != bar_.get() ? hit : this;
  }
  return nullptr;
}

// Actions and the pages menu.

void HalvexBoxView::act(int action) {
  if (delegate_) {
    delegate_->OnBoxAction(action, box_.current);
  }
}

void HalvexBoxView::restoreClicked() {
  act(kBoxRestore);
}

bool HalvexBoxView::performAction(SEL action, NSObject* sender) {
  if (action == SEL("restoreClicked:")) {
    restoreClicked();
    return true;
  }
  return NSView::performAction(action, sender);
}

void HalvexBoxView::showPagesMenu() {
  ShellContextMenuSource* source =
      delegate_ ? delegate_->GetMenuSource() : nullptr;
  if (!source) {
    return;
  }
  ShellMenuTarget target;
  target.kind = 7;
  target.row.kind = 1;
  // The source is looked up again at choice time: the window may have
  // dropped the view or changed its source while the menu was up.
  mac::Strong<NSMenu> menu = BuildNativeMenu(
      source->BuildMenu(target),
      base::BindRepeating(
          [](const mac::Weak<HalvexBoxView>& weak,
             const ShellMenuTarget& target, const std::string& command,
             const std::string& arg) {
            mac::Strong<HalvexBoxView> self = weak.Lock();
            ShellContextMenuSource* now =
                self && self->delegate() ? self->delegate()->GetMenuSource()
                                         : nullptr;
            if (now) {
              now->RunMenuCommand(target, command, arg);
            }
          },
          mac::Weak<HalvexBoxView>(this), target),
      ShellMenuImageSource());
  if (!menu) {
    return;
  }
  // The menu tracks in a nested run loop in which the view can be dropped, so the view and the
  // button are held until it returns.
  mac::Strong<HalvexBoxView> hold(this);
  mac::Strong<HalvexBarButton> button = list_;
  menu->popUpMenuPositioningItem(
      nullptr, NSPoint{0, button->bounds().size.height + 4}, button.get());
}

// Keyboard.

std::vector<NSView*> HalvexBoxView::keyControls() const {
  std::vector<NSView*> controls;
  if (box_.state == kBoxOpen && !bar_->isHidden()) {
    for (NSView* view : BarControls()) {
      if (!view->isDescendantOf(this) || view->isHiddenOrHasHiddenAncestor() ||
          NSIsEmptyRect(view->frame())) {
        continue;
      }
      if (auto* button = dynamic_cast<HalvexBarButton*>(view);
          button && !button->enabled()) {
        continue;
      }
      controls.push_back(view);
    }
  } else if (box_.state == kBoxFolded &&
             !restore_->isHiddenOrHasHiddenAncestor()) {
    controls.push_back(restore_.get());
  }
  SortByXIn(this, &controls);
  return controls;
}

// The view accepts first responder status while wants_keys_ is set, so a click on the card does
// not pull the keys from the page. has_keys_, set by becomeFirstResponder(), tells whether the
// window agreed.
bool HalvexBoxView::takeKeys() {
  NSWindow* window = this->window();
  const std::vector<NSView*> controls = keyControls();
  if (!window || controls.empty()) {
    return false;
  }
  wants_keys_ = true;
  window->makeFirstResponder(this);
  if (!has_keys_) {
    wants_keys_ = false;
    return false;
  }
  bar_->setAlphaValue(1);
  markKeyControl(controls.front());
  return true;
}

bool HalvexBoxView::becomeFirstResponder() {
  has_keys_ = true;
  return true;
}

bool HalvexBoxView::resignFirstResponder() {
  // Cleared before markKeyControl() and showFold(), which both read it: the first then draws no
  // mark and the second dims an unfocused bar.
  has_keys_ = false;
  wants_keys_ = false;
  markKeyControl(nullptr);
  showFold();
  return true;
}

// Visits each control, so setting one mark removes the former one; nullptr clears all. The
// notification is posted because the first responder stays this view while the mark moves, which
// assistive tools would otherwise miss.
void HalvexBoxView::markKeyControl(NSView* control) {
  for (NSView* view : BarControls()) {
    const bool marked = has_keys_ && view == control;
    if (auto* button = dynamic_cast<HalvexBarButton*>(view)) {
      button->setKeyFocused(marked);
    } else if (auto* pill = dynamic_cast<HalvexBarAddress*>(view)) {
      pill->setKeyFocused(marked);
    }
  }
  key_control_ = mac::Weak<NSView>(control);
  const bool restore_marked = has_keys_ && control == restore_.get();
  restore_->layer()->borderColor =
      restore_marked ? NSColor::keyboardFocusIndicatorColor()
                     : NSColor::labelColor().colorWithAlphaComponent(0.12);
  restore_->layer()->borderWidth = restore_marked ? 2 : 0.5;
  restore_->setNeedsDisplay(true);
  if (has_keys_ && control) {
    NSAccessibilityPostNotification(
        control, NSAccessibilityFocusedUIElementChangedNotification);
  }
}

NSObject* HalvexBoxView::accessibilityFocusedUIElement() {
  if (has_keys_ && key_control_.get()) {
    return key_control_.get();
  }
  return NSView::accessibilityFocusedUIElement();
}

void HalvexBoxView::keyDown(NSEvent* event) {
  if (!has_keys_) {
    NSView::keyDown(event);
    return;
  }
  mac::Strong<HalvexBoxView> hold(this);
  const uint16_t code = event->keyCode();
  const bool plain = HasNoCommandModifier(event);
  if (plain && (code == kVK_Return || code == kVK_Space ||
                code == kVK_ANSI_KeypadEnter)) {
    // Held strongly, since the action may lead to the control being released.
    mac::Strong<NSView> control(key_control_.get());
    if (!control) {
      NSView::keyDown(event);
      return;
    }
    if (control.get() == restore_.get()) {
      restore_->performClick(nullptr);
    } else if (control.get() == address_.get()) {
      if (address_->action()) {
        address_->action().Run();
      }
    } else {
      control->accessibilityPerformPress();
    }
    return;
  }
  if (plain && (code == kVK_Tab || code == kVK_Escape)) {
    // The keys leave the card even when the page cannot take them.
    if (window() && window()->firstResponder() == this) {
      window()->makeFirstResponder(nullptr);
    }
    if (delegate_) {
      delegate_->ReturnKeysFromOverlay(0);
    }
    return;
  }
  if (plain && (code == kVK_LeftArrow || code == kVK_RightArrow ||
                code == kVK_Home || code == kVK_End)) {
    const std::vector<NSView*> controls = keyControls();
    const auto it =
        std::find(controls.begin(), controls.end(), key_control_.get());
    // The marked control may have been disabled or hidden by a record since, and then counts as
    // nothing marked. An empty list gives -1 below, so no index is out of range.
    const int current =
        it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
    const int next =
        MovedKeyIndex(current, static_cast<int>(controls.size()), code);
    if (next >= 0) {
      markKeyControl(controls[next]);
    }
    return;
  }
  NSView::keyDown(event);
}

}  // namespace halvex
