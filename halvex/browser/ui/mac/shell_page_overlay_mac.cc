/*
 * Lays out the views that lie over the page and lets the shell window drive them through
 * ShellPageOverlayBridgeMac. The bridge forwards updates to HalvexPageOverlay, whose setters store
 * or pass on the new state and, where it affects the layout, end in place(), which computes the
 * frames. Clicks pass through the overlay except on its controls. Keyboard focus comes in through
 * takeKeysFor, is shown by a ring around one control and goes back through ReturnKeys. The bridge
 * holds the presenter, the overlay and the Temporary Box view, and cuts their delegates before it
 * lets go of them.
 */
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_window.h"
#include "ui/gfx/geometry/rect.h"

namespace halvex {

namespace {

// The layout's test for whether a pane is set: a rect without width or height counts as absent.
bool HasArea(const gfx::Rect& rect) {
  return rect.width() != 0 && rect.height() != 0;
}

// The origin is copied without a flip, so both sides have to count y in the same direction.
NSRect ToNSRect(const gfx::Rect& rect) {
  return NSMakeRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// Whether `view` is shown and its frame holds `point` (the superview's
// coordinates).
bool ShownAt(const NSView* view, NSPoint point) {
  return !view->isHidden() && NSPointInRect(point, view->frame());
}

// How long the downloads button takes to fade out.
constexpr double kButtonFade = 0.25;

}  // namespace

// Key ring.

HalvexKeyRingView::HalvexKeyRingView() = default;
HalvexKeyRingView::~HalvexKeyRingView() = default;

void HalvexKeyRingView::drawRect(NSRect) {
  // markKeyControl makes the frame 3 points larger than the control on each side, so after this
  // inset the ring's rect lies 1 point outside the control.
  DrawKeyFocusRing(NSInsetRect(bounds(), 2, 2), radius_);
}

// Overlay.

HalvexPageOverlay::HalvexPageOverlay(HalvexDownloadsPresenter* presenter,
                                     ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      empty_(mac::Make<HalvexEmptyState>()),
      blank_(mac::Make<HalvexPaneFill>()),
      shade_(mac::Make<HalvexPaneFill>()),
      pill_(mac::Make<HalvexStatusPill>()),
      button_(mac::Make<HalvexDownloadsButton>(presenter)),
      notices_(mac::Make<HalvexNoticesCorner>()),
      focus_line_(mac::Make<HalvexFocusLine>()),
      find_(mac::Make<HalvexFindBar>(delegate)),
      handle_(mac::Make<HalvexFindHandle>(delegate)),
      zoom_(mac::Make<HalvexZoomNotice>(delegate)),
      drop_hint_(mac::Make<HalvexPageDropHint>()),
      toast_(mac::Make<HalvexToast>(delegate)) {
  blank_->setBlank(true);
  // Later subviews draw over earlier ones, so the order of these calls is the stacking: empty
  // state at the back, toast in front. A new view has to be added at its place in that order.
  for (NSView* view :
       {static_cast<NSView*>(empty_.get()), static_cast<NSView*>(blank_.get()),
        static_cast<NSView*>(shade_.get()),
        static_cast<NSView*>(pill_.get())}) {
    view->setHidden(true);
    addSubview(view);
  }
  button_->setHidden(true);
  addSubview(button_.get());
  addSubview(notices_.get());
  focus_line_->setHidden(true);
  addSubview(focus_line_.get());
  addSubview(find_.get());
  addSubview(handle_.get());
  addSubview(zoom_.get());
  addSubview(drop_hint_.get());
  addSubview(toast_.get());
}

HalvexPageOverlay::~HalvexPageOverlay() {
  detachDelegate();
}

// The views can outlive the delegate, so each pointer to it is cut, those of the drop zones
// included. The bridge's destructor calls this and the overlay's own does so again, so it has to
// bear a second run.
void HalvexPageOverlay::detachDelegate() {
  delegate_ = nullptr;
  find_->detachDelegate();
  handle_->detachDelegate();
  zoom_->detachDelegate();
  toast_->detachDelegate();
  for (const auto& zone : zones_) {
    zone->setDelegate(nullptr);
  }
}

void HalvexPageOverlay::setStatus(const std::u16string& text) {
  pill_->setText(text);
  pill_->setHidden(text.empty());
  // The pill's width follows its text, so the layout is redone.
  place();
}

void HalvexPageOverlay::setEmptyState(bool shown) {
  empty_->setHidden(!shown);
  // Showing or hiding the empty state also removes or brings back the drop zones, which place()
  // sees to.
  place();
}

void HalvexPageOverlay::setEmptyCovered(double covered) {
  empty_->setCovered(covered);
}

void HalvexPageOverlay::setSplitPanes(const ShellSplitPanes& panes) {
  panes_ = panes;
  place();
}

void HalvexPageOverlay::setFindBar(const ShellFindBarState& state) {
  find_->setState(state);
  place();
}

void HalvexPageOverlay::setZoomNotice(const ShellZoomNotice& notice) {
  zoom_->setNotice(notice);
  place();
}

void HalvexPageOverlay::setToast(const ShellToast& toast) {
  toast_->setToast(toast);
  place();
}

void HalvexPageOverlay::setFrame(NSRect frame) {
  // The base class goes first, because place() works from the bounds this call changes.
  NSView::setFrame(frame);
  place();
}

// One pass over the stored state, in an order that matters: the bell and the pill follow the
// downloads button, the zoom notice follows the find bar and its handle, and the toast comes last
// because it moves out of the way of those three.
void HalvexPageOverlay::place() {
  const NSRect b = bounds();
  empty_->setFrame(b);
  placeDropZones();

  // Without a focused pane the whole overlay stands in for it, so the lines below need no second
  // case.
  const NSRect area = HasArea(panes_.focused) ? ToNSRect(panes_.focused) : b;
  const bool area_is_bounds = !HasArea(panes_.focused);
  shade_->setHidden(!HasArea(panes_.other));
  if (HasArea(panes_.other)) {
    shade_->setFrame(ToNSRect(panes_.other));
  }
  blank_->setHidden(!HasArea(panes_.blank));
  if (HasArea(panes_.blank)) {
    blank_->setFrame(ToNSRect(panes_.blank));
  }
  // Two owners can ask for the line: the split's flag counts only while there is a focused pane,
  // the box's flag only while there is none.
  focus_line_->setHidden(
      !((panes_.line && !area_is_bounds) || (area_is_bounds && box_line_)));
  focus_line_->setFrame(NSMakeRect(NSMinX(area), 0, area.size.width, 2));

  // Controls 22 high with 5 left below them make the 27.
  const double row = b.size.height - 27;
  double bell_x = 5;
  if (button_shown_) {
    button_->setFrame(NSMakeRect(5, row, 22, 22));
    bell_x = NSMaxX(button_->frame()) + 6;
  }
  notices_->setFrame(b);
  notices_->setBellFrame(NSMakeRect(bell_x, row, 22, 22), notices_shown_);
  // Starts 5 inside the focused area, then moves right past whichever controls are shown. With
  // both, the button ends at 27, the bell starts at 33 and the pill at 61 or further on.
  double pill_x = NSMinX(area) + 5;
  if (button_shown_) {
    pill_x = std::max(pill_x, NSMaxX(button_->frame()) + 6);
  }
  if (notices_shown_) {
    pill_x = std::max(pill_x, bell_x + 28);
  }
  // The pill ends at the middle of the area at the latest: with an area from 0 to 800 and a start
  // at 61, at most 339 remain. The inner max keeps the width from going negative when the start is
  // already past the middle.
  const double pill_width =
      std::min(pill_->preferredWidth(), std::max(0.0, NSMidX(area) - pill_x));
  pill_->setFrame(NSMakeRect(pill_x, row, pill_width, 22));

  // While an open Temporary Box has the focus, its page takes the place of the pane for the find
  // bar, the handle and the zoom notice.
  const NSRect anchor = NSIsEmptyRect(box_page_) ? area : box_page_;
  const double cx = NSMidX(anchor);
  const double bottom = NSMaxY(anchor);
  const bool bar = find_->wanted() && !find_->folded();
  find_->setHidden(!bar);
  // Leaves 12 on each side up to a width of 320: an anchor 300 wide gives a bar of 276.
  const double bar_width =
      std::min(std::max(anchor.size.width - 24, 0.0), 320.0);
  find_->setFrame(
      NSMakeRect(std::floor(cx - bar_width / 2), bottom - 52, bar_width, 36));
  const double next = bar ? NSMinY(find_->frame()) - 8 : bottom - 16;
  handle_->setHidden(!(find_->wanted() && find_->folded()));
  handle_->setFrame(NSMakeRect(std::floor(cx - 52), bottom - 24, 104, 24));
  const double zoom_width = zoom_->preferredWidth();
  // The zoom notice ends 8 before the find bar, which is bottom - 60, or at bottom - 18 over the
  // handle, or at bottom - 16 when neither is shown. The bar and the handle are never shown
  // together, as one needs the folded state and the other its opposite.
  const double zoom_bottom = handle_->isHidden() ? next : bottom - 18;
  zoom_->setFrame(NSMakeRect(std::floor(cx - zoom_width / 2), zoom_bottom - 30,
                             zoom_width, 30));

  const ShellToast& toast = toast_->toast();
  // A toast with serial 0 is not placed. Layout of other views belongs above this return, or it
  // would be skipped whenever there is no toast.
  if (toast.serial == 0) {
    return;
  }
  NSRect r = b;
  if (HasArea(toast.pane)) {
    r = NSIntersectionRect(b, ToNSRect(toast.pane));
  }
  const double width =
      std::min(std::max(r.size.width - 32, 0.0), toast_->preferredWidth());
  const double x = std::floor(NSMidX(r) - width / 2);
  double y = toast.edge == 0 ? NSMinY(r) + toast.offset
                             : NSMaxY(r) - toast.offset - 30;
  if (toast.edge == 1) {
    // Each visible view that shares part of the toast's width and reaches into its pane may push
    // it further from the edge. With the pane and the anchor both ending at 600 and an offset of
    // 16, y starts at 554; a find bar at 548 makes it 548 - 8 - 30 = 510.
    for (NSView* view : {static_cast<NSView*>(find_.get()),
                         static_cast<NSView*>(handle_.get()),
                         static_cast<NSView*>(zoom_.get())}) {
      const NSRect f = view->frame();
      if (view->isHidden() || !(NSMaxX(f) > x && NSMinX(f) < x + width) ||
          !(NSMaxY(f) > NSMinY(r))) {
        continue;
      }
      // The handle is measured from 10 before its end instead of from its start, so the toast ends
      // no later than bottom - 18, the line the zoom notice keeps over the handle.
      const double top = view == handle_.get() ? NSMaxY(f) - 10 : NSMinY(f);
      y = std::min(y, top - 8 - 30);
    }
  }
  // In a pane too short for these shifts the toast stays at the pane's start rather than leaving
  // it.
  y = std::max(y, NSMinY(r));
  toast_->setFrame(NSMakeRect(x, y, width, 30));
}

// Keeps one view for each record and reuses the views from layout to layout, making or dropping
// only the difference. An empty state or a blank pane clears the records, and with them the zones.
void HalvexPageOverlay::placeDropZones() {
  if (!empty_->isHidden() || HasArea(panes_.blank)) {
    zone_records_.clear();
  } else {
    // Computed into the last layout's records, so a drag's layouts reuse
    // their texts.
    const NSRect b = bounds();
    const gfx::Rect page(
        0, 0, static_cast<int>(std::max(0.0, std::trunc(b.size.width))),
        static_cast<int>(std::max(0.0, std::trunc(b.size.height))));
    ComputePageDropZonesInto(page, panes_.left, panes_.right, &zone_records_);
  }
  while (zones_.size() > zone_records_.size()) {
    // The superview holds its own reference, so dropping the entry in zones_ alone would leave the
    // view on screen.
    zones_.back()->removeFromSuperview();
    zones_.pop_back();
  }
  for (size_t i = 0; i < zone_records_.size(); ++i) {
    if (i == zones_.size()) {
      auto zone = mac::Make<HalvexPageDropZone>();
      zone->setHint(drop_hint_.get());
      zone->setDelegate(delegate_);
      // Zones are made long after the constructor ran; inserting them below the hint keeps the
      // hint, and what lies above it, in front.
      addSubview(zone.get(), NSWindowOrderingMode::kBelow, drop_hint_.get());
      zones_.push_back(std::move(zone));
    }
    const ShellPageDropZone& record = zone_records_[i];
    // Only kinds 3 and 4 name tabs, the zone's own pane first: kind 3 gives left then right, kind
    // 4 right then left. Other kinds pass 0 for both.
    int pane_tab = 0;
    int other_tab = 0;
    if (record.kind == 3) {
      pane_tab = panes_.left_tab;
      other_tab = panes_.right_tab;
    } else if (record.kind == 4) {
      pane_tab = panes_.right_tab;
      other_tab = panes_.left_tab;
    }
    zones_[i]->setZone(record, pane_tab, other_tab);
    zones_[i]->setFrame(ToNSRect(record.area));
  }
}

// Lets only the interactive views take the mouse. For the rest, such as the pill, the shade and
// the drop zones, null sends the event on to whatever lies under the overlay.
NSView* HalvexPageOverlay::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  if (!hit) {
    return nullptr;
  }
  // The point arrives in the superview's coordinates, while ShownAt compares it with subview
  // frames, which are in the overlay's own.
  const NSPoint inside = convertPointFromView(point, superview());
  if (hit == button_.get() || hit->isDescendantOf(notices_.get()) ||
      hit == handle_.get() ||
      (hit->isDescendantOf(find_.get()) && ShownAt(find_.get(), inside)) ||
      (hit->isDescendantOf(toast_.get()) && ShownAt(toast_.get(), inside)) ||
      (hit->isDescendantOf(zoom_.get()) && ShownAt(zoom_.get(), inside))) {
    return hit;
  }
  return nullptr;
}

void HalvexPageOverlay::setDownloadButtonShown(bool shown) {
  if (shown == button_shown_) {
    return;
  }
  // The flag changes at once although the button may stay visible until its fade ends, so the bell
  // and the pill are laid out for the new state straight away.
  button_shown_ = shown;
  place();
  if (shown) {
    // An earlier fade may have lowered the opacity, so it is set back before the button appears.
    button_->setAlphaValue(1);
    button_->setHidden(false);
    return;
  }
  if (OverlayReduceMotion()) {
    button_->setHidden(true);
    return;
  }
  AnimateOverlayAlpha(button_.get(), 0, kButtonFade,
                      base::BindOnce(
                          [](const mac::Weak<HalvexPageOverlay>& weak) {
                            mac::Strong<HalvexPageOverlay> self = weak.Lock();
                            // The overlay may be gone when the fade ends, or the button may have
                            // been asked for again; hiding it then would undo the newer call.
                            if (!self || self->button_shown_) {
                              return;
                            }
                            self->button_->setHidden(true);
                            self->button_->setAlphaValue(1);
                          },
                          mac::Weak<HalvexPageOverlay>(this)));
}

void HalvexPageOverlay::downloadsChanged() {
  button_->update();
}

void HalvexPageOverlay::setNoticesDelegate(ShellNoticesDelegate* delegate) {
  notices_->setDelegate(delegate);
}

void HalvexPageOverlay::setNotices(const ShellNotices& notices) {
  notices_->setNotices(notices);
}

void HalvexPageOverlay::setNoticeButtonShown(bool shown) {
  if (shown == notices_shown_) {
    return;
  }
  notices_shown_ = shown;
  place();
}

void HalvexPageOverlay::setBoxCard(NSRect card) {
  card_ = card;
  empty_->setHole(card);
  place();
}

void HalvexPageOverlay::setBoxMinimized(bool minimized) {
  empty_->setRestoreHole(minimized);
}

void HalvexPageOverlay::setBoxFocusedPage(NSRect page) {
  box_page_ = page;
  place();
}

void HalvexPageOverlay::setFocusLine(bool line) {
  box_line_ = line;
  place();
}

// Keyboard regions.

std::vector<NSView*> HalvexPageOverlay::keyControlsFor(int region) const {
  // Built afresh on each call, so a control that has gone since the last key press is not in it. A
  // region other than kToast and kCorner gives an empty list, which takeKeysFor answers with
  // false.
  std::vector<NSView*> controls;
  if (region == kToast) {
    if (NSView* action = toast_->keyAction()) {
      controls.push_back(action);
    }
  } else if (region == kCorner) {
    if (NSView* bell = notices_->keyBell()) {
      controls.push_back(bell);
    }
    // During the fade the button is not yet hidden but no longer counts as shown, hence both
    // tests.
    if (button_shown_ && !button_->isHidden()) {
      controls.push_back(button_.get());
    }
  }
  SortByXIn(this, &controls);
  return controls;
}

bool HalvexPageOverlay::takeKeysFor(int region) {
  NSWindow* window = this->window();
  const std::vector<NSView*> controls = keyControlsFor(region);
  if (!window || controls.empty()) {
    return false;
  }
  // Recorded before the focus moves and taken back if the window refuses, so that a failed attempt
  // leaves no region behind. When the overlay already has the focus, this just switches regions.
  wants_keys_ = true;
  key_region_ = region;
  if (window->firstResponder() != this && !window->makeFirstResponder(this)) {
    wants_keys_ = false;
    key_region_.reset();
    return false;
  }
  markKeyControl(controls.front());
  return true;
}

std::optional<int> HalvexPageOverlay::keyRegion() const {
  // A recorded region counts only while the overlay is the first responder of its window.
  if (!key_region_ || !window() || window()->firstResponder() != this) {
    return std::nullopt;
  }
  return key_region_;
}

bool HalvexPageOverlay::resignFirstResponder() {
  // Clears the state however the focus is lost, whether through ReturnKeys or because another view
  // takes it. With the region gone, the null control below removes the ring.
  wants_keys_ = false;
  key_region_.reset();
  markKeyControl(nullptr);
  return true;
}

void HalvexPageOverlay::markKeyControl(NSView* control) {
  // Held weakly: if the control goes away this reads as null, and keyDown then finds no current
  // control.
  key_control_ = mac::Weak<NSView>(control);
  if (!control || !key_region_) {
    if (key_ring_) {
      key_ring_->removeFromSuperview();
    }
    return;
  }
  if (!key_ring_) {
    key_ring_ = mac::Make<HalvexKeyRingView>();
  }
  // Three points larger on each side: a 22 x 22 button gets a 28 x 28 ring with radius 14.
  const NSRect ring =
      NSInsetRect(control->convertRectToView(control->bounds(), this), -3, -3);
  key_ring_->setFrame(ring);
  key_ring_->setRadius(std::min(ring.size.width, ring.size.height) / 2);
  // Above every other subview.
  key_ring_->removeFromSuperview();
  addSubview(key_ring_.get());
  key_ring_->setNeedsDisplay(true);
  // The first responder stays the overlay while the ring moves, so AppKit sees no change of focus
  // by itself. The notice makes assistive software ask again, and accessibilityFocusedUIElement
  // then answers with the control.
  NSAccessibilityPostNotification(
      control, NSAccessibilityFocusedUIElementChangedNotification);
}

NSObject* HalvexPageOverlay::accessibilityFocusedUIElement() {
  if (key_region_ && key_control_.get()) {
    return key_control_.get();
  }
  return NSView::accessibilityFocusedUIElement();
}

void HalvexPageOverlay::PressControl(NSView* control) {
  if (auto* button = dynamic_cast<NSButton*>(control)) {
    button->performClick(nullptr);
  } else {
    control->accessibilityPerformPress();
  }
}

void HalvexPageOverlay::ReturnKeys(int region) {
  // The keys leave the overlay even when the page cannot take them.
  if (window() && window()->firstResponder() == this) {
    // Leads to resignFirstResponder, which clears the region; the caller's copy in `region` is
    // what the delegate is told.
    window()->makeFirstResponder(nullptr);
  }
  if (delegate_) {
    delegate_->ReturnKeysFromOverlay(region);
  }
}

void HalvexPageOverlay::keyDown(NSEvent* event) {
  if (!key_region_) {
    NSView::keyDown(event);
    return;
  }
  // A press or the delegate may run code that lets go of this view, so it is held until the method
  // ends.
  mac::Strong<HalvexPageOverlay> hold(this);
  const int region = *key_region_;
  const std::vector<NSView*> controls = keyControlsFor(region);
  // The controls can vanish while the overlay has the keys, for instance when the toast goes; the
  // keys are then handed back.
  if (controls.empty()) {
    ReturnKeys(region);
    return;
  }
  const uint16_t code = event->keyCode();
  const bool plain = HasNoCommandModifier(event);
  const auto it =
      std::find(controls.begin(), controls.end(), key_control_.get());
  const int current =
      it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
  if (plain && (code == kVK_Return || code == kVK_Space ||
                code == kVK_ANSI_KeypadEnter)) {
    // With no current control the index is -1 and the first one is pressed. The strong reference
    // keeps it alive if the press removes it.
    mac::Strong<NSView> control(controls[std::max(current, 0)]);
    PressControl(control.get());
    // The toast gives the keys back after its action, while the corner keeps them for further
    // presses.
    if (region == kToast) {
      ReturnKeys(kToast);
    }
    return;
  }
  // Tab leaves the region just as Escape does; moving between controls is left to the arrows, Home
  // and End.
  if (plain && (code == kVK_Tab || code == kVK_Escape)) {
    ReturnKeys(region);
    return;
  }
  if (plain && (code == kVK_LeftArrow || code == kVK_RightArrow ||
                code == kVK_Home || code == kVK_End)) {
    markKeyControl(controls[MovedKeyIndex(
        current, static_cast<int>(controls.size()), code)]);
    return;
  }
  NSView::keyDown(event);
}

// Host view.

ShellPageOverlayHostView::ShellPageOverlayHostView(NSView* view)
    : native_view_(std::make_unique<ShellNativeViewMac>(view)) {}

ShellPageOverlayHostView::~ShellPageOverlayHostView() {
  // Detached first, while the native view the host refers to still exists.
  Detach();
  native_view_.reset();
}

const char* ShellPageOverlayHostView::GetClassName() const {
  return "ShellPageOverlayHostView";
}

void ShellPageOverlayHostView::AddedToWidget() {
  NativeViewHost::AddedToWidget();
  // Attaching needs a widget, so it waits until here. This can run again after a move to another
  // widget, and a view that is still attached is left alone.
  if (!native_view()) {
    Attach(native_view_.get());
  }
}

// Bridge.

ShellPageOverlayBridgeMac::ShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate)
    : presenter_(mac::Make<HalvexDownloadsPresenter>()),
      overlay_(mac::Make<HalvexPageOverlay>(presenter_.get(), delegate)),
      box_(mac::Make<HalvexBoxView>(delegate)) {}

ShellPageOverlayBridgeMac::~ShellPageOverlayBridgeMac() {
  // The box view first: ending its fold may still report to the delegate.
  box_->detachDelegate();
  box_ = nullptr;
  // The superview may still hold the overlay after this, so its delegates are cut before the
  // reference is dropped.
  overlay_->detachDelegate();
  overlay_->setNoticesDelegate(nullptr);
  overlay_ = nullptr;
  // The list is closed while the presenter still has its delegate.
  presenter_->closeList();
  presenter_->setDelegate(nullptr);
  presenter_ = nullptr;
}

views::View* ShellPageOverlayBridgeMac::CreateHostView() {
  // The caller takes over the host view; the overlay inside it stays shared with the bridge.
  return new ShellPageOverlayHostView(overlay_.get());
}

views::View* ShellPageOverlayBridgeMac::CreateBoxHostView() {
  return new ShellPageOverlayHostView(box_.get());
}

void ShellPageOverlayBridgeMac::SetDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  presenter_->setDelegate(delegate);
}

