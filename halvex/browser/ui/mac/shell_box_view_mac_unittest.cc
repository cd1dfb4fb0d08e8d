/*
 * Drives the card view through a simulated AppKit with mock time and a fake delegate that writes
 * each call down as a line of text. A test sends records with setBox(), adds mouse, key or
 * accessibility input, lets time pass, and compares the lines from Take(), which hands over those
 * gathered since the last call. Where a test needs the shell's side of the exchange, a callback on
 * the fake delegate answers with a new record from inside the report, as the view has to expect.
 */
#include "halvex/browser/ui/mac/shell_box_view_mac.h"

#include <climits>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;

// State 1 is the open card, 2 the folded one and 0 no box. can_forward is left at its default,
// which the tests rely on to have one disabled button, and the ids run from 40 so that the current
// page is the first.
ShellTemporaryBox Box(int state, int pages, gfx::Rect card) {
  ShellTemporaryBox box;
  box.state = state;
  box.card = card;
  // With 36 the numbers below come out whole: controls start at (36 - 22) / 2 = 7 and the address
  // at (36 - 16) / 2 = 10.
  box.bar_height = 36;
  for (int i = 0; i < pages; ++i) {
    ShellBoxPage page;
    page.tab_id = 40 + i;
    box.pages.push_back(page);
  }
  box.current = 40;
  box.address = u"example.com/a/long/path";
  box.secure = true;
  box.can_back = true;
  box.focused = true;
  return box;
}

// Offers one fixed item and records both what it was asked for and what was run, each run as the
// target kind, command and argument joined by spaces.
class PagesSource : public ShellContextMenuSource {
 public:
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    targets.push_back(target);
    ShellContextMenuItem item;
    item.command = "box.page";
    item.arg = "41";
    item.title = u"Second page";
    return {item};
  }
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command_id,
                      const std::string& value) override {
    runs.push_back(std::to_string(target.kind) + " " + command_id + " " +
                   value);
  }
  void OnConfirmationAnswered(int32_t, bool) override {}

  std::vector<ShellMenuTarget> targets;
  Lines runs;
};

class BoxViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The simulated AppKit holds global state such as the cursor and the system version, so it is
    // reset before and after each test.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 700));
    view_ = mac::Make<HalvexBoxView>(&delegate_);
    // The view fills the window's content, which puts the restore button near (1000, 700).
    view_->setFrame(NSMakeRect(0, 0, 1000, 700));
    window_->contentView()->addSubview(view_.get());
    window_->makeKeyAndOrderFront(nullptr);
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment_);
  }
  void TearDown() override {
    generator_.reset();
    // Some tests release the view themselves, so it may be null here.
    if (view_) {
      view_->removeFromSuperview();
    }
    NSRunLoop::mainRunLoop()->ResetForTesting();
    mac::test::ResetAppKitForTesting();
  }

  // A point of the box view on the screen.
  NSPoint Screen(NSPoint in_view) {
    // Goes from the view's flipped coordinates through the window to the screen, so tests can
    // write points with y growing downwards.
    return window_->convertPointToScreen(
        view_->convertPointToView(in_view, nullptr));
  }
  // Hit tests a point of the box view.
  NSView* Hit(NSPoint in_view) {
    // hitTest() expects a point in the superview's coordinates, hence the conversion to the
    // content view.
    return view_->hitTest(
        view_->convertPointToView(in_view, window_->contentView()));
  }
  void Elapse(double seconds) {
    // Fold timers and the fold clock run on mock time, so no test really waits.
    task_environment_.FastForwardBy(base::Seconds(seconds));
  }

  // Members are destroyed in reverse order, so the task environment outlives the window, the view
  // and the generator, and the delegate outlives the view that points to it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexBoxView> view_;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(BoxViewTest, ToolbarLayoutByPagesWidthAndLoading) {
  struct Case {
    int pages;
    int width;
    bool loading;
  };
  for (const Case& c : {Case{1, 360, false}, Case{2, 360, false},
                        Case{1, 600, true}, Case{2, 600, true}}) {
    SCOPED_TRACE(testing::Message() << c.pages << " " << c.width);
    ShellTemporaryBox box = Box(1, c.pages, gfx::Rect(300, 40, c.width, 500));
    box.loading = c.loading;
    view_->setBox(box);
    EXPECT_EQ(NSMakeRect(300, 40, c.width, 36), view_->bar()->frame());
    EXPECT_FALSE(view_->bar()->isHidden());
    // (36 - 22) / 2, the same for every button in the row.
    const double top = 7;
    double x = 8;
    if (c.pages >= 2) {
      EXPECT_FALSE(view_->listButton()->isHidden());
      EXPECT_EQ(NSMakeRect(8, top, 22, 22), view_->listButton()->frame());
      EXPECT_EQ(u"2", view_->countLabel()->stringValue());
      EXPECT_EQ(28, NSMinX(view_->countLabel()->frame()));
      // The label starts at 28, and the next button comes 4 pt after the label's end, so x depends
      // on the measured text width.
      x = 30 + view_->countLabel()->frame().size.width + 2;
    } else {
      EXPECT_TRUE(view_->listButton()->isHidden());
      EXPECT_TRUE(view_->countLabel()->isHidden());
      EXPECT_EQ(u"", view_->countLabel()->stringValue());
    }
    EXPECT_EQ(NSMakeRect(x, top, 22, 22), view_->backButton()->frame());
    EXPECT_EQ(x + 22, NSMinX(view_->forwardButton()->frame()));
    EXPECT_EQ(x + 44, NSMinX(view_->reloadButton()->frame()));
    // Counted from the right edge: 8 pt margin plus 22 gives 30, then 22 for each neighbour and 8
    // more between groups, so 30, 52, 82, 104, 134 and 156.
    const double w = c.width;
    EXPECT_EQ(w - 30, NSMinX(view_->closeButton()->frame()));
    EXPECT_EQ(w - 52, NSMinX(view_->minimizeButton()->frame()));
    EXPECT_EQ(w - 82, NSMinX(view_->toSplitButton()->frame()));
    EXPECT_EQ(w - 104, NSMinX(view_->toTabButton()->frame()));
    EXPECT_EQ(w - 134, NSMinX(view_->siteInfoButton()->frame()));
    EXPECT_EQ(w - 156, NSMinX(view_->extensionsButton()->frame()));
    // The pill stays between reload and extensions, 16 pt high, centred
    // vertically.
    const NSRect pill = view_->address()->frame();
    // At a width of 360 with one page, reload ends at 74 and extensions starts at 204, which
    // leaves the address 84 to 194, at most 110 pt.
    EXPECT_GE(NSMinX(pill), NSMaxX(view_->reloadButton()->frame()) + 10);
    EXPECT_LE(NSMaxX(pill), NSMinX(view_->extensionsButton()->frame()) - 10);
    EXPECT_EQ(10, NSMinY(pill));
    EXPECT_EQ(16, pill.size.height);
    EXPECT_EQ(c.loading ? "xmark" : "arrow.clockwise",
              view_->reloadButton()->symbolName());
    EXPECT_EQ(c.loading ? u"Stop Loading" : u"Reload",
              view_->reloadButton()->toolTip());
    EXPECT_TRUE(view_->backButton()->enabled());
    EXPECT_FALSE(view_->forwardButton()->enabled());
    EXPECT_TRUE(view_->toSplitButton()->enabled());
  }
  // A 360-pt card squeezes the long address; a short one is centred.
  view_->setBox(Box(1, 1, gfx::Rect(0, 0, 600, 400)));
  const NSRect pill = view_->address()->frame();
  // Centring on the card works while the pill is no wider than 268: its right limit is 434, which
  // is 134 from the middle at 300. The tolerance of 1 covers the rounding down of its x.
  EXPECT_NEAR(300, NSMidX(pill), 1);
  EXPECT_TRUE(view_->restoreButton()->isHidden());
  // 27 pt in from each far edge of the 1000 by 700 view.
  EXPECT_EQ(NSMakeRect(973, 673, 22, 22), view_->restoreRect());
}

TEST_F(BoxViewTest, TheMinimisedBoxShowsOnlyTheRestoreButton) {
  // The view did not hold an open card before, so this record starts no fold.
  view_->setBox(Box(2, 3, gfx::Rect(300, 40, 500, 500)));
  // Without a fold from the card: at once.
  NSButton* restore = view_->restoreButton();
  EXPECT_FALSE(restore->isHidden());
  EXPECT_TRUE(view_->bar()->isHidden());
  EXPECT_EQ(view_->restoreRect(), restore->frame());
  EXPECT_EQ(u"3", restore->title());
  EXPECT_EQ(u"Show the Box", restore->toolTip());
  EXPECT_EQ(11, restore->layer()->cornerRadius);
  EXPECT_EQ(0.5, restore->layer()->borderWidth);
  // Moving to the split is offered for an open card alone.
  EXPECT_FALSE(view_->toSplitButton()->enabled());
  // Only the button takes clicks.
  const NSPoint in_restore{NSMidX(restore->frame()), NSMidY(restore->frame())};
  EXPECT_EQ(restore, Hit(in_restore));
  // The point lies inside the record's card, yet a folded box lets it through.
  EXPECT_EQ(nullptr, Hit({400, 100}));
  restore->performClick(nullptr);
  // A line reads as the word box, the action code and the current page: 10 is the code for restore
  // and 40 the page.
  EXPECT_EQ(delegate_.Take(), (Lines{"box 10 40"}));
  // No box: nothing at all.
  view_->setBox(Box(0, 3, gfx::Rect(300, 40, 500, 500)));
  EXPECT_TRUE(restore->isHidden());
  // The same point that hit the button before now goes to whatever is behind the view.
  EXPECT_EQ(nullptr, Hit(in_restore));
}

