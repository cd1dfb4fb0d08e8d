// Dragging favorites, tabs and links in the Mac sidebar of a shell window
// over the running program's views, and swiping between its spaces, as the
// user does: the library and the window change as they should.
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/drag_driver.h"
#include "mac/test/event_generator.h"
#include "mac/test/sheet_answerer.h"
#include "mac/test/window_png.h"
#include "mac/user_defaults.h"

namespace halvex {
namespace {

using mac::test::DragDriver;

// Builds a shell window with three spaces over real Mac views, then plays drags and scroll
// gestures on it and reads the results back from the library and the sidebar. SetUp makes the
// spaces in the order the tests index them: Work is 0, Home is 1 and Other, which belongs to a
// second profile, is 2. The helpers turn rows and space icons into window points for DragDriver.
// Slides and held drags run on the task environment's clock, so a test has to advance that clock
// before it checks which space is current.
std::u16string ToastText(const ShellToast& toast) {
  std::u16string text;
  for (const ShellToastSegment& segment : toast.text) {
    text += segment.text;
  }
  return text;
}

class ShellSidebarDragWindowMacTest : public ShellWindowTestBase {
 protected:
  // AppKit's state is reset before the base class sets up and again at the very end of TearDown,
  // so a window or pasteboard from one test is not carried into the next.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    // The profile manager has to be in place before the adapters are made, because their profiles
    // are fetched from it by path.
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    other_ = library().CreateSpace(u"Other", "Profile 1", "", "");
    docs_ = library().AddEntry(work_, u"Docs", GURL("https://docs.example/"),
                               "", 0);
    library().AddEntry(home_, u"Recipes", GURL("https://food.example/"), "", 0);
    Profile* base = process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Default"));
    // A null window here, against window_ passed for Home below, puts both browsers into one shell
    // window. The spaces can then be switched inside the sidebar under test.
    work_adapter_ = CreateAdapter(nullptr, work_, base);
    AddTab(work_adapter_, GURL("https://mail.example/"), work_);
    window_ = work_adapter_->GetShellWindow();
    // Home has a browser of its own.
    AddTab(CreateAdapter(window_, home_, base), GURL("https://home.example/"),
           home_);
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window_->widget()->Show();
    // Home's browser was added last, so Work is made active again. The tests count on starting at
    // space index 0.
    window_->ActivateBrowser(work_adapter_, true);
    RunUntilIdle();
    // Coming back from Home's list leaves Work's list scrolled past its
    // rows; the drags start from its top.
    content()->scrollListTo(0);
    ns_window()->display();
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  // The reverse of SetUp: the windows close while the profiles and the base fixture still exist,
  // and the profile manager goes after both.
  void TearDown() override {
    generator_.reset();
    CloseAllWindows();
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  HalvexSidebarContent* content() { return SidebarContentOf(window_); }
  HalvexSidebarOutline* outline() { return content()->outline(); }
  // Looks through the rows of the list now shown, so the answer changes with the current space and
  // with folders being open. Section headers are skipped, the first match wins, and -1 means no
  // such row.
  NSInteger RowTitled(const std::u16string& title) {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
      if (!item->isSection() && item->row().title == title) {
        return row;
      }
    }
    return -1;
  }
  // A row of the tab kind whose tab_id is 0 is passed over, so the row returned can be used to
  // follow a tab by its id.
  NSInteger FirstTabRow() {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
      if (!item->isSection() && item->row().kind == kShellRowTab &&
          item->row().tab_id != 0) {
        return row;
      }
    }
    return -1;
  }
  // The null view asks for window coordinates, which DragDriver works in. dy counts from the row's
  // own edge: a row at y 60 with dy 2 gives 62 in the outline, close enough to the edge to aim at
  // the gap rather than the row's middle.
  NSPoint AtRow(NSInteger row, double dy) {
    const NSRect rect = outline()->rectOfRow(row);
    return outline()->convertPointToView({NSMidX(rect), rect.origin.y + dy},
                                         nullptr);
  }
  // The window is displayed before the icon's frame is read, so that the point matches the bar as
  // it stands after the last change. The index is not checked and must be below the number of
  // icons.
  NSPoint AtSpace(NSInteger index) {
    ns_window()->display();
    NSView* icon = content()->spaceBar()->icons()[index].get();
    const NSRect frame = icon->frame();
    return content()->spaceBar()->convertPointToView(
        {NSMidX(frame), NSMidY(frame)}, nullptr);
  }
  mac::Strong<NSDraggingSession> DragRow(NSInteger row) {
    NSMutableIndexSet rows;
    rows.addIndex(row);
    return outline()->BeginDraggingRows(rows, nullptr);
  }
  // Searches the top level of the space and not its folders. The space must exist, and the pointer
  // leads into the library's own nodes, so use it at once and not across a change.
  const LibraryNode* TopNode(const std::string& space,
                             const std::u16string& title) {
    for (const LibraryNode& node : library().FindSpace(space)->nodes) {
      if (node.title == title) {
        return &node;
      }
    }
    return nullptr;
  }
  // Two seconds of test time let a slide run to its end before the current space is checked.
  void Settle() {
    task_environment().FastForwardBy(base::Seconds(2));
    ns_window()->display();
  }

