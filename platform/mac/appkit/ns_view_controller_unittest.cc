/*
 * Checks that a controller loads its view lazily and a single time, and that it can receive mouse
 * events as the owner of a tracking area on that view. A subclass counts the calls, so the tests
 * compare numbers. The tracking test moves a generated pointer over a shown window under mock time
 * and reads the counts after Run.
 */
#include "mac/appkit/ns_view_controller.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

class CountingController : public NSViewController {
 public:
  void loadView() override {
    ++loads;
    setView(mac::Make<NSView>(NSMakeRect(0, 0, 100, 50)).get());
  }
  void mouseEntered(NSEvent* event) override { ++entered; }
  void mouseExited(NSEvent* event) override { ++exited; }
  void mouseMoved(NSEvent* event) override { ++moved; }
  int loads = 0;
  int entered = 0;
  int exited = 0;
  int moved = 0;
};

TEST(NSViewControllerTest, LoadsItsViewOnceOnFirstUse) {
  auto controller = mac::Make<CountingController>();
  EXPECT_FALSE(controller->isViewLoaded());
  NSView* view = controller->view();
  EXPECT_TRUE(controller->isViewLoaded());
  EXPECT_EQ(controller->view(), view);
  EXPECT_EQ(controller->loads, 1);
  EXPECT_EQ(view->frame().size.width, 100);
  controller->setPreferredContentSize({360, 80});
  EXPECT_EQ(controller->preferredContentSize().height, 80);

  // The default loadView makes an empty view.
  auto plain = mac::Make<NSViewController>();
  ASSERT_TRUE(plain->view());
  EXPECT_TRUE(plain->view()->subviews().empty());
}

class NSViewControllerTrackingTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(NSViewControllerTrackingTest, OwnsTrackingAreasOfItsView) {
  auto window = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
  window->makeKeyAndOrderFront(nullptr);
  auto controller = mac::Make<CountingController>();
  window->contentView()->addSubview(controller->view());
  // The empty rect is not used: with NSTrackingInVisibleRect the window tests the pointer against
  // the view's visible rect.
  controller->view()->addTrackingArea(
      mac::Make<NSTrackingArea>(
          NSRect{},
          NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
              NSTrackingActiveAlways | NSTrackingInVisibleRect,
          controller.get())
          .get());
  auto at = [&](double x, double y) {
    return window->convertPointToScreen(NSPoint{x, y});
  };
  generator_.MoveTo(at(10, 10));
  generator_.MoveTo(at(20, 20));
  generator_.MoveTo(at(30, 25));
  generator_.MoveTo(at(200, 150));
  generator_.Run();
  EXPECT_EQ(controller->entered, 1);
  // The entering move counts too: (10, 10), (20, 20) and (30, 25) lie in the 100 by 50 view, while
  // (200, 150) gives just the exit.
  EXPECT_EQ(controller->moved, 3);
  EXPECT_EQ(controller->exited, 1);

  // A controller that is gone hears nothing; its view stays.
  mac::Weak<CountingController> weak(controller.get());
  // The area stays on the view, so the controller is freed here only if the area does not keep its
  // owner alive.
  controller = nullptr;
  EXPECT_FALSE(weak);
  generator_.MoveTo(at(12, 12));
  generator_.MoveTo(at(14, 14));
  generator_.Run();
}

}  // namespace
