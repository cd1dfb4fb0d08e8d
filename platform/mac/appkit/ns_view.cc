/*
 * Keeps the view tree and carries through it what depends on ancestry: window membership,
 * resizing, coordinates, visibility, appearance, layout, drawing and hit testing. A view owns its
 * subviews, while its links to superview and window are weak, so moving a view goes through
 * removeFromSuperview and SetWindow to keep both sides in step. Later subviews lie in front of
 * earlier ones. Several walks copy the subview list first, since the overridable methods they call
 * may change the tree. Point and rectangle conversions go through the window's coordinates, one
 * superview at a time.
 */
#include "mac/appkit/ns_view.h"

#include <utility>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_notification_center.h"

namespace {

// Takes opposite corners in either order, as a flip swaps top and bottom. Corners (0, 20) and (10,
// 5) give the origin (0, 5) and a size of 10 by 15.
NSRect RectFromCorners(NSPoint a, NSPoint b) {
  return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x),
                    std::abs(a.y - b.y));
}

}  // namespace

NSAccessibilityCustomAction::NSAccessibilityCustomAction(std::u16string name,
                                                         Handler handler)
    : name_(std::move(name)), handler_(std::move(handler)) {}

NSAccessibilityCustomAction::~NSAccessibilityCustomAction() = default;

bool NSAccessibilityCustomAction::perform() const {
  return handler_ && handler_.Run();
}

bool NSView::performAccessibilityCustomAction(const std::u16string& name) {
  // The handler may replace the actions, or release the view: run it from
  // a copy, with the view held.
  mac::Strong<NSView> hold(this);
  for (const auto& action : std::vector(accessibility_custom_actions_)) {
    // The first action with the name decides: if it declines, later ones of the same name are not
    // tried.
    if (action->name() == name) {
      return action->perform();
    }
  }
  return false;
}

NSTrackingArea::NSTrackingArea(NSRect rect,
                               unsigned options,
                               NSResponder* owner,
                               UserInfo user_info)
    : rect_(rect),
      options_(options),
      owner_(owner),
      user_info_(std::move(user_info)) {}

NSView::NSView(NSRect frame) : frame_(frame) {}

NSView::~NSView() {
  // A subview held elsewhere outlives this view, so its link back is cleared here.
  for (auto& sub : subviews_) {
    sub->superview_ = nullptr;
  }
}

std::string NSView::className() const {
  // typeid on a polymorphic object names its dynamic class, so a subclass shows its own name
  // without overriding anything.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the mangled name serves instead. The demangled buffer comes from malloc,
  // hence the free, which accepts null.
  std::string result = status == 0 && name ? name : mangled;
  std::free(name);
  // Classes inside a namespace show their own name only.
  const size_t colon = result.rfind("::");
  return colon == std::string::npos ? result : result.substr(colon + 2);
}

void NSView::setFrame(NSRect frame) {
  const NSRect old_frame = frame_;
  const NSSize old_size = frame_.size;
  // Stored before the subviews are resized, because resizeSubviewsWithOldSize takes the growth
  // from the new frame_ and the old size. A mere move skips layout and the view's own redraw and
  // only marks the window.
  frame_ = frame;
  if (old_size != frame.size) {
    if (autoresizes_subviews_) {
      resizeSubviewsWithOldSize(old_size);
    }
    needs_layout_ = true;
    setNeedsDisplay(true);
    // A view outside a window gets its tracking areas updated by SetWindow when it joins one.
    if (window()) {
      updateTrackingAreas();
    }
  } else if (old_frame != frame) {
    MarkWindowNeedsDisplay();
  }
}

// Passing false clears only this view's flag; a window already marked stays marked.
void NSView::setNeedsDisplay(bool needs) {
  needs_display_ = needs;
  if (needs) {
    MarkWindowNeedsDisplay();
  }
}

void NSView::MarkWindowNeedsDisplay() const {
  if (NSWindow* w = window()) {
    w->setViewsNeedDisplay(true);
  }
}