  ScopedTestingBrowserProcess process_;
  ScopedRealShellMacViews real_views_;
  std::string work_;
  std::string home_;
  std::string other_;
  std::string docs_;
  ShellBrowserWindow* work_adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(ShellSidebarDragWindowMacTest, FavoriteDroppedOnAnotherSpacesIcon) {
  ASSERT_EQ(content()->currentSpaceIndex(), 0);
  const NSInteger docs = RowTitled(u"Docs");
  ASSERT_GE(docs, 0);
  mac::Strong<NSDraggingSession> session = DragRow(docs);
  ASSERT_TRUE(session);
  DragDriver drag(ns_window(), session.get());
  // Over the list first: the insertion line with its pill.
  ASSERT_GE(FirstTabRow(), 0);
  // Two points into the first tab row. Which of line or outline is drawn is left open below, but
  // one of them has to show, with a label.
  EXPECT_NE(drag.MoveTo(AtRow(FirstTabRow(), 2)), NSDragOperationNone);
  EXPECT_TRUE(content()->dropHint()->look().line ||
              content()->dropHint()->look().outline);
  EXPECT_FALSE(content()->dropHint()->label().empty());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-drag-line");
  // The drag goes straight on to the drop with no rest on the icon, so the list does not switch:
  // the favorite lands in Home while Work stays current, as the last check says.
  EXPECT_EQ(drag.MoveTo(AtSpace(1)), NSDragOperationMove);
  EXPECT_TRUE(drag.Drop());
  RunUntilIdle();
  EXPECT_FALSE(TopNode(work_, u"Docs"));
  EXPECT_TRUE(TopNode(home_, u"Docs"));
  EXPECT_EQ(ToastText(window_->toasts().current()), u"Moved to “Home”");
  EXPECT_EQ(content()->currentSpaceIndex(), 0);
}

TEST_F(ShellSidebarDragWindowMacTest, HeldOnAnIconThenDroppedAtAGap) {
  mac::Strong<NSDraggingSession> session = DragRow(RowTitled(u"Docs"));
  DragDriver drag(ns_window(), session.get());
  drag.MoveTo(AtSpace(1));
  // The rests add up. After 700 ms Work is still current, at 900 ms the picture is taken, and by
  // 1500 ms Home must be current. The checks therefore leave the moment of the switch open between
  // 700 and 1500 ms.
  drag.Rest(&task_environment(), base::Milliseconds(700));
  EXPECT_EQ(content()->currentSpaceIndex(), 0);
  drag.Rest(&task_environment(), base::Milliseconds(200));
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-drag-mid-slide");
  drag.Rest(&task_environment(), base::Milliseconds(600));
  ASSERT_EQ(content()->currentSpaceIndex(), 1);
  // Home's list: drop above its favorite.
  const NSInteger recipes = RowTitled(u"Recipes");
  ASSERT_GE(recipes, 0);
  // The drag session is still the one begun in Work, though the rows under it are now Home's. Row
  // numbers read before the switch would be stale, so the row of Recipes is looked up after it.
  EXPECT_EQ(drag.MoveTo(AtRow(recipes, 2)), NSDragOperationMove);
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-drag-gap");
  EXPECT_TRUE(drag.Drop());
  RunUntilIdle();
  Settle();
  ASSERT_TRUE(TopNode(home_, u"Docs"));
  // Being in Home is not enough: the drop was made at the upper edge of Recipes, so Docs has to
  // come first.
  EXPECT_EQ(library().FindSpace(home_)->nodes[0].title, u"Docs");
  EXPECT_FALSE(TopNode(work_, u"Docs"));
  // A drop was taken: the sidebar stays in Home.
  EXPECT_EQ(content()->currentSpaceIndex(), 1);
}

TEST_F(ShellSidebarDragWindowMacTest, TwoOutsideLinksGiveTwoNamedFavorites) {
  // Each link is a pasteboard item of its own, with its address and its name under separate types.
  // That keeps the pairs together when two links come in one drop.
  mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
  mac::Strong<NSPasteboardItem> one = mac::Make<NSPasteboardItem>();
  one->setString(u"https://one.example/", "public.url");
  one->setString(u"First Link", "public.url-name");
  mac::Strong<NSPasteboardItem> two = mac::Make<NSPasteboardItem>();
  two->setString(u"https://two.example/", "public.url");
  two->setString(u"Second Link", "public.url-name");
  pasteboard->writeObjects({one, two});
  // There is no row session behind this drag. The source allows copying, so a copy is the
  // operation expected back.
  DragDriver drag(ns_window(), pasteboard, NSDragOperationCopy);
  EXPECT_EQ(drag.MoveTo(AtRow(RowTitled(u"Docs"), 2)), NSDragOperationCopy);
  EXPECT_TRUE(drag.Drop());
  RunUntilIdle();
  EXPECT_TRUE(TopNode(work_, u"First Link"));
  EXPECT_TRUE(TopNode(work_, u"Second Link"));
}

TEST_F(ShellSidebarDragWindowMacTest, SwipesSwitchSpacesAndPullInPrivate) {
  generator_->MoveTo(mac::test::EventGenerator::CenterOf(content()));
  generator_->ScrollPhase(0, 0, NSEventPhaseBegan);
  // Six steps of -25 make a pull of -150, ten milliseconds apart. The run before the ended phase
  // leaves the gesture open, so the picture shows the list between two spaces.
  for (int i = 0; i < 6; ++i) {
    generator_->Wait(base::Milliseconds(10));
    generator_->ScrollPhase(-25, 0, NSEventPhaseChanged);
  }
  generator_->Run();
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-swipe-mid-slide");
  generator_->ScrollPhase(0, 0, NSEventPhaseEnded);
  generator_->Run();
  Settle();
  EXPECT_EQ(content()->currentSpaceIndex(), 1);

  generator_->ScrollPhase(0, 0, NSEventPhaseBegan);
  // Eight steps of 25 make 200 the other way, which leads back from Home to Work.
  for (int i = 0; i < 8; ++i) {
    generator_->Wait(base::Milliseconds(10));
    generator_->ScrollPhase(25, 0, NSEventPhaseChanged);
  }
  generator_->ScrollPhase(0, 0, NSEventPhaseEnded);
  generator_->Run();
  Settle();
  ASSERT_EQ(content()->currentSpaceIndex(), 0);

  // From the first space the pull goes to the private space.
  generator_->ScrollPhase(0, 0, NSEventPhaseBegan);
  // Sixteen steps of 25 make 400. privatePast is checked while the gesture is still open, and
  // private mode itself after the ended phase.
  for (int i = 0; i < 16; ++i) {
    generator_->Wait(base::Milliseconds(10));
    generator_->ScrollPhase(25, 0, NSEventPhaseChanged);
  }
  generator_->Run();
  EXPECT_TRUE(content()->privatePast());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-private-ring");
  generator_->ScrollPhase(0, 0, NSEventPhaseEnded);
  generator_->Run();
  Settle();
  EXPECT_TRUE(content()->privateMode().active);
}

TEST_F(ShellSidebarDragWindowMacTest, TabIntoAnotherProfilesSpaceAsks) {
  // The other profile's space has a browser of its own.
  ShellBrowserWindow* theirs =
      CreateAdapter(window_, other_,
                    process_->profile_manager()->GetProfile(
                        temp_.GetPath().Append("Profile 1")));
  ASSERT_TRUE(theirs);
  window_->ActivateBrowser(work_adapter_, true);
  RunUntilIdle();
  ns_window()->display();
  // Cancel comes first because it leaves the tab in Work for the second round. Moving first would
  // take away the tab that the other round needs.
  for (NSModalResponse answer :
       {NSAlertSecondButtonReturn, NSAlertFirstButtonReturn}) {
    SCOPED_TRACE(answer);
    ASSERT_EQ(content()->currentSpaceIndex(), 0);
    const NSInteger tab = FirstTabRow();
    ASSERT_GE(tab, 0);
    // The id is read before the drag, since the row number means nothing once the list has
    // switched to another space.
    const int tab_id =
        static_cast<HalvexSidebarItem*>(outline()->itemAtRow(tab))
            ->row()
            .tab_id;
    mac::Strong<NSDraggingSession> session = DragRow(tab);
    DragDriver drag(ns_window(), session.get());
    drag.MoveTo(AtSpace(2));
    drag.Rest(&task_environment(), base::Milliseconds(1500));
    ASSERT_EQ(content()->currentSpaceIndex(), 2);
    // Looked up again in Other's list. With no tab row there, the drop goes to a fixed point in
    // the outline instead.
    const NSInteger into = FirstTabRow();
    EXPECT_NE(drag.MoveTo(into >= 0 ? AtRow(into, 2)
                                    : outline()->convertPointToView({100, 80},
                                                                    nullptr)),
              NSDragOperationNone);
    EXPECT_TRUE(drag.Drop());
    // The drop is reported as taken while the question is still open, so the outcome is checked
    // after the sheet has been answered.
    NSAlert* alert = mac::test::AttachedAlert(ns_window());
    ASSERT_TRUE(alert);
    ns_window()->display();
    if (answer == NSAlertSecondButtonReturn) {
      mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-reopen-sheet");
    }
    ASSERT_TRUE(mac::test::AnswerSheet(ns_window(), answer));
    RunUntilIdle();
    Settle();
    if (answer == NSAlertSecondButtonReturn) {
      // Cancel: back in Work with the tab still there.
      EXPECT_EQ(content()->currentSpaceIndex(), 0);
      bool still_here = false;
      for (const ShellRow& row : content()->tabRows()) {
        still_here |= row.tab_id == tab_id;
      }
      EXPECT_TRUE(still_here);
    } else {
      // Move: reopened in the other profile's space, gone from Work.
      EXPECT_EQ(content()->currentSpaceIndex(), 2);
      bool still_here = false;
      for (const ShellRow& row : content()->tabRows()) {
        still_here |= row.tab_id == tab_id;
      }
      EXPECT_FALSE(still_here);
    }
  }
}

}  // namespace
}  // namespace halvex