void ShellPageOverlayBridgeMac::SetNoticesDelegate(
    ShellNoticesDelegate* delegate) {
  overlay_->setNoticesDelegate(delegate);
}

void ShellPageOverlayBridgeMac::SetStatus(const std::u16string& text) {
  overlay_->setStatus(text);
}

void ShellPageOverlayBridgeMac::SetDownloads(const ShellDownloads& downloads) {
  presenter_->setDownloads(downloads);
  overlay_->downloadsChanged();
}

bool ShellPageOverlayBridgeMac::ConfirmDownloads(
    const ShellConfirmRequest& request) {
  NSWindow* window = overlay_->window();
  // Without a window there is nothing to run the panel on, and without a delegate nobody to take
  // the answer.
  if (!window || !presenter_->delegate()) {
    return false;
  }
  // The window, and this bridge with it, may be destroyed inside the modal
  // run; the answer is then dropped.
  base::WeakPtr<ShellPageOverlayBridgeMac> weak = weak_factory_.GetWeakPtr();
  const int answer = RunDownloadsConfirmPanel(window, request);
  if (!weak) {
    return true;
  }
  // Read again, because the delegate may have been changed or cleared while the panel ran.
  ShellDownloadsDelegate* delegate = presenter_->delegate();
  if (!delegate) {
    return true;
  }
  // 2 stands for merge and 1 for yes; any other answer is reported as no.
  if (answer == 2) {
    delegate->OnDownloadsConfirmMerge();
  } else {
    delegate->OnDownloadsConfirmAnswered(answer == 1);
  }
  return true;
}