void NSView::setFrameOrigin(NSPoint origin) {
  setFrame({origin, frame_.size});
}

void NSView::setFrameSize(NSSize size) {
  setFrame({frame_.origin, size});
}

void NSView::setBoundsOrigin(NSPoint origin) {
  // Setting the same origin again still asks for a redraw, but posts nothing.
  const bool moved = origin != bounds_origin_;
  bounds_origin_ = origin;
  setNeedsDisplay(true);
  if (moved && posts_bounds_) {
    // An observer may release the view while the notification is being posted.
    mac::Strong<NSView> hold(this);
    NSNotificationCenter::defaultCenter()->postNotificationName(
        NSViewBoundsDidChangeNotification, this);
  }
}

void NSView::resizeSubviewsWithOldSize(NSSize old_size) {
  const double dw = frame_.size.width - old_size.width;
  const double dh = frame_.size.height - old_size.height;
  // The whole change goes to one place, with a flexible width taking precedence over a flexible
  // left margin. If the superview grows from 100 to 130 points, a subview at x 10 and 40 wide
  // becomes 70 wide in the first case and moves to x 40 in the second.
  for (const auto& sub : std::vector<mac::Strong<NSView>>(subviews_)) {
    NSRect f = sub->frame();
    const unsigned mask = sub->autoresizingMask();
    if (mask & NSViewWidthSizable) {
      // Shrinking stops at 0, so a superview made very small cannot give a negative width.
      f.size.width = std::max(0.0, f.size.width + dw);
    } else if (mask & NSViewMinXMargin) {
      f.origin.x += dw;
    }
    if (mask & NSViewHeightSizable) {
      f.size.height = std::max(0.0, f.size.height + dh);
    } else if ((mask & NSViewMinYMargin) && !isFlipped()) {
      f.origin.y += dh;
    } else if ((mask & NSViewMaxYMargin) && isFlipped()) {
      f.origin.y += dh;
    }
    // This carries the resize down the tree: a subview whose size changes here resizes its own
    // subviews in turn if it autoresizes them.
    sub->setFrame(f);
  }
}

void NSView::addSubview(NSView* view) {
  addSubview(view, NSWindowOrderingMode::kAbove, nullptr);
}

void NSView::addSubview(NSView* view,
                        NSWindowOrderingMode place,
                        NSView* relative) {
  if (!view || view == this) {
    return;
  }
  // Taking the view out of its old superview may drop the last other reference to it.
  mac::Strong<NSView> hold(view);
  // Done before looking up a position, as the view may already be in this list and erasing it
  // would invalidate the iterators.
  view->removeFromSuperview();
  auto at = subviews_.end();
  if (relative) {
    auto it = std::find(subviews_.begin(), subviews_.end(),
                        mac::Strong<NSView>(relative));
    if (it != subviews_.end()) {
      // Below inserts at the relative's own place, just behind it; any other ordering inserts
      // right after it, just in front. A relative that is not a subview here leaves the position
      // at the end, in front of all.
      at = place == NSWindowOrderingMode::kBelow ? it : it + 1;
    }
  } else if (place == NSWindowOrderingMode::kBelow) {
    at = subviews_.begin();
  }
  subviews_.insert(at, hold);
  // The view is in the list and has its superview before SetWindow runs, so the hooks called from
  // there see the finished tree.
  view->superview_ = this;
  view->SetWindow(window());
  MarkWindowNeedsDisplay();
}

void NSView::removeFromSuperview() {
  NSView* parent = superview();
  if (!parent) {
    return;
  }
  // The superview's list may hold the last reference, and the steps after the erase still use this
  // view.
  mac::Strong<NSView> hold(this);
  std::erase_if(parent->subviews_, [this](const mac::Strong<NSView>& sub) {
    return sub.get() == this;
  });
  superview_ = nullptr;
  // The window link is still set here, so the window can be told before SetWindow(nullptr) clears
  // it throughout the subtree.
  if (NSWindow* old = window()) {
    old->ViewLeaving(this);
    old->setViewsNeedDisplay(true);
  }
  SetWindow(nullptr);
}