TEST_F(BoxViewTest, ActionsCarryTheCurrentPage) {
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 600, 500)));
  struct Case {
    HalvexBarButton* button;
    int action;
  };
  // Forward is left out because the record disables it. The fake delegate answers no action with a
  // record, so the card stays open through the whole list, even after minimise and close.
  for (const Case& c :
       {Case{view_->backButton(), 0}, Case{view_->reloadButton(), 2},
        Case{view_->toTabButton(), 4}, Case{view_->toSplitButton(), 5},
        Case{view_->extensionsButton(), 6}, Case{view_->siteInfoButton(), 7},
        Case{view_->minimizeButton(), 9}, Case{view_->closeButton(), 12}}) {
    c.button->accessibilityPerformPress();
    EXPECT_EQ(delegate_.Take(),
              (Lines{"box " + std::to_string(c.action) + " 40"}));
  }
  view_->address()->accessibilityPerformPress();
  EXPECT_EQ(delegate_.Take(), (Lines{"box 3 40"}));
  // Without a delegate nothing is reported.
  view_->detachDelegate();
  // The button still runs its action, and act() finds no delegate.
  view_->closeButton()->accessibilityPerformPress();
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(BoxViewTest, EdgesAroundTheCardsTopLeft) {
  // The card covers 300 to 800 across and 40 to 540 down, with the toolbar ending at 76. The bands
  // therefore start at x 294 and y 34, and the corner reaches to 314 and 54.
  view_->setBox(Box(1, 1, gfx::Rect(300, 40, 500, 500)));
  struct Case {
    NSPoint point;
    int edges;
  };
  for (const Case& c : {
           Case{{296, 60}, kBoxEdgeLeft},    // 4 left, 20 below the top
           Case{{296, 50}, kBoxEdgeCorner},  // 4 left, 10 below the top
           Case{{301, 60}, kBoxEdgeLeft},    // 1 pt into the strip
           Case{{301, 100}, kBoxEdgeNone},   // into the page further down
           Case{{296, 100}, kBoxEdgeLeft},
           Case{{293, 60}, kBoxEdgeNone},  // 7 left: outside the band
           Case{{500, 36}, kBoxEdgeTop}, Case{{500, 41}, kBoxEdgeTop},
           Case{{500, 42}, kBoxEdgeNone}, Case{{310, 36}, kBoxEdgeCorner},
           Case{{500, 33}, kBoxEdgeNone},
           Case{{800, 36}, kBoxEdgeNone},   // past the right edge
           Case{{296, 540}, kBoxEdgeNone},  // below the card
       }) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(c.edges, view_->edgesAtPoint(c.point));
  }
  // Not without pages, nor minimised.
  view_->setBox(Box(1, 0, gfx::Rect(300, 40, 500, 500)));
  EXPECT_EQ(kBoxEdgeNone, view_->edgesAtPoint({296, 60}));
  // This change from open to folded also starts a fold, and either of the two is enough to switch
  // the edges off.
  view_->setBox(Box(2, 1, gfx::Rect(300, 40, 500, 500)));
  EXPECT_EQ(kBoxEdgeNone, view_->edgesAtPoint({296, 60}));
}

TEST_F(BoxViewTest, HitTestingLetsThePageAreaThrough) {
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 600, 500)));
  const NSView* content = window_->contentView();
  auto hit = [&](NSView* view, NSPoint in_view) {
    return view_->hitTest(view->convertPointToView(in_view, content));
  };
  EXPECT_EQ(view_.get(), Hit({296, 60}));
  // The middle of the 22-pt button.
  EXPECT_EQ(view_->closeButton(), hit(view_->closeButton(), {11, 11}));
  // At y 42 the point is just past the top band and still above the address, which starts at 50.
  // Empty toolbar space belongs to the view itself.
  EXPECT_EQ(view_.get(), Hit({600, 42}));
  // Below the toolbar the view steps aside for the page; the next point lies left of the card
  // altogether.
  EXPECT_EQ(nullptr, Hit({600, 300}));
  EXPECT_EQ(nullptr, Hit({100, 300}));
}