void ShellPageOverlayBridgeMac::ShowDownloads() {
  // The list opens from the button, so without the button nothing happens.
  if (overlay_->downloadButtonShown()) {
    presenter_->showFromView(overlay_->downloadButton());
  }
}

void ShellPageOverlayBridgeMac::SetDownloadButtonShown(bool shown) {
  overlay_->setDownloadButtonShown(shown);
}

void ShellPageOverlayBridgeMac::SetNotices(
    const std::vector<ShellNotice>& notices,
    bool expanded,
    bool corner_shown) {
  overlay_->setNotices(ShellNotices{notices, expanded});
  overlay_->setNoticeButtonShown(corner_shown);
}

void ShellPageOverlayBridgeMac::SetEmptyState(bool shown, int covered) {
  // The covered width is set before the empty state is shown, so it does not appear with an
  // outdated one.
  overlay_->setEmptyCovered(covered);
  overlay_->setEmptyState(shown);
}

void ShellPageOverlayBridgeMac::SetBox(const ShellTemporaryBox& box) {
  // setBox may reach the delegate, which may destroy this bridge. The local reference keeps the
  // view alive through its own call, and the weak pointer tells whether members may still be used
  // afterwards.
  mac::Strong<HalvexBoxView> view = box_;
  base::WeakPtr<ShellPageOverlayBridgeMac> weak = weak_factory_.GetWeakPtr();
  view->setBox(box);
  if (!weak) {
    return;
  }
  // The record the card ended on: the delegate may have sent a newer one
  // from inside the card's fold report.
  const ShellTemporaryBox& shown = view->box();
  const bool has_pages = !shown.pages.empty();
  const NSRect card = NSMakeRect(shown.card.x(), shown.card.y(),
                                 shown.card.width(), shown.card.height());
  // A box without pages counts as neither open nor folded, whatever its state says.
  const bool open = shown.state == kBoxOpen && has_pages;
  overlay_->setBoxCard(open ? card : NSRect{});
  overlay_->setBoxMinimized(shown.state == kBoxFolded && has_pages);
  if (open) {
    overlay_->setFocusLine(!shown.focused);
    // The box's page is the card without its bar: a card at (100, 50) of 400 x 300 with a bar of
    // 30 gives (100, 80) and 400 x 270. An empty rect sends the find bar and the zoom notice back
    // to the pane.
    overlay_->setBoxFocusedPage(
        shown.focused
            ? NSMakeRect(NSMinX(card), NSMinY(card) + shown.bar_height,
                         card.size.width, card.size.height - shown.bar_height)
            : NSRect{});
  } else {
    overlay_->setFocusLine(false);
    overlay_->setBoxFocusedPage(NSRect{});
  }
}