void NSView::SetWindow(NSWindow* window) {
  const bool changed = window_.get() != window;
  if (changed) {
    // Runs while window() still answers the old window. viewDidMoveToWindow comes after the
    // subviews have switched, so they hear of the move before this view does.
    viewWillMoveToWindow(window);
  }
  window_ = window;
  for (const auto& sub : std::vector<mac::Strong<NSView>>(subviews_)) {
    sub->SetWindow(window);
  }
  if (changed) {
    if (window) {
      updateTrackingAreas();
    }
    viewDidMoveToWindow();
  }
}

// A view counts as its own descendant; a null `view` gives false.
bool NSView::isDescendantOf(const NSView* view) const {
  for (const NSView* v = this; v; v = v->superview()) {
    if (v == view) {
      return true;
    }
  }
  return false;
}

void NSView::setHidden(bool hidden) {
  const bool changed = hidden_ != hidden;
  hidden_ = hidden;
  // Hiding is reported to the window like leaving it, but only on a real change, whereas observers
  // are told even when the value stays the same.
  if (changed && hidden && window()) {
    window()->ViewLeaving(this);
  }
  if (changed) {
    MarkWindowNeedsDisplay();
  }
  if (hidden_observers_.empty()) {
    return;
  }
  mac::Strong<NSView> hold(this);
  // Strong references are gathered first, so that an observer may unregister or be released during
  // the calls without disturbing the loop.
  std::vector<mac::Strong<NSObject>> observers;
  for (const auto& observer : hidden_observers_) {
    if (observer) {
      observers.push_back(observer.Lock());
    }
  }
  for (const auto& observer : observers) {
    observer->observeValueForKeyPath("hidden", this);
  }
}

void NSView::addObserver(NSObject* observer, std::string_view key_path) {
  // Other key paths are ignored. An observer added twice is told twice, and needs two removals.
  if (observer && key_path == "hidden") {
    hidden_observers_.push_back(mac::Weak<NSObject>(observer));
  }
}

void NSView::removeObserver(NSObject* observer, std::string_view key_path) {
  if (key_path != "hidden") {
    return;
  }
  // One registration goes per call, as with KVO; gone observers go too.
  bool removed = false;
  std::erase_if(hidden_observers_, [&](const mac::Weak<NSObject>& held) {
    if (!held) {
      return true;
    }
    if (!removed && held.get() == observer) {
      removed = true;
      return true;
    }
    return false;
  });
}

bool NSView::isHiddenOrHasHiddenAncestor() const {
  for (const NSView* v = this; v; v = v->superview()) {
    if (v->hidden_) {
      return true;
    }
  }
  return false;
}

void NSView::setWantsLayer(bool wants) {
  wants_layer_ = wants;
  // A layer given through setLayer is kept, and turning layers off does not discard it, so turning
  // them on again finds the same one.
  if (wants && !layer_) {
    layer_ = mac::Make<CALayer>();
  }
}

NSRect NSView::visibleRect() const {
  if (isHiddenOrHasHiddenAncestor()) {
    return NSRect{};
  }
  NSRect visible = bounds();
  // Clips to the bounds of every ancestor, whatever its clipsToBounds says. A view 100 points wide
  // at x 70 in a superview 120 wide shows only its first 50 points.
  for (const NSView* a = superview(); a; a = a->superview()) {
    visible = NSIntersectionRect(visible, convertRectFromView(a->bounds(), a));
  }
  return visible;
}