TEST_F(BoxViewTest, DraggingTheTopEdgeReportsTheSizeThenDone) {
  view_->setBox(Box(1, 1, gfx::Rect(300, 40, 500, 500)));
  // The shell window answers each move with the card it allows.
  delegate_.set_on_card_moved(
      base::BindLambdaForTesting([&](const gfx::Size& wanted, bool) {
        // Keeps the right edge at 800 and the bottom at 540, so the card grows towards the top
        // left.
        view_->setBox(Box(1, 1,
                          gfx::Rect(800 - wanted.width(), 540 - wanted.height(),
                                    wanted.width(), wanted.height())));
      }));
  generator_->MoveTo(Screen({500, 39}));
  generator_->Run();
  EXPECT_EQ("resizeUpDown", NSCursor::currentCursor()->name());
  generator_->PressLeft();
  // From 39 up to 9 is 30 pt, so the height goes from 500 to 530 and the card's top moves to 10.
  generator_->MoveTo(Screen({500, 9}));
  generator_->ReleaseLeft();
  generator_->Run();
  EXPECT_EQ(delegate_.Take(), (Lines{"card 500x530", "card 500x530 done"}));
  EXPECT_EQ(kBoxEdgeNone, view_->dragEdges());
  // The left edge widens; the corner both ways.
  generator_->MoveTo(Screen({298, 200}));
  generator_->Run();
  EXPECT_EQ("resizeLeftRight", NSCursor::currentCursor()->name());
  generator_->PressLeft();
  generator_->MoveTo(Screen({248, 200}));
  generator_->ReleaseLeft();
  generator_->Run();
  EXPECT_EQ(delegate_.Take(), (Lines{"card 550x530", "card 550x530 done"}));
  // Moving off the edges gives the arrow back.
  generator_->MoveTo(Screen({600, 300}));
  generator_->Run();
  EXPECT_EQ("arrow", NSCursor::currentCursor()->name());
  // A press without a move reports nothing.
  generator_->MoveTo(Screen({400, 9}));
  generator_->PressLeft();
  generator_->ReleaseLeft();
  generator_->Run();
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(BoxViewTest, TheCornersCursorFollowsTheSystem) {
  view_->setBox(Box(1, 1, gfx::Rect(300, 40, 500, 500)));
  for (int major : {15, 14}) {
    mac::SetMacOSMajorVersionForTesting(major);
    // Leaves the corner first, so that the next move sets its cursor anew for the changed system
    // version.
    generator_->MoveTo(Screen({600, 300}));
    generator_->MoveTo(Screen({298, 38}));
    generator_->Run();
    EXPECT_EQ(major >= 15 ? "frameResize:top-left:all" : "crosshair",
              NSCursor::currentCursor()->name());
  }
  // Leaving the view restores the arrow.
  generator_->MoveTo(NSPoint{-50, -50});
  generator_->Run();
  EXPECT_EQ("arrow", NSCursor::currentCursor()->name());
}

TEST_F(BoxViewTest, AMinimisedRecordDuringAResizeEndsIt) {
  view_->setBox(Box(1, 1, gfx::Rect(300, 40, 500, 500)));
  delegate_.set_on_card_moved(
      base::BindLambdaForTesting([&](const gfx::Size&, bool) {
        // The answer to the first move folds the box while the button is still down.
        view_->setBox(Box(2, 1, gfx::Rect(300, 40, 500, 500)));
      }));
  generator_->MoveTo(Screen({500, 39}));
  generator_->PressLeft();
  // 39 - 20 = 19 pt up, hence a height of 519 in the one line reported.
  generator_->MoveTo(Screen({500, 20}));
  generator_->MoveTo(Screen({500, 10}));
  generator_->ReleaseLeft();
  generator_->Run();
  // One move reported; the rest of the drag and the release report nothing.
  EXPECT_EQ(delegate_.Take(), (Lines{"card 500x519"}));
  EXPECT_EQ(kBoxEdgeNone, view_->dragEdges());
}

TEST_F(BoxViewTest, DoubleClicksOnAnEdgeToggleTheSize) {
  view_->setBox(Box(1, 1, gfx::Rect(300, 40, 500, 500)));
  // One point in the left band and one in the top band, both clear of the corner.
  for (NSPoint point : {NSPoint{297, 200}, NSPoint{500, 38}}) {
    generator_->MoveTo(Screen(point));
    generator_->PressLeft();
    generator_->ReleaseLeft();
    // The second argument is the click count. The first press and release made no move, so they
    // add no line of their own.
    generator_->PressLeft(0, 2);
    generator_->ReleaseLeft();
    generator_->Run();
    // 8 is the code for toggling the size.
    EXPECT_EQ(delegate_.Take(), (Lines{"box 8 40"}));
  }
  // Not on the corner.
  generator_->MoveTo(Screen({298, 38}));
  generator_->PressLeft();
  generator_->ReleaseLeft();
  generator_->PressLeft(0, 2);
  generator_->ReleaseLeft();
  generator_->Run();
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(BoxViewTest, FoldTimelines) {
  struct Case {
    bool reduce_motion;
    int to_state;
    double done_at;
  };
  // Folding away takes 0.32 s and opening 0.36 s; with reduced motion both take 0.08 s.
  for (const Case& c : {Case{false, 2, 0.32}, Case{false, 1, 0.36},
                        Case{true, 2, 0.08}, Case{true, 1, 0.08}}) {
    SCOPED_TRACE(testing::Message() << c.reduce_motion << " " << c.to_state);
    NSWorkspace::sharedWorkspace()->SetReduceMotion(c.reduce_motion);
    // 3 - to_state is the opposite state. After the first case the view is already in it when the
    // next one begins, so this record starts no fold and the one below does.
    view_->setBox(Box(3 - c.to_state, 2, gfx::Rect(300, 40, 500, 500)));
    delegate_.Take();
    view_->setBox(Box(c.to_state, 2, gfx::Rect(300, 40, 500, 500)));
    ASSERT_TRUE(view_->folding());
    EXPECT_EQ(c.to_state == 2, view_->fold().away);
    EXPECT_EQ(!c.reduce_motion, view_->fold().outline);
    // Without this mode the fold would stand still while a menu is open or the mouse drags.
    EXPECT_TRUE(view_->foldTimer()->modes().count(NSEventTrackingRunLoopMode));
    EXPECT_FALSE(view_->bar()->isHidden());
    EXPECT_TRUE(view_->restoreButton()->isHidden());
    // While folding, the card takes every point in it.
    EXPECT_EQ(view_.get(), Hit({600, 300}));
    EXPECT_EQ(delegate_.Take(), c.to_state == 1 ? Lines{"folding"} : Lines{});
    Elapse(c.done_at / 2);
    // The outline travels mid-fold, unless motion is reduced.
    EXPECT_EQ(c.reduce_motion ? 0u : 1u, view_->foldFrame().outlines.size());
    // Stops 0.02 s before the end, and the next step goes to 0.02 s after it. A tick comes every
    // 1/60 s, about 0.017 s, so the one that finishes the fold falls inside that gap.
    Elapse(c.done_at / 2 - 0.02);
    EXPECT_TRUE(view_->folding());
    Elapse(0.04);
    EXPECT_FALSE(view_->folding());
    EXPECT_FALSE(view_->foldTimer());
    EXPECT_EQ(c.to_state == 2, !view_->restoreButton()->isHidden());
    EXPECT_EQ(c.to_state == 1, !view_->bar()->isHidden());
    // Opening is reported at its start and end; folding away is silent.
    EXPECT_EQ(delegate_.Take(), c.to_state == 1 ? Lines{"folded"} : Lines{});
  }
}

TEST_F(BoxViewTest, ARestoreWithinAFoldTurnsItBack) {
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 500, 500)));
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 500, 500)));
  Elapse(0.1);
  // Changing direction starts a full new timeline of 0.36 s. The fold it replaces was going away,
  // so its end adds no line.
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 500, 500)));
  EXPECT_FALSE(view_->fold().away);
  EXPECT_EQ(delegate_.Take(), (Lines{"folding"}));
  // Reduce Motion switched on midway: the fold runs out as it began.
  NSWorkspace::sharedWorkspace()->SetReduceMotion(true);
  // 0.3 s is short of 0.36 and 0.4 s is past it. Had the fold picked up the new setting, it would
  // have ended after 0.08 s.
  Elapse(0.3);
  EXPECT_TRUE(view_->folding());
  Elapse(0.1);
  EXPECT_FALSE(view_->folding());
  EXPECT_EQ(delegate_.Take(), (Lines{"folded"}));
  // A record whose state the fold does not lead to ends it at once.
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 500, 500)));
  view_->setBox(Box(0, 2, gfx::Rect(300, 40, 500, 500)));
  EXPECT_FALSE(view_->folding());
  // Counts the run loop's timers, so one left running by an interrupted fold would show here.
  EXPECT_EQ(0, NSRunLoop::mainRunLoop()->timer_count());
}

