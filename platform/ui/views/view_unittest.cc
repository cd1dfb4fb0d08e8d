/*
 * Builds small groups of views, changes them through the public setters and reads the effect back.
 * Two helpers make otherwise hidden steps comparable: a view that counts its layout passes and an
 * observer that turns callbacks into strings, so that their order can be checked. A parent owns
 * its children, so the raw pointers kept here are valid only while the tree, or a pointer that
 * took the child out, is alive.
 */
#include "ui/views/view.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/link.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/view_observer.h"

namespace views {
namespace {

// Splits its width between its children, left to right.
class RowView : public View {
 public:
  // The width is divided by the count of all children, hidden ones included: at 200 wide with two
  // children, a visible child gets 100 even when the other is hidden. With no children the loop
  // does not run, so nothing is divided by zero.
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
  // Unregisters from within the callback, so that the view does not go away with the recorder
  // still in its list.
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
  // Adding the two children ran no layout; the change of size from empty to 200 by 50 ran the one
  // counted here.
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
  // Index 0 puts `b` before `a`; the reorder below then moves it behind, to index 1.
  View* b = root.AddChildViewAt(std::make_unique<View>(), 0);
  EXPECT_EQ(root.GetIndexOf(b), 0u);
  EXPECT_EQ(root.GetIndexOf(a), 1u);
  root.ReorderChildView(b, 1);
  EXPECT_EQ(root.children(), (View::Views{a, b}));
  EXPECT_TRUE(root.Contains(b));
  // `taken` now owns the view, which keeps `a` a valid pointer for the lookup below.
  std::unique_ptr<View> taken = root.RemoveChildViewT(a);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_FALSE(root.GetIndexOf(a).has_value());
  View other;
  View* child = other.AddChildView(std::make_unique<View>());
  // A second owner of a view that `other` already owns, needed because adding takes a unique_ptr.
  // The death test moves it away in a child process only, so this process must release it or the
  // view would be deleted twice.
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
  // In the root, `inner` starts at (10 + 5, 20 + 5) = (15, 25) and `side` at (200, 0), so (1, 2)
  // becomes (-184, 27).
  EXPECT_EQ(point, gfx::Point(1 + 15 - 200, 2 + 25));
  gfx::Rect rect(0, 0, 4, 4);
  View::ConvertRectToScreen(inner, &rect);  // no widget: root coordinates
  EXPECT_EQ(rect, gfx::Rect(15, 25, 4, 4));