void NSView::Record(NSDisplayList* list, int depth) const {
  // Returning here leaves out the whole subtree, so the subviews need no check of their hidden
  // ancestors.
  if (hidden_) {
    return;
  }
  NSDisplayGroup group;
  group.viewClass = className();
  group.rectInWindow = convertRectToView(bounds(), nullptr);
  group.flipped = isFlipped();
  group.boundsOrigin = bounds_origin_;
  // Opacity is multiplied up the tree, since each group carries its total: an alpha of 0.5 inside
  // another 0.5 scales it by 0.25.
  for (const NSView* v = this; v; v = v->superview()) {
    group.opacity *= v->alpha_;
  }
  group.clip = visibleRect();
  group.depth = depth;
  NSView* self = const_cast<NSView*>(this);
  mac::Strong<NSView> hold(self);
  const bool by_layer = wants_layer_ && layer_ && wantsUpdateLayer();
  // Must come before the layer is recorded, or the group would carry the layer's state from before
  // the update.
  if (by_layer) {
    self->updateLayer();
  }
  if (wants_layer_ && layer_) {
    group.layer = layer_->Record();
  }
  // The group begins before drawRect, and subviews begin theirs afterwards, one level deeper, so
  // superviews are recorded before what lies on them.
  NSGraphicsContext::currentContext()->BeginGroup(std::move(group),
                                                  effectiveAppearance());
  if (!by_layer) {
    self->drawRect(visibleRect());
  }
  self->needs_display_ = false;
  for (const auto& sub : std::vector<mac::Strong<NSView>>(subviews_)) {
    sub->Record(list, depth + 1);
  }
}

void NSView::layoutSubtreeIfNeeded() {
  mac::Strong<NSView> hold(this);
  if (needs_layout_) {
    // Cleared before the call, so that a request made inside layout() stays pending for the next
    // pass. The subview list is copied only after it, so views added by layout() are laid out in
    // this pass.
    needs_layout_ = false;
    layout();
  }
  for (const auto& sub : std::vector<mac::Strong<NSView>>(subviews_)) {
    sub->layoutSubtreeIfNeeded();
  }
}

namespace {

// From a view's coordinates to its superview's (the window's for a view
// without one), and back.
NSPoint ToSuper(const NSView* v, NSPoint p) {
  const NSRect frame = v->frame();
  const NSRect bounds = v->bounds();
  const double qx = p.x - bounds.origin.x;
  const double qy = p.y - bounds.origin.y;
  const double h = frame.size.height;
  // `up` is the height above the view's bottom edge, a common measure for flipped and unflipped
  // views. In a flipped view 100 high with its frame at y 20, the point y 30 is 70 up: y 90 in an
  // unflipped superview, y 50 in a flipped one.
  const double up = v->isFlipped() ? h - qy : qy;
  const bool super_flipped = v->superview() && v->superview()->isFlipped();
  return {frame.origin.x + qx,
          super_flipped ? frame.origin.y + (h - up) : frame.origin.y + up};
}

NSPoint FromSuper(const NSView* v, NSPoint p) {
  const NSRect frame = v->frame();
  const NSRect bounds = v->bounds();
  const double h = frame.size.height;
  const bool super_flipped = v->superview() && v->superview()->isFlipped();
  // Undoes ToSuper step by step: y 90 in the unflipped superview is again 70 up, which is y 30 in
  // the flipped view.
  const double up =
      super_flipped ? h - (p.y - frame.origin.y) : p.y - frame.origin.y;
  const double qy = v->isFlipped() ? h - up : up;
  return {p.x - frame.origin.x + bounds.origin.x, qy + bounds.origin.y};
}

NSPoint ToWindow(const NSView* v, NSPoint p) {
  for (; v; v = v->superview()) {
    p = ToSuper(v, p);
  }
  return p;
}

NSPoint FromWindow(const NSView* v, NSPoint p) {
  // Collected from the view outwards but applied in reverse, as each step needs a point already in
  // the superview's coordinates.
  std::vector<const NSView*> chain;
  for (; v; v = v->superview()) {
    chain.push_back(v);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    p = FromSuper(*it, p);
  }
  return p;
}

}  // namespace

NSPoint NSView::convertPointToView(NSPoint point, const NSView* view) const {
  // Going through the window's coordinates means the two views need not be related, only share the
  // same outermost coordinates.
  const NSPoint in_window = ToWindow(this, point);
  return view ? FromWindow(view, in_window) : in_window;
}

