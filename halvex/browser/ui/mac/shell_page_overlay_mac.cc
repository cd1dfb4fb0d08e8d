#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"

#include <algorithm>
#include <cmath>

#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "ui/gfx/geometry/rect.h"

namespace halvex {

namespace {

bool HasArea(const gfx::Rect& rect) {
  return rect.width() != 0 && rect.height() != 0;
}

NSRect ToNSRect(const gfx::Rect& rect) {
  return NSMakeRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// Whether `view` is shown and its frame holds `point` (the superview's
// coordinates).
bool ShownAt(const NSView* view, NSPoint point) {
  return !view->isHidden() && NSPointInRect(point, view->frame());
}

}  // namespace

HalvexPageOverlay::HalvexPageOverlay(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      empty_(mac::Make<HalvexEmptyState>()),
      blank_(mac::Make<HalvexPaneFill>()),
      shade_(mac::Make<HalvexPaneFill>()),
      pill_(mac::Make<HalvexStatusPill>()),
      focus_line_(mac::Make<HalvexFocusLine>()),
      find_(mac::Make<HalvexFindBar>(delegate)),
      handle_(mac::Make<HalvexFindHandle>(delegate)),
      zoom_(mac::Make<HalvexZoomNotice>(delegate)),
      drop_hint_(mac::Make<HalvexPageDropHint>()),
      toast_(mac::Make<HalvexToast>(delegate)) {
  blank_->setBlank(true);
  for (NSView* view :
       {static_cast<NSView*>(empty_.get()), static_cast<NSView*>(blank_.get()),
        static_cast<NSView*>(shade_.get()),
        static_cast<NSView*>(pill_.get())}) {
    view->setHidden(true);
    addSubview(view);
  }
  // The downloads button and the notices corner go here, between the pill
  // and the focus line, once they join the overlay.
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
  place();
}

void HalvexPageOverlay::setEmptyState(bool shown) {
  empty_->setHidden(!shown);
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
  NSView::setFrame(frame);
  place();
}

void HalvexPageOverlay::place() {
  const NSRect b = bounds();
  empty_->setFrame(b);
  placeDropZones();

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
  focus_line_->setHidden(
      !((panes_.line && !area_is_bounds) || (area_is_bounds && box_line_)));
  focus_line_->setFrame(NSMakeRect(NSMinX(area), 0, area.size.width, 2));

  const double row = b.size.height - 27;
  const double pill_x = NSMinX(area) + 5;
  const double pill_width =
      std::min(pill_->preferredWidth(), std::max(0.0, NSMidX(area) - pill_x));
  pill_->setFrame(NSMakeRect(pill_x, row, pill_width, 22));

  const NSRect anchor = NSIsEmptyRect(box_page_) ? area : box_page_;
  const double cx = NSMidX(anchor);
  const double bottom = NSMaxY(anchor);
  const bool bar = find_->wanted() && !find_->folded();
  find_->setHidden(!bar);
  const double bar_width =
      std::min(std::max(anchor.size.width - 24, 0.0), 320.0);
  find_->setFrame(
      NSMakeRect(std::floor(cx - bar_width / 2), bottom - 52, bar_width, 36));
  const double next = bar ? NSMinY(find_->frame()) - 8 : bottom - 16;
  handle_->setHidden(!(find_->wanted() && find_->folded()));
  handle_->setFrame(NSMakeRect(std::floor(cx - 52), bottom - 24, 104, 24));
  const double zoom_width = zoom_->preferredWidth();
  const double zoom_bottom = handle_->isHidden() ? next : bottom - 18;
  zoom_->setFrame(NSMakeRect(std::floor(cx - zoom_width / 2), zoom_bottom - 30,
                             zoom_width, 30));

  const ShellToast& toast = toast_->toast();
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
    for (NSView* view : {static_cast<NSView*>(find_.get()),
                         static_cast<NSView*>(handle_.get()),
                         static_cast<NSView*>(zoom_.get())}) {
      const NSRect f = view->frame();
      if (view->isHidden() || !(NSMaxX(f) > x && NSMinX(f) < x + width) ||
          !(NSMaxY(f) > NSMinY(r))) {
        continue;
      }
      const double top = view == handle_.get() ? NSMaxY(f) - 10 : NSMinY(f);
      y = std::min(y, top - 8 - 30);
    }
  }
  y = std::max(y, NSMinY(r));
  toast_->setFrame(NSMakeRect(x, y, width, 30));
}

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
    zones_.back()->removeFromSuperview();
    zones_.pop_back();
  }
  for (size_t i = 0; i < zone_records_.size(); ++i) {
    if (i == zones_.size()) {
      auto zone = mac::Make<HalvexPageDropZone>();
      zone->setHint(drop_hint_.get());
      zone->setDelegate(delegate_);
      addSubview(zone.get(), NSWindowOrderingMode::kBelow, drop_hint_.get());
      zones_.push_back(std::move(zone));
    }
    const ShellPageDropZone& record = zone_records_[i];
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

NSView* HalvexPageOverlay::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  if (!hit) {
    return nullptr;
  }
  const NSPoint inside = convertPointFromView(point, superview());
  if (hit == handle_.get() ||
      (hit->isDescendantOf(find_.get()) && ShownAt(find_.get(), inside)) ||
      (hit->isDescendantOf(toast_.get()) && ShownAt(toast_.get(), inside)) ||
      (hit->isDescendantOf(zoom_.get()) && ShownAt(zoom_.get(), inside))) {
    return hit;
  }
  return nullptr;
}

// Host view.

ShellPageOverlayHostView::ShellPageOverlayHostView(NSView* view)
    : native_view_(std::make_unique<ShellNativeViewMac>(view)) {}

ShellPageOverlayHostView::~ShellPageOverlayHostView() {
  Detach();
  native_view_.reset();
}

const char* ShellPageOverlayHostView::GetClassName() const {
  return "ShellPageOverlayHostView";
}

void ShellPageOverlayHostView::AddedToWidget() {
  NativeViewHost::AddedToWidget();
  if (!native_view()) {
    Attach(native_view_.get());
  }
}

// Bridge.

ShellPageOverlayBridgeMac::ShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate)
    : overlay_(mac::Make<HalvexPageOverlay>(delegate)) {}