  // Widget coordinates are the root view's, whatever the root's own origin.
  root.SetBounds(7, 9, 500, 500);
  gfx::Point to_widget(1, 2);
  View::ConvertPointToWidget(inner, &to_widget);
  EXPECT_EQ(to_widget, gfx::Point(16, 27));
  View::ConvertPointFromWidget(inner, &to_widget);
  EXPECT_EQ(to_widget, gfx::Point(1, 2));
  gfx::Point at_root(5, 6);
  View::ConvertPointToWidget(&root, &at_root);
  EXPECT_EQ(at_root, gfx::Point(5, 6));
}

// One recorder watches both views, so the log shows the order across them. It is declared first
// because it must outlive the parent.
TEST(ViewTest, ObserversHearBoundsVisibilityChildrenAndDeletion) {
  Recorder recorder;
  auto parent = std::make_unique<View>();
  View* child = parent->AddChildView(std::make_unique<View>());
  child->AddObserver(&recorder);
  parent->AddObserver(&recorder);
  child->SetBounds(0, 0, 5, 5);
  child->SetBounds(0, 0, 5, 5);  // unchanged: no report
  // The parent reports first, as the starting view itself, then the child, for which it is an
  // ancestor.
  parent->SetVisible(false);
  parent->AddChildView(std::make_unique<View>());
  // Deleting the parent deletes its children too: one entry for each observed view, and no
  // "removed" entry.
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

// A class that declares no metadata of its own reports its parent's.
class UndeclaredLabel : public Label {};

// Has metadata of its own with `Link` as the parent; the chain goes on through `Label` up to
// `View`, as the last case checks.
class DeclaredLink : public Link {
  METADATA_HEADER(DeclaredLink, Link)

 public:
  DeclaredLink() : Link(u"link") {}
};

TEST(ViewTest, ClassMetadataFollowsTheParentChain) {
  const View plain;
  const Label label;
  const UndeclaredLabel undeclared;
  const DeclaredLink link;
  EXPECT_STREQ("View", plain.GetClassMetaData()->type_name());
  EXPECT_EQ(nullptr, plain.GetClassMetaData()->parent_class_meta_data());
  EXPECT_STREQ("Label", undeclared.GetClassMetaData()->type_name());
  EXPECT_STREQ("DeclaredLink", link.GetClassMetaData()->type_name());
  EXPECT_STREQ("Link",
               link.GetClassMetaData()->parent_class_meta_data()->type_name());

  struct Case {
    const View* view;
    bool is_view;
    bool is_label;
    bool is_link;
    bool is_declared_link;
  };
  const Case cases[] = {
      {&plain, true, false, false, false},
      {&label, true, true, false, false},
      {&undeclared, true, true, false, false},
      {&link, true, true, true, true},
  };
  for (const Case& c : cases) {
    // Names the reported class when a check fails; the label and the undeclared label both show as
    // "Label".
    SCOPED_TRACE(c.view->GetClassMetaData()->type_name());
    EXPECT_EQ(c.is_view, IsViewClass<View>(c.view));
    EXPECT_EQ(c.is_label, IsViewClass<Label>(c.view));
    EXPECT_EQ(c.is_link, IsViewClass<Link>(c.view));
    EXPECT_EQ(c.is_declared_link, IsViewClass<DeclaredLink>(c.view));
  }
  EXPECT_FALSE(IsViewClass<View>(nullptr));
}

TEST(ViewTest, ViewByIdSearchesTheViewAndItsDescendantsInOrder) {
  View root;
  root.SetID(1);
  View* first = root.AddChildView(std::make_unique<View>());
  View* nested = first->AddChildView(std::make_unique<View>());
  nested->SetID(28);
  View* second = root.AddChildView(std::make_unique<View>());
  second->SetID(28);
  EXPECT_EQ(&root, root.GetViewByID(1));
  // Depth first: the nested view comes before the later sibling.
  EXPECT_EQ(nested, root.GetViewByID(28));
  EXPECT_EQ(second, second->GetViewByID(28));
  // The search only goes down: id 1 belongs to the root, which is the parent of `first`.
  EXPECT_EQ(nullptr, first->GetViewByID(1));
  EXPECT_EQ(nullptr, root.GetViewByID(7));
}

TEST(ViewTest, PreferredSizeIsTheSetOneElseTheLayoutManagers) {
  View host;
  EXPECT_EQ(gfx::Size(), host.GetPreferredSize());
  host.AddChildView(std::make_unique<View>())
      ->SetPreferredSize(gfx::Size(30, 10));
  host.SetLayoutManager(std::make_unique<BoxLayout>());
  // With a single child, the box layout's preferred size is that child's, 30 by 10. Clearing the
  // set size below brings this answer back.
  EXPECT_EQ(gfx::Size(30, 10), host.GetPreferredSize());
  host.SetPreferredSize(gfx::Size(5, 5));
  EXPECT_EQ(gfx::Size(5, 5), host.GetPreferredSize());
  host.SetPreferredSize(std::nullopt);
  EXPECT_EQ(gfx::Size(30, 10), host.GetPreferredSize());
}

TEST(ViewTest, LabelWouldLikeItsTextOnOneLine) {
  const Label empty;
  const Label short_text(u"Never");
  const Label long_text(u"Never Translate This Site");
  EXPECT_EQ(0, empty.GetPreferredSize().width());
  EXPECT_GT(short_text.GetPreferredSize().width(), 0);
  EXPECT_GT(long_text.GetPreferredSize().width(),
            short_text.GetPreferredSize().width());
  // An empty label still takes the height of a line; the last check rules out that both heights
  // are merely zero.
  EXPECT_EQ(empty.GetPreferredSize().height(),
            long_text.GetPreferredSize().height());
  EXPECT_GT(empty.GetPreferredSize().height(), 0);
}

}  // namespace
}  // namespace views
