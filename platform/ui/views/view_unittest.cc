#include "ui/views/view.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ui/views/view_observer.h"

namespace views {
namespace {

// Splits its width between its children, left to right.
class RowView : public View {
 public:
  void Layout() override {
    ++layouts;
    const int count = static_cast<int>(children().size());
    int x = 0;
    for (View* child : children()) {
      if (!child->GetVisible()) {
        continue;
      }
      child->SetBounds(x, 0, width() / count, height());
      x += width() / count;
    }
  }
  int layouts = 0;
};

class Recorder : public ViewObserver {
 public:
  void OnViewBoundsChanged(View* view) override { log.push_back("bounds"); }
  void OnViewVisibilityChanged(View* view, View* starting) override {
    log.push_back(view == starting ? "visible:self" : "visible:ancestor");
  }
  void OnChildViewAdded(View*, View*) override { log.push_back("added"); }
  void OnChildViewRemoved(View*, View*) override { log.push_back("removed"); }
  void OnViewIsDeleting(View* view) override {
    log.push_back("deleting");
    view->RemoveObserver(this);
  }
  std::vector<std::string> log;
};

TEST(ViewTest, LayoutRunsOnResizeAndWhenInvalidated) {
  RowView row;
  View* a = row.AddChildView(std::make_unique<View>());
  View* b = row.AddChildView(std::make_unique<View>());
  row.SetBounds(0, 0, 200, 50);
  EXPECT_EQ(row.layouts, 1);
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 0, 100, 50));
  EXPECT_EQ(b->bounds(), gfx::Rect(100, 0, 100, 50));
  // A move keeps the size: no layout.
  row.SetBounds(10, 10, 200, 50);
  EXPECT_EQ(row.layouts, 1);
  // Hiding a child invalidates the parent; the next layout skips it.
  b->SetVisible(false);
  EXPECT_TRUE(row.needs_layout());
  row.DeprecatedLayoutImmediately();
  EXPECT_EQ(row.layouts, 2);
  EXPECT_FALSE(row.needs_layout());
}

TEST(ViewTest, TreeOrderAndReparentingChecks) {
  View root;
  View* a = root.AddChildView(std::make_unique<View>());
  View* b = root.AddChildViewAt(std::make_unique<View>(), 0);
  EXPECT_EQ(root.GetIndexOf(b), 0u);
  EXPECT_EQ(root.GetIndexOf(a), 1u);
  root.ReorderChildView(b, 1);
  EXPECT_EQ(root.children(), (View::Views{a, b}));
  EXPECT_TRUE(root.Contains(b));
  std::unique_ptr<View> taken = root.RemoveChildViewT(a);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_FALSE(root.GetIndexOf(a).has_value());
  View other;
  View* child = other.AddChildView(std::make_unique<View>());
  std::unique_ptr<View> alias(child);
  EXPECT_DEATH(root.AddChildView(std::move(alias)), "already has a parent");
  (void)alias.release();
}

TEST(ViewTest, CoordinatesConvertThroughTheTree) {
  View root;
  root.SetBounds(0, 0, 500, 500);
  View* outer = root.AddChildView(std::make_unique<View>());
  outer->SetBounds(10, 20, 300, 300);
  View* inner = outer->AddChildView(std::make_unique<View>());
  inner->SetBounds(5, 5, 100, 100);
  View* side = root.AddChildView(std::make_unique<View>());
  side->SetBounds(200, 0, 100, 100);
  gfx::Point point(1, 2);
  View::ConvertPointToTarget(inner, side, &point);
  EXPECT_EQ(point, gfx::Point(1 + 15 - 200, 2 + 25));
  gfx::Rect rect(0, 0, 4, 4);
  View::ConvertRectToScreen(inner, &rect);  // no widget: root coordinates
  EXPECT_EQ(rect, gfx::Rect(15, 25, 4, 4));
}

TEST(ViewTest, ObserversHearBoundsVisibilityChildrenAndDeletion) {
  Recorder recorder;
  auto parent = std::make_unique<View>();
  View* child = parent->AddChildView(std::make_unique<View>());
  child->AddObserver(&recorder);
  parent->AddObserver(&recorder);
  child->SetBounds(0, 0, 5, 5);
  child->SetBounds(0, 0, 5, 5);  // unchanged: no report
  parent->SetVisible(false);
  parent->AddChildView(std::make_unique<View>());
  parent.reset();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"bounds", "visible:self",
                                                    "visible:ancestor", "added",
                                                    "deleting", "deleting"}));
}

TEST(ViewTest, HitTestFollowsTheEventsFlag) {
  View view;
  view.SetBounds(0, 0, 10, 10);
  EXPECT_TRUE(view.HitTestRect(gfx::Rect(5, 5, 1, 1)));
  EXPECT_FALSE(view.HitTestRect(gfx::Rect(20, 5, 1, 1)));
  view.SetCanProcessEventsWithinSubtree(false);
  EXPECT_FALSE(view.HitTestRect(gfx::Rect(5, 5, 1, 1)));
}

}  // namespace
}  // namespace views