ShellPageOverlayBridgeMac::~ShellPageOverlayBridgeMac() {
  overlay_->detachDelegate();
}

views::View* ShellPageOverlayBridgeMac::CreateHostView() {
  return new ShellPageOverlayHostView(overlay_.get());
}

void ShellPageOverlayBridgeMac::SetStatus(const std::u16string& text) {
  HeadlessPageOverlayBridge::SetStatus(text);
  overlay_->setStatus(text);
}

void ShellPageOverlayBridgeMac::SetEmptyState(bool shown, int covered) {
  HeadlessPageOverlayBridge::SetEmptyState(shown, covered);
  overlay_->setEmptyCovered(covered);
  overlay_->setEmptyState(shown);
}

void ShellPageOverlayBridgeMac::SetZoomNotice(const ShellZoomNotice& notice) {
  HeadlessPageOverlayBridge::SetZoomNotice(notice);
  overlay_->setZoomNotice(notice);
}

void ShellPageOverlayBridgeMac::SetFindBar(const ShellFindBarState& state) {
  HeadlessPageOverlayBridge::SetFindBar(state);
  overlay_->setFindBar(state);
}

void ShellPageOverlayBridgeMac::SetSplitPanes(const ShellSplitPanes& panes) {
  HeadlessPageOverlayBridge::SetSplitPanes(panes);
  overlay_->setSplitPanes(panes);
}

void ShellPageOverlayBridgeMac::SetToast(const ShellToast& toast) {
  HeadlessPageOverlayBridge::SetToast(toast);
  overlay_->setToast(toast);
}

std::unique_ptr<ShellPageOverlayBridge> CreateShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate) {
  return std::make_unique<ShellPageOverlayBridgeMac>(delegate);
}

}  // namespace halvex