TEST_F(BoxViewTest, ANewerRecordFromTheFoldReportWins) {
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 500, 500)));
  // The delegate answers the start of the fold back with a record that
  // minimises the box again.
  delegate_.set_on_folding(base::BindLambdaForTesting([&](bool folding) {
    if (folding) {
      // Dropped first, so that the answer is given once.
      delegate_.set_on_folding({});
      // Arrives while the outer setBox() is still inside startFold(). The nested call ends the
      // opening fold, which adds the line folded, and starts one going away. The outer call then
      // sees a changed serial and creates no timer.
      view_->setBox(Box(2, 3, gfx::Rect(300, 40, 500, 500)));
    }
  }));
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 500, 500)));
  // The outer setBox() finishes with the stored record, so the newer state and page count survive,
  // title included.
  EXPECT_EQ(2, view_->box().state);
  EXPECT_EQ(3u, view_->box().pages.size());
  EXPECT_EQ(u"3", view_->restoreButton()->title());
  ASSERT_TRUE(view_->folding());
  EXPECT_TRUE(view_->fold().away);
  Elapse(0.5);
  EXPECT_FALSE(view_->folding());
  // One timer ran in total, and it is gone with the fold.
  EXPECT_EQ(0, NSRunLoop::mainRunLoop()->timer_count());
  EXPECT_EQ(delegate_.Take(), (Lines{"folding", "folded"}));
  EXPECT_FALSE(view_->restoreButton()->isHidden());
}

