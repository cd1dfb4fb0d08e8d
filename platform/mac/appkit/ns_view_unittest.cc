/*
 * Tests views through their public calls: coordinate conversion, hit testing, autoresizing,
 * removal, drawing into the display list, appearance, accessibility actions and observation of the
 * hidden state. The tests that need a window share a fixture whose window lies at (100, 100) on
 * the screen, so a mix-up of screen and window coordinates would show in the numbers. Expected
 * values follow from the frames by hand, and small local subclasses record the callbacks.
 * Ownership is checked with a weak reference beside the strong one.
 */
#include "mac/appkit/ns_view.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/test/bind.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

class Flipped : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

class NSViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the window is made, because the NSWindow constructor adds the new window to
    // NSApp.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 300));
  }
  // The fixture's members are destroyed after TearDown, so the reference in window_ is dropped
  // later than this reset.
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  mac::Strong<NSWindow> window_;
};

TEST_F(NSViewTest, ConvertsBetweenFlippedAndUnflippedViews) {
  mac::Strong<Flipped> flipped =
      mac::Make<Flipped>(NSMakeRect(10, 20, 200, 100));
  window_->contentView()->addSubview(flipped.get());
  mac::Strong<NSView> inner = mac::Make<NSView>(NSMakeRect(5, 10, 50, 40));
  flipped->addSubview(inner.get());

  // The flipped view's top left is 20 + 100 up from the window's bottom.
  EXPECT_EQ((NSPoint{10, 120}), flipped->convertPointToView({0, 0}, nullptr));
  // The inner view's bottom left sits 10 + 40 below the flipped top.
  EXPECT_EQ((NSPoint{15, 70}), inner->convertPointToView({0, 0}, nullptr));
  // In the flipped view y runs down from the top, so the inner view's bottom edge is at 10 + 40 =
  // 50.
  EXPECT_EQ((NSPoint{5, 50}), inner->convertPointToView({0, 0}, flipped.get()));
  EXPECT_EQ((NSPoint{0, 0}), inner->convertPointFromView({15, 70}, nullptr));
  // The inner view is not flipped, so its rect keeps its lower left corner as origin. It reaches
  // up to 70 + 40 = 110, which is 10 below the flipped view's top at 120.
  EXPECT_EQ(NSMakeRect(15, 70, 50, 40),
            inner->convertRectToView(inner->bounds(), nullptr));
}

TEST_F(NSViewTest, HitTestsTheTopmostVisibleDescendant) {
  NSView* content = window_->contentView();
  mac::Strong<Flipped> card = mac::Make<Flipped>(NSMakeRect(0, 0, 200, 200));
  content->addSubview(card.get());
  mac::Strong<NSView> low = mac::Make<NSView>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSView> high = mac::Make<NSView>(NSMakeRect(50, 50, 100, 100));
  card->addSubview(low.get());
  card->addSubview(high.get());

  // The card is flipped and 200 high, so its y is 200 minus the window's y: (60, 140) becomes (60,
  // 60), which lies in both low (0 to 100) and high (50 to 150).
  struct Case {
    NSPoint point;  // window coordinates
    NSView* expected;
  } cases[] = {
      {{10, 190}, low.get()},   // flipped (10, 10)
      {{60, 140}, high.get()},  // overlap: the later subview wins
      {{190, 10}, card.get()},  // flipped (190, 190)
      {{300, 250}, content},    // outside the card
      {{500, 500}, nullptr},    // outside the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, content->hitTest(c.point))
        << c.point.x << "," << c.point.y;
  }
  // Hiding the upper view must uncover the lower one at the same point, not end the search at the
  // card.
  high->setHidden(true);
  EXPECT_EQ(low.get(), content->hitTest({60, 140}));
}

