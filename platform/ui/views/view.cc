/*
 * Implements the tree of views: ownership, bounds, coordinate conversion, visibility and layout. A
 * parent owns its children through raw pointers in children_, and that order decides searching,
 * layout and notification. Changes that affect layout mark the view and its ancestors through
 * InvalidateLayout; the work is done later by DeprecatedLayoutImmediately, either called directly
 * or through SetBoundsRect and the parent's Layout. Observers hear of changes after the view's own
 * state has been updated.
 */
#include "ui/views/view.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"

namespace views {

View::View() = default;

View::~View() {
  // Derived destructors have already run, so observers may use only the View part of the object,
  // but its children are still there.
  for (ViewObserver& observer : observers_) {
    observer.OnViewIsDeleting(this);
  }
  // Children go first, last child first, each told about its own end.
  while (!children_.empty()) {
    View* child = children_.back();
    // Unlinked before it is deleted, so code run by the child's destructor finds neither the child
    // in this list nor a parent to climb to.
    children_.pop_back();
    child->parent_ = nullptr;
    delete child;
  }
}

const char* View::GetClassName() const {
  return "View";
}

// static
const ui::metadata::ClassMetaData* View::MetaData() {
  static const ui::metadata::ClassMetaData kMetaData("View", nullptr);
  return &kMetaData;
}

const ui::metadata::ClassMetaData* View::GetClassMetaData() const {
  return MetaData();
}

View* View::GetViewByID(int id) {
  return const_cast<View*>(std::as_const(*this).GetViewByID(id));
}

// Searches depth first and answers with the first match, so with duplicate ids a view wins over
// its descendants and an earlier child's subtree over a later one.
const View* View::GetViewByID(int id) const {
  if (id_ == id) {
    return this;
  }
  for (const View* child : children_) {
    if (const View* found = child->GetViewByID(id)) {
      return found;
    }
  }
  return nullptr;
}

void View::AddChildViewAtImpl(std::unique_ptr<View> view, size_t index) {
  CHECK(view);
  CHECK(!view->parent_) << "The view already has a parent";
  CHECK(view.get() != this);
  // From here the tree owns the child, until RemoveChildViewT or this view's destructor.
  View* child = view.release();
  child->parent_ = this;
  // An index past the end appends.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), child);
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewAdded(this, child);
  }
  InvalidateLayout();
  if (GetWidget()) {
    NotifyAddedToWidget(child);
  }
}

void View::NotifyAddedToWidget(View* view) {
  view->AddedToWidget();
  // Walks a copy of the list, so a handler that changes the children does not invalidate the loop.
  // Parents are told before their children.
  for (View* child : Views(view->children_)) {
    NotifyAddedToWidget(child);
  }
}

std::unique_ptr<View> View::RemoveChildViewT(View* view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  CHECK(it != children_.end()) << "Not a child of this view";
  children_.erase(it);
  view->parent_ = nullptr;
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewRemoved(this, view);
  }
  InvalidateLayout();
  // Ownership goes back to the caller; dropping the result deletes the view. Observers above have
  // already seen it without a parent.
  return std::unique_ptr<View>(view);
}

void View::ReorderChildView(View* view, size_t index) {
  auto it = std::find(children_.begin(), children_.end(), view);
  CHECK(it != children_.end()) << "Not a child of this view";
  children_.erase(it);
  // The index counts positions after the removal: moving A to 2 in A, B, C gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), view);
}

std::optional<size_t> View::GetIndexOf(const View* view) const {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) {
    return std::nullopt;
  }
  return static_cast<size_t>(it - children_.begin());
}

// A view contains itself, and null is contained in nothing.
bool View::Contains(const View* view) const {
  for (const View* v = view; v; v = v->parent_) {
    if (v == this) {
      return true;
    }
  }
  return false;
}

Widget* View::GetWidget() const {
  return parent_ ? parent_->GetWidget() : nullptr;
}

void View::SetBoundsRect(const gfx::Rect& bounds) {
  // Unchanged bounds send no notifications, but a pending layout is still carried out.
  if (bounds == bounds_) {
    if (needs_layout_) {
      DeprecatedLayoutImmediately();
    }
    return;
  }
  const gfx::Rect previous = bounds_;
  bounds_ = bounds;
  // A pure move needs no layout, as children are placed relative to this view: going from (0, 0,
  // 10, 10) to (5, 5, 10, 10) only notifies. When layout does run, it comes before
  // OnBoundsChanged, so handlers see the children already placed.
  if (previous.size() != bounds_.size() || needs_layout_) {
    needs_layout_ = true;
    DeprecatedLayoutImmediately();
  }
  OnBoundsChanged(previous);
  for (ViewObserver& observer : observers_) {
    observer.OnViewBoundsChanged(this);
  }
}

gfx::Rect View::GetBoundsInScreen() const {
  gfx::Rect rect = GetLocalBounds();
  ConvertRectToScreen(this, &rect);
  return rect;
}