TEST_F(BoxViewTest, TheViewGoneMidFoldLeavesATimerThatDoesNothing) {
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 500, 500)));
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 500, 500)));
  ASSERT_TRUE(view_->folding());
  mac::Weak<HalvexBoxView> weak(view_.get());
  view_->removeFromSuperview();
  view_ = nullptr;
  // Proves that neither the run loop nor the timer's callback keeps the view alive.
  EXPECT_FALSE(weak.get());
  Elapse(0.5);
  // The destructor stops the timer without a closing report, so the line folded is missing.
  EXPECT_EQ(delegate_.Take(), (Lines{"folding"}));
}

TEST_F(BoxViewTest, DetachingEndsTheFoldQuietly) {
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 500, 500)));
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 500, 500)));
  delegate_.Take();
  view_->detachDelegate();
  EXPECT_FALSE(view_->folding());
  Elapse(0.5);
  // The delegate is cleared before the fold ends, so not even the end is reported.
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(BoxViewTest, DrawingFollowsPaintAndFocus) {
  ShellTemporaryBox box = Box(1, 1, gfx::Rect(300, 40, 500, 500));
  box.page_painted = false;
  view_->setBox(box);
  window_->display();
  auto items = [&] {
    // Picks what the box view itself drew out of the window's list, and gives an empty list if it
    // drew nothing.
    const auto groups = window_->displayList().GroupsOf("HalvexBoxView");
    return groups.empty() ? std::vector<NSDisplayItem>() : groups[0]->items;
  };
  std::vector<NSDisplayItem> drawn = items();
  ASSERT_GE(drawn.size(), 3u);
  // The whole card with its shadow, the outline, the focus line.
  EXPECT_EQ(NSMakeRect(300, 40, 500, 500), drawn[0].path.bounds());
  ASSERT_TRUE(drawn[0].shadow);
  EXPECT_EQ(20, drawn[0].shadow->shadowBlurRadius);
  EXPECT_EQ((NSSize{-8, 0}), drawn[0].shadow->shadowOffset);
  EXPECT_EQ(NSDisplayItem::Kind::kStroke, drawn[1].kind);
  // The strip ends at 40 + 36 = 76 and the line is its last 2 pt. The fill may be recorded as a
  // rectangle or as a path, so whichever is set is compared.
  EXPECT_EQ(NSMakeRect(300, 74, 500, 2),
            drawn[2].rect.size.width ? drawn[2].rect : drawn[2].path.bounds());
  // Painted and unfocused: only the strip, no accent line, a dimmed bar.
  box.page_painted = true;
  box.focused = false;
  view_->setBox(box);
  window_->display();
  drawn = items();
  // The strip's fill and the card's outline; the focus line is gone.
  ASSERT_EQ(2u, drawn.size());
  EXPECT_EQ(NSMakeRect(300, 40, 500, 36), drawn[0].path.bounds());
  EXPECT_EQ(0.45, view_->bar()->alphaValue());
  // Nothing without a box.
  view_->setBox(Box(0, 1, gfx::Rect(300, 40, 500, 500)));
  window_->display();
  EXPECT_TRUE(items().empty());
}