TEST_F(NSViewTest, AutoresizingFollowsTheMask) {
  mac::Strong<NSView> parent = mac::Make<NSView>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSView> stretch = mac::Make<NSView>(NSMakeRect(10, 10, 80, 80));
  stretch->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  mac::Strong<NSView> pinned = mac::Make<NSView>(NSMakeRect(10, 10, 20, 20));
  pinned->setAutoresizingMask(NSViewMinXMargin);
  parent->addSubview(stretch.get());
  parent->addSubview(pinned.get());
  // The parent grows by 50 across and 20 up. The stretching view takes up both, 80 + 50 = 130 and
  // 80 + 20 = 100. The pinned view has only its left margin flexible, so x becomes 10 + 50 = 60
  // and the rest stays.
  parent->setFrameSize({150, 120});
  EXPECT_EQ(NSMakeRect(10, 10, 130, 100), stretch->frame());
  EXPECT_EQ(NSMakeRect(60, 10, 20, 20), pinned->frame());
}

TEST_F(NSViewTest, RemovingAViewDropsItsWindowAndResponderState) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  window_->contentView()->addSubview(view.get());
  EXPECT_EQ(window_.get(), view->window());
  mac::Weak<NSView> weak(view.get());
  view->removeFromSuperview();
  EXPECT_EQ(nullptr, view->window());
  // The local reference must be the last one now; a superview or window that still held the view
  // would keep the weak pointer set.
  view.reset();
  EXPECT_EQ(nullptr, weak.get());
}

TEST_F(NSViewTest, DisplayRecordsGroupsLayersAndDraws) {
  class Filler : public Flipped {
   public:
    using Flipped::Flipped;
    void drawRect(NSRect) override {
      NSColor::labelColor().colorWithAlphaComponent(0.08).set();
      NSBezierPath::bezierPathWithRoundedRect(bounds(), 6, 6).fill();
    }
  };
  mac::Strong<Filler> filler = mac::Make<Filler>(NSMakeRect(10, 10, 40, 20));
  filler->setWantsLayer(true);
  filler->layer()->cornerRadius = 4;
  filler->setAlphaValue(0.5);
  window_->contentView()->addSubview(filler.get());
  window_->display();
  auto groups = window_->displayList().GroupsOf("Filler");
  ASSERT_EQ(1u, groups.size());
  // The content view starts at the window's (0, 0), so the filler's frame is also its rect in the
  // window. The window's place on the screen does not enter into it.
  EXPECT_EQ(NSMakeRect(10, 10, 40, 20), groups[0]->rectInWindow);
  // The view's alpha stays on the group and the color's 0.08 on the item, with neither multiplied
  // into the other. The layer's radius of 4 and the path's radius of 6 are likewise kept apart.
  EXPECT_DOUBLE_EQ(0.5, groups[0]->opacity);
  ASSERT_TRUE(groups[0]->layer);
  EXPECT_EQ(4, groups[0]->layer->cornerRadius);
  ASSERT_EQ(1u, groups[0]->items.size());
  EXPECT_EQ("labelColor", groups[0]->items[0].color.name());
  EXPECT_NEAR(0.08, groups[0]->items[0].rgba.a, 1e-9);
  EXPECT_EQ(6, groups[0]->items[0].path.shapes[0].x_radius);
}

TEST_F(NSViewTest, AppearanceIsInheritedAndAnnounced) {
  class Watcher : public NSView {
   public:
    using NSView::NSView;
    void viewDidChangeEffectiveAppearance() override { ++changes; }
    int changes = 0;
  };
  mac::Strong<Watcher> watcher = mac::Make<Watcher>(NSRect{});
  window_->contentView()->addSubview(watcher.get());
  EXPECT_FALSE(watcher->effectiveAppearance().dark);
  // The window tells its content view, and the news has to travel down to the subview. A total of
  // 1 also shows that adding the view to the window announced nothing.
  window_->setAppearance(NSAppearance::DarkAqua());
  EXPECT_TRUE(watcher->effectiveAppearance().dark);
  EXPECT_EQ(1, watcher->changes);
  EXPECT_EQ(
      0.55,
      NSColor::secondaryLabelColor().Resolve(watcher->effectiveAppearance()).a);
}