// static
void View::ConvertPointToTarget(const View* source,
                                const View* target,
                                gfx::Point* point) {
  // Up from the source to the root, then down to the target.
  for (const View* v = source; v; v = v->parent_) {
    point->Offset(v->x(), v->y());
  }
  // Offsets of shared ancestors were added above and cancel here. From a view at (10, 20) to its
  // parent at (5, 5), the origin becomes (15, 25) and then (10, 20).
  for (const View* v = target; v; v = v->parent_) {
    point->Offset(-v->x(), -v->y());
  }
}

// static
void View::ConvertPointToScreen(const View* source, gfx::Point* point) {
  const View* root = source;
  for (const View* v = source; v; v = v->parent_) {
    point->Offset(v->x(), v->y());
    root = v;
  }
  // The root view's own origin is counted within the window.
  point->Offset(-root->x(), -root->y());
  // Without a widget the point stays relative to the root view.
  if (const Widget* widget = source->GetWidget()) {
    const gfx::Rect client = widget->GetClientAreaBoundsInScreen();
    point->Offset(client.x(), client.y());
  }
}

// static
void View::ConvertRectToScreen(const View* source, gfx::Rect* rect) {
  gfx::Point origin = rect->origin();
  ConvertPointToScreen(source, &origin);
  rect->set_origin(origin);
}

// static
void View::ConvertPointToWidget(const View* source, gfx::Point* point) {
  // Stops before the root, whose own origin is not counted; ConvertPointFromWidget does the exact
  // reverse.
  for (const View* v = source; v && v->parent_; v = v->parent_) {
    point->Offset(v->x(), v->y());
  }
}

// static
void View::ConvertPointFromWidget(const View* dest, gfx::Point* point) {
  for (const View* v = dest; v && v->parent_; v = v->parent_) {
    point->Offset(-v->x(), -v->y());
  }
}

void View::SetVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  visible_ = visible;
  // The parent is marked because a layout such as BoxLayout gives hidden children no room.
  if (parent_) {
    parent_->InvalidateLayout();
  }
  NotifyVisibilityChanged(this);
}

void View::NotifyVisibilityChanged(View* starting_view) {
  // Passes this view's own flag, which can be true under a hidden ancestor; a handler that needs
  // the real state asks IsDrawn. starting_view stays the view whose flag changed, all the way
  // down.
  VisibilityChanged(starting_view, visible_);
  for (ViewObserver& observer : observers_) {
    observer.OnViewVisibilityChanged(this, starting_view);
  }
  for (View* child : children_) {
    child->NotifyVisibilityChanged(starting_view);
  }
}

bool View::IsDrawn() const {
  for (const View* v = this; v; v = v->parent_) {
    if (!v->visible_) {
      return false;
    }
  }
  return true;
}

void View::SetLayoutManagerImpl(std::unique_ptr<LayoutManager> manager) {
  layout_manager_ = std::move(manager);
  InvalidateLayout();
}

gfx::Size View::GetPreferredSize() const {
  // A size set explicitly wins, even an empty one; setting nullopt brings the calculated size
  // back.
  return preferred_size_ ? *preferred_size_ : CalculatePreferredSize();
}

void View::SetPreferredSize(std::optional<gfx::Size> size) {
  preferred_size_ = size;
  if (parent_) {
    parent_->InvalidateLayout();
  }
}

gfx::Size View::CalculatePreferredSize() const {
  return layout_manager_ ? layout_manager_->GetPreferredSize(this)
                         : gfx::Size();
}

void View::Layout() {
  if (layout_manager_) {
    layout_manager_->Layout(this);
  }
  // Children whose bounds the manager set have been laid out by SetBoundsRect; this catches those
  // still marked, such as hidden ones or all of them when there is no manager.
  for (View* child : children_) {
    if (child->needs_layout_) {
      child->DeprecatedLayoutImmediately();
    }
  }
}

void View::InvalidateLayout() {
  // Stops at the first view already marked and takes the ancestors above it as marked too, which
  // keeps repeated calls cheap.
  for (View* v = this; v && !v->needs_layout_; v = v->parent_) {
    v->needs_layout_ = true;
  }
  needs_layout_ = true;
}

void View::DeprecatedLayoutImmediately() {
  // Cleared before Layout, so an invalidation raised during the layout is kept for the next one.
  needs_layout_ = false;
  Layout();
}

void View::SetCanProcessEventsWithinSubtree(bool can) {
  can_process_events_within_subtree_ = can;
}

bool View::HitTestRect(const gfx::Rect& rect) const {
  // The rectangle is in this view's own coordinates, and turning events off makes every test fail.
  return can_process_events_within_subtree_ &&
         GetLocalBounds().Intersects(rect);
}

void View::SetBackground(std::unique_ptr<Background> background) {
  background_ = std::move(background);
}

void View::AddObserver(ViewObserver* observer) {
  observers_.AddObserver(observer);
}

void View::RemoveObserver(ViewObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool View::HasObserver(const ViewObserver* observer) const {
  return observers_.HasObserver(observer);
}

}  // namespace views