TEST_F(BoxViewTest, ThePagesMenuAsksForTheBoxPages) {
  PagesSource source;
  delegate_.set_menu_source(&source);
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 600, 500)));
  mac::test::MenuChooser chooser;
  chooser.ChooseNext({u"Second page"});
  view_->listButton()->accessibilityPerformPress();
  ASSERT_EQ(1u, source.targets.size());
  EXPECT_EQ(7, source.targets[0].kind);
  EXPECT_EQ(1, source.targets[0].row.kind);
  EXPECT_EQ(0, source.targets[0].row.tab_id);
  EXPECT_EQ(view_->listButton(), chooser.lastView());
  // The button's height of 22 plus 4.
  EXPECT_EQ((NSPoint{0, 26}), chooser.lastLocation());
  EXPECT_EQ(source.runs, (Lines{"7 box.page 41"}));
  // The menu up when the view goes: choosing runs nothing.
  mac::Strong<NSMenu> held;
  mac::SetMenuTrackingHookForTesting(
      base::BindLambdaForTesting([&](const mac::MenuPopUp& pop_up) {
        // Keeps the menu alive after the pop-up call returns, so that an item can be chosen once
        // the view is gone.
        held = mac::Strong<NSMenu>(pop_up.menu);
        return false;
      }));
  view_->showPagesMenu();
  ASSERT_TRUE(held);
  view_->removeFromSuperview();
  view_ = nullptr;
  held->performActionForItemAtIndex(0);
  // The hook captures locals of this test, so it is removed before they go out of scope.
  mac::SetMenuTrackingHookForTesting({});
  // Still the single run from the first menu: the menu's callback holds the view weakly and finds
  // it gone.
  EXPECT_EQ(1u, source.runs.size());
}

TEST_F(BoxViewTest, KeysMoveAlongTheToolbarAndGoBack) {
  ShellTemporaryBox box = Box(1, 2, gfx::Rect(300, 40, 600, 500));
  box.focused = false;
  view_->setBox(box);
  EXPECT_EQ(0.45, view_->bar()->alphaValue());
  // Forward is disabled and is skipped.
  const std::vector<NSView*> controls = view_->keyControls();
  // Sorted by x, so extensions and site info come before the two move buttons.
  EXPECT_EQ(controls, (std::vector<NSView*>{
                          view_->listButton(), view_->backButton(),
                          view_->reloadButton(), view_->address(),
                          view_->extensionsButton(), view_->siteInfoButton(),
                          view_->toTabButton(), view_->toSplitButton(),
                          view_->minimizeButton(), view_->closeButton()}));
  // Discards what was posted so far, so the count below covers takeKeys() alone.
  mac::TakePostedAccessibilityNotificationsForTesting();
  ASSERT_TRUE(view_->takeKeys());
  EXPECT_TRUE(view_->hasKeys());
  EXPECT_EQ(1, view_->bar()->alphaValue());
  EXPECT_EQ(view_->listButton(), view_->keyControl());
  EXPECT_TRUE(view_->listButton()->keyFocused());
  EXPECT_EQ(view_->listButton(), view_->accessibilityFocusedUIElement());
  const auto posted = mac::TakePostedAccessibilityNotificationsForTesting();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(NSAccessibilityFocusedUIElementChangedNotification, posted[0].name);
  generator_->PressKey(kVK_RightArrow);
  EXPECT_EQ(view_->backButton(), view_->keyControl());
  EXPECT_FALSE(view_->listButton()->keyFocused());
  generator_->PressKey(kVK_End);
  EXPECT_EQ(view_->closeButton(), view_->keyControl());
  // At the last control the mark stays put, and after Home so does Left at the first one.
  generator_->PressKey(kVK_RightArrow);
  EXPECT_EQ(view_->closeButton(), view_->keyControl());
  generator_->PressKey(kVK_Home);
  generator_->PressKey(kVK_LeftArrow);
  EXPECT_EQ(view_->listButton(), view_->keyControl());
  // A modifier leaves the mark alone.
  generator_->PressKey(kVK_RightArrow, u"", NSEventModifierFlagCommand);
  EXPECT_EQ(view_->listButton(), view_->keyControl());
  // Moves from the list button to Back, whose action code is 0.
  generator_->PressKey(kVK_RightArrow);
  generator_->PressKey(kVK_Space, u" ");
  EXPECT_EQ(delegate_.Take(), (Lines{"box 0 40"}));
  // Back, then Reload, then the address: two steps, as the disabled Forward is passed over.
  generator_->PressKey(kVK_RightArrow);
  generator_->PressKey(kVK_RightArrow);
  generator_->PressKey(kVK_Return, u"\r");
  EXPECT_EQ(delegate_.Take(), (Lines{"box 3 40"}));
  // Escape and Tab hand the keys back, and the card lets them go.
  generator_->PressKey(kVK_Escape, u"\x1b");
  EXPECT_EQ(delegate_.Take(), (Lines{"keys back 0"}));
  // The view gave up first responder status by itself; the fake delegate just records the call.
  EXPECT_FALSE(view_->hasKeys());
  ASSERT_TRUE(view_->takeKeys());
  generator_->PressKey(kVK_Tab, u"\t");
  EXPECT_EQ(delegate_.Take(), (Lines{"keys back 0"}));
  EXPECT_FALSE(view_->hasKeys());
  ASSERT_TRUE(view_->takeKeys());
  // Another view taking the keys unmarks and dims the bar again.
  auto other = mac::Make<NSTextView>(NSMakeRect(0, 0, 10, 10));
  window_->contentView()->addSubview(other.get());
  // Goes through resignFirstResponder(), which removes the mark, and the unfocused record dims the
  // bar again.
  window_->makeFirstResponder(other.get());
  EXPECT_FALSE(view_->hasKeys());
  EXPECT_FALSE(view_->listButton()->keyFocused());
  EXPECT_EQ(0.45, view_->bar()->alphaValue());
}

