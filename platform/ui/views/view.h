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
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/background.h"

namespace views {

class ViewObserver;
class Widget;

class View {
 public:
  using Views = std::vector<View*>;

  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  virtual const char* GetClassName() const;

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

  // Visibility.
  void SetVisible(bool visible);
  bool GetVisible() const { return visible_; }
  // Visible with every ancestor visible.
  bool IsDrawn() const;

  // Layout. A view lays out its children when its size changes or when it
  // was invalidated; `Layout` places the children.
  virtual void Layout();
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

  void AddObserver(ViewObserver* observer);
  void RemoveObserver(ViewObserver* observer);
  bool HasObserver(const ViewObserver* observer) const;

 protected:
  // The root view of a widget answers with its widget.
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds) {}
  virtual void VisibilityChanged(View* starting_from, bool is_visible) {}

 private:
  void AddChildViewAtImpl(std::unique_ptr<View> view, size_t index);
  void NotifyVisibilityChanged(View* starting_view);

  View* parent_ = nullptr;
  Views children_;
  gfx::Rect bounds_;
  bool visible_ = true;
  bool needs_layout_ = true;
  bool can_process_events_within_subtree_ = true;
  bool ignored_by_accessibility_ = false;
  std::u16string accessible_name_;
  std::unique_ptr<Background> background_;
  base::ObserverList<ViewObserver> observers_;
};

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