NSPoint NSView::convertPointFromView(NSPoint point, const NSView* view) const {
  const NSPoint in_window = view ? ToWindow(view, point) : point;
  return FromWindow(this, in_window);
}

NSRect NSView::convertRectToView(NSRect rect, const NSView* view) const {
  // Two opposite corners are enough, because the steps between views only shift and flip, without
  // rotation.
  return RectFromCorners(
      convertPointToView(rect.origin, view),
      convertPointToView({NSMaxX(rect), NSMaxY(rect)}, view));
}

NSRect NSView::convertRectFromView(NSRect rect, const NSView* view) const {
  return RectFromCorners(
      convertPointFromView(rect.origin, view),
      convertPointFromView({NSMaxX(rect), NSMaxY(rect)}, view));
}

bool NSView::performKeyEquivalent(NSEvent* event) {
  // The copy keeps the subviews alive while a handler changes the tree. Going backwards asks the
  // front view first, and the first to accept ends the search.
  const std::vector<mac::Strong<NSView>> subviews = subviews_;
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (!(*it)->isHidden() && (*it)->performKeyEquivalent(event)) {
      return true;
    }
  }
  return false;
}

NSView* NSView::hitTest(NSPoint point) {
  if (hidden_ || !NSPointInRect(point, frame_)) {
    return nullptr;
  }
  // Converted once per level, so each subview gets the point in its superview's coordinates. A
  // subview reaching outside this frame cannot be hit there, as the check above has already
  // returned.
  const NSPoint local = FromSuper(this, point);
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (NSView* hit = (*it)->hitTest(local)) {
      return hit;
    }
  }
  return this;
}

bool NSView::scrollRectToVisible(NSRect rect) {
  for (NSView* a = superview(); a; a = a->superview()) {
    // The nearest ancestor that scrolls ends the walk; those further out are not asked.
    if (a->ScrollClipToShow(a->convertRectFromView(rect, this))) {
      return true;
    }
  }
  return false;
}

void NSView::addTrackingArea(NSTrackingArea* area) {
  if (area) {
    tracking_areas_.push_back(mac::Strong<NSTrackingArea>(area));
  }
}

void NSView::addCursorRect(NSRect rect, NSCursor* cursor) {
  if (cursor && rect.size.width > 0 && rect.size.height > 0) {
    cursor_rects_.push_back({rect, cursor});
  }
}

void NSView::removeTrackingArea(NSTrackingArea* area) {
  // Removes every entry for this area, even if it was added more than once.
  std::erase_if(tracking_areas_, [area](const mac::Strong<NSTrackingArea>& a) {
    return a.get() == area;
  });
}

void NSView::setAppearance(std::optional<NSAppearance> appearance) {
  const NSAppearance before = effectiveAppearance();
  appearance_ = appearance;
  // Compares what takes effect, not what was set: choosing the appearance already inherited
  // notifies no one.
  if (effectiveAppearance() != before) {
    NotifyAppearanceChanged();
  }
}

NSAppearance NSView::effectiveAppearance() const {
  // The nearest view with an appearance of its own wins, then the window, then the application.
  for (const NSView* v = this; v; v = v->superview()) {
    if (v->appearance_) {
      return *v->appearance_;
    }
  }
  if (NSWindow* w = window()) {
    return w->effectiveAppearance();
  }
  return NSApplication::sharedApplication()->effectiveAppearance();
}

void NSView::NotifyAppearanceChanged() {
  mac::Strong<NSView> hold(this);
  setNeedsDisplay(true);
  viewDidChangeEffectiveAppearance();
  for (const auto& sub : std::vector<mac::Strong<NSView>>(subviews_)) {
    // A subview with its own appearance is unaffected by its ancestors, so its whole subtree is
    // passed over.
    if (!sub->appearance_) {
      sub->NotifyAppearanceChanged();
    }
  }
}

NSResponder* NSView::nextResponder() const {
  // The content view hands on to its window, past the frame view.
  NSWindow* w = window();
  if (w && w->contentView() == this) {
    return w;
  }
  return superview();
}