TEST_F(BoxViewTest, TheRestoreButtonTakesTheKeysWhileMinimised) {
  view_->setBox(Box(2, 2, gfx::Rect(300, 40, 600, 500)));
  ASSERT_TRUE(view_->takeKeys());
  EXPECT_EQ(view_->restoreButton(), view_->keyControl());
  // The ring grows from 0.5 to 2 while the button holds the mark.
  EXPECT_EQ(2, view_->restoreButton()->layer()->borderWidth);
  // The keypad's Enter counts like Return and reaches the delegate through the button's click.
  generator_->PressKey(kVK_ANSI_KeypadEnter, u"\x03");
  EXPECT_EQ(delegate_.Take(), (Lines{"box 10 40"}));
}

TEST_F(BoxViewTest, KeysAreRefusedWithNothingToOffer) {
  // No box, no pages shown, or no window.
  view_->setBox(Box(0, 2, gfx::Rect(300, 40, 600, 500)));
  EXPECT_FALSE(view_->takeKeys());
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 600, 500)));
  // Off the window there is no first responder to become, although the toolbar has controls to
  // offer.
  view_->removeFromSuperview();
  EXPECT_FALSE(view_->takeKeys());
  EXPECT_FALSE(view_->hasKeys());
}

TEST_F(BoxViewTest, BadRecordsGiveSoundLayouts) {
  const std::u16string long_address(100000, u'a');
  // An empty card, one smaller than its margins and off the top left, one far wider than the view,
  // and one whose right edge, INT_MAX - 1, just fits an int.
  for (const gfx::Rect& card :
       {gfx::Rect(), gfx::Rect(-50, -50, 10, 10), gfx::Rect(0, 0, 100000, 50),
        gfx::Rect(INT_MAX / 2, 0, INT_MAX / 2, 10)}) {
    // No strip, a negative one, the usual one, and one taller than each of these cards, which the
    // drawing has to cut down.
    for (int bar : {0, -20, 36, 1000}) {
      for (int pages : {0, 1, 1000}) {
        ShellTemporaryBox box = Box(1, pages, card);
        box.bar_height = bar;
        // An id that none of the pages has, since those count up from 40 to at most 1039.
        box.current = 12345;
        box.address = long_address;
        view_->setBox(box);
        window_->display();
        for (NSView* control : view_->keyControls()) {
          EXPECT_GE(control->frame().size.width, 0);
        }
        EXPECT_GE(view_->address()->frame().size.width, 0);
        // The cap holds even for an address of 100000 characters on a card of 100000 pt.
        EXPECT_LE(view_->address()->frame().size.width, 460);
        view_->edgesAtPoint({0, 0});
        Hit({5, 5});
      }
    }
  }
  // Every key with each modifier while holding the keys.
  view_->setBox(Box(1, 2, gfx::Rect(300, 40, 600, 500)));
  ASSERT_TRUE(view_->takeKeys());
  for (uint64_t modifiers : {uint64_t{0}, uint64_t{NSEventModifierFlagShift},
                             uint64_t{NSEventModifierFlagControl},
                             uint64_t{NSEventModifierFlagOption},
                             uint64_t{NSEventModifierFlagCommand}}) {
    for (uint16_t key = 0; key < 128; ++key) {
      generator_->PressKey(key, u"", modifiers);
      // Tab and Escape, plain or with Shift, give the keys away, so they are taken back before the
      // next press.
      if (!view_->hasKeys()) {
        ASSERT_TRUE(view_->takeKeys());
      }
    }
  }
  // Only plain presses acted.
  for (const std::string& line : delegate_.Take()) {
    EXPECT_TRUE(line.starts_with("box ") || line == "keys back 0") << line;
  }
}

}  // namespace
}  // namespace halvex