TEST(NSViewAccessibilityTest, CustomActionsRunByNameAndAnswerTheirHandler) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  std::vector<std::string> ran;
  // Makes a handler that logs its name and returns a fixed answer, so a test can tell whether it
  // ran apart from what it said. The name is captured by copy because the parameter is gone when
  // the handler runs.
  auto record = [&ran](std::string what, bool answer) {
    return base::BindLambdaForTesting([&ran, what, answer] {
      ran.push_back(what);
      return answer;
    });
  };
  view->setAccessibilityCustomActions(
      {mac::Make<NSAccessibilityCustomAction>(u"Show Menu",
                                              record("menu", true)),
       mac::Make<NSAccessibilityCustomAction>(u"Decline",
                                              record("decline", false)),
       mac::Make<NSAccessibilityCustomAction>(
           u"Empty", NSAccessibilityCustomAction::Handler())});
  ASSERT_EQ(3u, view->accessibilityCustomActions().size());
  EXPECT_EQ(u"Show Menu", view->accessibilityCustomActions()[0]->name());
  EXPECT_TRUE(view->performAccessibilityCustomAction(u"Show Menu"));
  // False comes from three causes here: a handler that ran and said no, an action with a null
  // handler, and a name that no action has. The log separates them, since only the first adds an
  // entry.
  EXPECT_FALSE(view->performAccessibilityCustomAction(u"Decline"));
  EXPECT_FALSE(view->performAccessibilityCustomAction(u"Empty"));
  EXPECT_FALSE(view->performAccessibilityCustomAction(u"Missing"));
  EXPECT_EQ((std::vector<std::string>{"menu", "decline"}), ran);
}

TEST(NSViewAccessibilityTest, ACustomActionMayDropTheActionsAndTheView) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  mac::Weak<NSView> weak(view.get());
  view->setAccessibilityCustomActions({mac::Make<NSAccessibilityCustomAction>(
      u"Drop", base::BindLambdaForTesting([&view] {
        // The handler drops the list that holds its own action and then the last outside reference
        // to the view, both in the middle of the call. The view therefore has to last until the
        // handler has returned.
        view->setAccessibilityCustomActions({});
        view = nullptr;
        return true;
      }))});
  // The handler sets view to null during the call, so the call goes through a raw pointer, which
  // is not used again afterwards.
  NSView* raw = view.get();
  EXPECT_TRUE(raw->performAccessibilityCustomAction(u"Drop"));
  EXPECT_FALSE(weak.get()) << "freed once the action returned";
}

TEST(NSViewObservationTest, HiddenSetsReachTheirObservers) {
  class Watcher : public NSObject {
   public:
    void observeValueForKeyPath(std::string_view key_path,
                                NSObject* object) override {
      // Reads the state at the moment of the call, so an entry also proves that the new value was
      // stored before observers were told. The cast holds because the test observes nothing but a
      // view.
      seen.push_back(std::string(key_path) + ":" +
                     (static_cast<NSView*>(object)->isHidden() ? "1" : "0"));
    }
    std::vector<std::string> seen;
  };
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  mac::Strong<Watcher> watcher = mac::Make<Watcher>();
  view->addObserver(watcher.get(), "hidden");
  view->addObserver(watcher.get(), "frame");  // not observable here
  view->setHidden(true);
  view->setHidden(true);  // every set is told
  view->setHidden(false);
  EXPECT_EQ((std::vector<std::string>{"hidden:1", "hidden:1", "hidden:0"}),
            watcher->seen);
  view->removeObserver(watcher.get(), "hidden");
  view->setHidden(true);
  // Still the three entries from before the removal, although the view was hidden once more.
  EXPECT_EQ(3u, watcher->seen.size());
  // An observer that went is skipped.
  {
    mac::Strong<Watcher> gone = mac::Make<Watcher>();
    view->addObserver(gone.get(), "hidden");
  }
  view->setHidden(false);
}

}  // namespace

TEST(NSViewAccessibilityTest, TheFocusedElementIsTheViewOnlyWhenItIsOne) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  // A new view is not an accessibility element by default, so it does not report even itself.
  EXPECT_EQ(nullptr, view->accessibilityFocusedUIElement());
  view->setAccessibilityElement(true);
  EXPECT_EQ(view.get(), view->accessibilityFocusedUIElement());
}