void ShellPageOverlayBridgeMac::SetZoomNotice(const ShellZoomNotice& notice) {
  overlay_->setZoomNotice(notice);
}

void ShellPageOverlayBridgeMac::SetFindBar(const ShellFindBarState& state) {
  overlay_->setFindBar(state);
}

void ShellPageOverlayBridgeMac::SetSplitPanes(const ShellSplitPanes& panes) {
  overlay_->setSplitPanes(panes);
}

void ShellPageOverlayBridgeMac::SetToast(const ShellToast& toast) {
  overlay_->setToast(toast);
}

int ShellPageOverlayBridgeMac::GetKeyRegion() {
  // The box is a view of its own outside the overlay's regions, so it is asked first.
  if (box_->hasKeys()) {
    return kBox;
  }
  return overlay_->keyRegion().value_or(-1);
}

bool ShellPageOverlayBridgeMac::TakeKeys(int region) {
  if (region == kBox) {
    return box_->takeKeys();
  }
  return overlay_->takeKeysFor(region);
}

std::unique_ptr<ShellPageOverlayBridge> CreateShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate) {
  // The delegate is kept as a plain pointer and can still be called while the bridge is being
  // destroyed, so it has to outlive the bridge.
  return std::make_unique<ShellPageOverlayBridgeMac>(delegate);
}

}  // namespace halvex
