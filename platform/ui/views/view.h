// A node of a views tree: bounds in its parent's coordinates, visibility,
// owned children, a layout step and observers. No painting and no event
// dispatch here; `HitTestRect` says where a view takes events.
#ifndef UI_VIEWS_VIEW_H_
#define UI_VIEWS_VIEW_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "ui/base/metadata/metadata_types.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/background.h"
#include "ui/views/layout/layout_manager.h"

namespace views {

class ViewObserver;
class Widget;

class View {
 public:
  using Views = std::vector<View*>;

  // Whether focus traversal may land on the view.
  enum class FocusBehavior { NEVER, ALWAYS, ACCESSIBLE_ONLY };

  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  virtual const char* GetClassName() const;

  // The class metadata of `View`, the root of every view class's chain.
  static const ui::metadata::ClassMetaData* MetaData();
  // The metadata of the view's most derived class that declares it.
  virtual const ui::metadata::ClassMetaData* GetClassMetaData() const;

  // An id the view's owner gives it; 0 for none.
  void SetID(int id) { id_ = id; }
  int GetID() const { return id_; }
  // This view or the first descendant (depth first, in child order) whose id
  // is `id`; null when there is none.
  View* GetViewByID(int id);
  const View* GetViewByID(int id) const;

  // A disabled view takes no part in user input; controls check it before
  // they act on a click.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool GetEnabled() const { return enabled_; }

  // Tree. Adding a view that already has a parent stops the process.
  template <typename T>
  T* AddChildView(std::unique_ptr<T> view) {
    T* raw = view.get();
    AddChildViewAtImpl(std::move(view), children_.size());
    return raw;
  }
  template <typename T>
  T* AddChildViewAt(std::unique_ptr<T> view, size_t index) {
    T* raw = view.get();
    AddChildViewAtImpl(std::move(view), index);
    return raw;
  }
  // Takes `view` out of this view's children and hands it back.
  std::unique_ptr<View> RemoveChildViewT(View* view);
  void ReorderChildView(View* view, size_t index);
  std::optional<size_t> GetIndexOf(const View* view) const;
  const Views& children() const { return children_; }
  View* parent() const { return parent_; }
  bool Contains(const View* view) const;

  virtual Widget* GetWidget() const;

  // Geometry, in the parent's coordinates.
  void SetBoundsRect(const gfx::Rect& bounds);
  void SetBounds(int x, int y, int width, int height) {
    SetBoundsRect(gfx::Rect(x, y, width, height));
  }
  void SetSize(const gfx::Size& size) {
    SetBoundsRect(gfx::Rect(bounds_.origin(), size));
  }
  const gfx::Rect& bounds() const { return bounds_; }
  gfx::Rect GetLocalBounds() const { return gfx::Rect(bounds_.size()); }
  int x() const { return bounds_.x(); }
  int y() const { return bounds_.y(); }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  gfx::Size size() const { return bounds_.size(); }
  gfx::Rect GetBoundsInScreen() const;
  // The rectangle flipped for right-to-left layouts; left to right here.
  gfx::Rect GetMirroredRect(const gfx::Rect& rect) const { return rect; }

  static void ConvertPointToTarget(const View* source,
                                   const View* target,
                                   gfx::Point* point);
  static void ConvertPointToScreen(const View* source, gfx::Point* point);
  static void ConvertRectToScreen(const View* source, gfx::Rect* rect);
  // Between a view's coordinates and its widget's (those of the root view).
  static void ConvertPointToWidget(const View* source, gfx::Point* point);
  static void ConvertPointFromWidget(const View* dest, gfx::Point* point);

  // Visibility.
  void SetVisible(bool visible);
  bool GetVisible() const { return visible_; }
  // Visible with every ancestor visible.
  bool IsDrawn() const;

  // Layout. A view lays out its children when its size changes or when it
  // was invalidated; `Layout` places the children, through the layout
  // manager when the view has one.
  virtual void Layout();
  template <typename T>
  T* SetLayoutManager(std::unique_ptr<T> manager) {
    T* raw = manager.get();
    SetLayoutManagerImpl(std::move(manager));
    return raw;
  }
  LayoutManager* GetLayoutManager() const { return layout_manager_.get(); }
  // The size the view would like: the one set, else the calculated one.
  gfx::Size GetPreferredSize() const;
  void SetPreferredSize(std::optional<gfx::Size> size);
  void InvalidateLayout();
  void DeprecatedLayoutImmediately();
  bool needs_layout() const { return needs_layout_; }

  // Events. A view that does not take events, or a subtree that does not,
  // is passed over by hit testing.
  void SetCanProcessEventsWithinSubtree(bool can);
  bool GetCanProcessEventsWithinSubtree() const {
    return can_process_events_within_subtree_;
  }
  // Whether the view takes an event covering `rect` (local coordinates).
  virtual bool HitTestRect(const gfx::Rect& rect) const;

  void SetBackground(std::unique_ptr<Background> background);
  const Background* background() const { return background_.get(); }

  // Left out of the accessibility tree.
  void SetIsIgnoredByAccessibility(bool ignored) {
    ignored_by_accessibility_ = ignored;
  }
  bool GetIsIgnoredByAccessibility() const { return ignored_by_accessibility_; }
  // The name assistive technology reads for the view; empty when none.
  void SetAccessibleName(const std::u16string& name) {
    accessible_name_ = name;
  }
  const std::u16string& GetAccessibleName() const { return accessible_name_; }

  void SetFocusBehavior(FocusBehavior behavior) { focus_behavior_ = behavior; }
  FocusBehavior GetFocusBehavior() const { return focus_behavior_; }
  bool IsFocusable() const {
    return focus_behavior_ == FocusBehavior::ALWAYS && IsDrawn();
  }
  // The focus manager gave the view the focus.
  virtual void OnFocus() {}

  void AddObserver(ViewObserver* observer);
  void RemoveObserver(ViewObserver* observer);
  bool HasObserver(const ViewObserver* observer) const;

 protected:
  // The layout manager's preferred size; empty without one.
  virtual gfx::Size CalculatePreferredSize() const;
  // The root view of a widget answers with its widget.
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds) {}
  virtual void VisibilityChanged(View* starting_from, bool is_visible) {}
  // The view joined a tree that is in a widget.
  virtual void AddedToWidget() {}

 private:
  void SetLayoutManagerImpl(std::unique_ptr<LayoutManager> manager);
  void AddChildViewAtImpl(std::unique_ptr<View> view, size_t index);
  void NotifyVisibilityChanged(View* starting_view);
  // Tells the subtree under `view` that it is now in a widget.
  static void NotifyAddedToWidget(View* view);

  View* parent_ = nullptr;
  Views children_;
  gfx::Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  int id_ = 0;
  bool needs_layout_ = true;
  bool can_process_events_within_subtree_ = true;
  bool ignored_by_accessibility_ = false;
  FocusBehavior focus_behavior_ = FocusBehavior::NEVER;
  std::u16string accessible_name_;
  std::unique_ptr<Background> background_;
  std::unique_ptr<LayoutManager> layout_manager_;
  std::optional<gfx::Size> preferred_size_;
  base::ObserverList<ViewObserver> observers_;
};

// Whether `view` is of class `V` or of a class derived from it, as the
// class metadata chain says; false for null.
template <typename V>
bool IsViewClass(const View* view) {
  return view && view->GetClassMetaData()->IsSameOrSubclassOf(V::MetaData());
}

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
