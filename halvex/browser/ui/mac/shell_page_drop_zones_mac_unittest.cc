/*
 * Drives simulated drags over a page overlay in a 1000 by 600 window and checks the operation, the
 * hint and what reaches the delegate. The overlay makes the zones from its layout, so a test sets
 * the layout first and then aims with InZone. A row drag needs two things, the sidebar's
 * pasteboard type and the rows set through SetShellDraggedRows. Drops are posted, so the run loop
 * has to turn before the delegate's record is read. The last test draws a hint by itself and
 * inspects the display list.
 */
#include "halvex/browser/ui/mac/shell_page_drop_zones_mac.h"

#include <string>
#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/drag_driver.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

using mac::test::DragDriver;

// With the defaults this is a plain row that a zone accepts; kind 2 or a nonzero split_tab_id
// makes it one that is refused.
ShellRow Row(int tab_id, int kind = 0, int split_tab_id = 0) {
  ShellRow row;
  row.tab_id = tab_id;
  row.kind = kind;
  row.split_tab_id = split_tab_id;
  return row;
}

class PageDropZonesTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    overlay_ = mac::Make<HalvexPageOverlay>(presenter_.get(), &delegate_);
    overlay_->setFrame(NSMakeRect(0, 0, 1000, 600));
    window_->contentView()->addSubview(overlay_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // The drag mode lives outside the fixture, so it is put back for the next test.
    SetShellDragMode(0);
    overlay_->removeFromSuperview();
    mac::test::ResetAppKitForTesting();
  }

  // Two equal panes, tab 11 on the left and tab 22 on the right. The swap and same-pane cases
  // depend on these ids.
  void Split() {
    ShellSplitPanes panes;
    panes.focused = gfx::Rect(0, 0, 500, 600);
    panes.other = gfx::Rect(500, 0, 500, 600);
    panes.left = gfx::Rect(0, 0, 500, 600);
    panes.right = gfx::Rect(500, 0, 500, 600);
    panes.left_tab = 11;
    panes.right_tab = 22;
    overlay_->setSplitPanes(panes);
  }

  // The window point at the middle of zone `kind`'s area.
  NSPoint InZone(int kind) {
    for (const auto& zone : overlay_->zones()) {
      if (zone->zone().kind == kind) {
        // Converting to a null view gives window coordinates, which is what the drag driver is
        // aimed with.
        const NSRect frame = zone->convertRectToView(zone->bounds(), nullptr);
        return {NSMidX(frame), NSMidY(frame)};
      }
    }
    // Records the failure without stopping the test; the caller goes on with the origin.
    ADD_FAILURE() << "no zone " << kind;
    return {};
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexDownloadsPresenter> presenter_ =
      mac::Make<HalvexDownloadsPresenter>();
  mac::Strong<HalvexPageOverlay> overlay_;
};

TEST_F(PageDropZonesTest, DragsAreTakenLabelledAndDroppedATurnLater) {
  struct Case {
    const char* name;
    bool split;
    int zone;
    // Rows dragged out of the sidebar; none: a drag of `strings`.
    std::vector<ShellRow> rows;
    // Type and text pairs put on the pasteboard. Row cases need the sidebar type here as well as
    // entries in `rows`.
    std::vector<std::pair<std::string, std::u16string>> strings;
    bool taken;
    std::u16string label;
    // What the fake delegate records: the zone's kind, then the URL or the row's tab. Empty when
    // nothing may be reported.
    std::string drop;
  };
  const std::string kRows = SidebarRowsPasteboardType();
  // Without a split, zones 1 and 2 are the left and right edges; with one, zones 3 and 4 are the
  // left and right panes. The "no rows" case announces the sidebar type with an empty list and has
  // to be refused. "example.com" fails for want of a scheme, and the two script addresses check
  // both letter cases.
  const Case cases[] = {
      {"a link to the left edge",
       false,
       1,
       {},
       {{NSPasteboardTypeURL, u"https://a.test/"}},
       true,
       u"Open in a Split on the Left",
       "drop 1 https://a.test/"},
      {"a row to the right edge",
       false,
       2,
       {Row(5)},
       {{kRows, u"row"}},
       true,
       u"Open in a Split on the Right",
       "drop 2 tab 5"},
      {"a row without a tab on an edge is no swap",
       false,
       1,
       {Row(0)},
       {{kRows, u"row"}},
       true,
       u"Open in a Split on the Left",
       "drop 1 tab 0"},
      {"a folder", false, 1, {Row(5, 2)}, {{kRows, u"row"}}, false, u"", ""},
      {"a split", false, 1, {Row(5, 0, 6)}, {{kRows, u"row"}}, false, u"", ""},
      {"two rows",
       false,
       1,
       {Row(5), Row(6)},
       {{kRows, u"row"}},
       false,
       u"",
       ""},
      {"no rows", false, 1, {}, {{kRows, u"row"}}, false, u"", ""},
      {"the right pane's tab over the left",
       true,
       3,
       {Row(22)},
       {{kRows, u"row"}},
       true,
       u"Swap Panes",
       "drop 3 tab 22"},
      {"the right pane's tab over itself",
       true,
       4,
       {Row(22)},
       {{kRows, u"row"}},
       false,
       u"",
       ""},
      {"another tab over the right pane",
       true,
       4,
       {Row(7)},
       {{kRows, u"row"}},
       true,
       u"Replace Right Pane",
       "drop 4 tab 7"},
      {"a link over a pane",
       true,
       3,
       {},
       {{NSPasteboardTypeURL, u"https://b.test/"}},
       true,
       u"Replace Left Pane",
       "drop 3 https://b.test/"},
      {"a script address",
       false,
       1,
       {},
       {{NSPasteboardTypeURL, u"JAVASCRIPT:alert(1)"}},
       false,
       u"",
       ""},
      {"a lower-case script address",
       true,
       3,
       {},
       {{NSPasteboardTypeURL, u"javascript:x"}},
       false,
       u"",
       ""},
      {"a file",
       false,
       1,
       {},
       {{NSPasteboardTypeURL, u"file:///etc"}},
       false,
       u"",
       ""},
      {"no scheme",
       false,
       1,
       {},
       {{NSPasteboardTypeURL, u"example.com"}},
       false,
       u"",
       ""},
      {"a leading space",
       false,
       1,
       {},
       {{NSPasteboardTypeURL, u" https://a"}},
       false,
       u"",
       ""},
      {"a URL object only",
       false,
       2,
       {},
       {{NSPasteboardTypeURL, u""},
        {NSPasteboardTypeFileURL, u"https://c.test/x"}},
       true,
       u"Open in a Split on the Right",
       "drop 2 https://c.test/x"},
      {"nothing on the pasteboard", false, 1, {}, {}, false, u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout is set in every round, so a split from the previous case does not carry over.
    if (c.split) {
      Split();
    } else {
      overlay_->setSplitPanes(ShellSplitPanes());
    }
    // The case is const, so its rows are copied before they are moved into the shared drag state.
    std::vector<ShellRow> rows = c.rows;
    SetShellDraggedRows(std::move(rows));
    SetShellDragMode(1);
    // The source allows both operations, so an accepted drag has to come back as a move.
    DragDriver drag(window_.get(), DragDriver::PasteboardWith(c.strings),
                    NSDragOperationCopy | NSDragOperationMove);
    const NSDragOperation operation = drag.MoveTo(InZone(c.zone));
    if (c.strings.empty()) {
      // An empty pasteboard offers no type: no destination at all.
      EXPECT_EQ(nullptr, drag.destination());
    }
    EXPECT_EQ(c.taken ? NSDragOperationMove : NSDragOperationNone, operation);
    EXPECT_EQ(!c.taken, overlay_->dropHint()->isHidden());
    if (c.taken) {
      // Checked for accepted drags alone: a refusal hides the hint but leaves its earlier label in
      // place.
      EXPECT_EQ(c.label, overlay_->dropHint()->label());
    }
    EXPECT_EQ(c.taken, drag.Drop());
    EXPECT_TRUE(overlay_->dropHint()->isHidden());
    // The shell window hears of the drop only after the drag is over.
    EXPECT_TRUE(delegate_.Take().empty());
    // Runs the task that performDragOperation posted. For refused drags the empty record below
    // shows that nothing was posted.
    base::RunLoop().RunUntilIdle();
    const std::vector<std::string> expected =
        c.drop.empty() ? std::vector<std::string>{}
                       : std::vector<std::string>{c.drop};
    EXPECT_EQ(expected, delegate_.Take());
  }
}

TEST_F(PageDropZonesTest, CopyWhenTheSourceCannotMoveAndChineseLabels) {
  // The label is looked up while the drag hovers, so the locale has to be set before MoveTo.
  locale_.Use("zh-CN");
  Split();
  SetShellDraggedRows({Row(22)});
  DragDriver drag(
      window_.get(),
      DragDriver::PasteboardWith({{SidebarRowsPasteboardType(), u"row"}}),
      NSDragOperationCopy);
  // Zone 3 is the left pane with tab 11, so row 22 from the other pane means a swap. Move is
  // missing from the source's mask, which leaves copy.
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo(InZone(3)));
  EXPECT_EQ(u"交换左右", overlay_->dropHint()->label());
  drag.Cancel();
  EXPECT_TRUE(overlay_->dropHint()->isHidden());
}

TEST_F(PageDropZonesTest, ZonesAreReusedTrimmedAndGoneWithoutPages) {
  const size_t edges = overlay_->zones().size();
  ASSERT_EQ(2u, edges);
  // Kept to compare addresses: the change of layout has to reconfigure this zone object, not
  // replace it.
  HalvexPageDropZone* first = overlay_->zones()[0].get();
  Split();
  ASSERT_FALSE(overlay_->zones().empty());
  EXPECT_EQ(first, overlay_->zones()[0].get());
  EXPECT_EQ(3, overlay_->zones()[0]->zone().kind);
  EXPECT_EQ(11, overlay_->zones()[0]->paneTab());
  EXPECT_EQ(22, overlay_->zones()[0]->otherTab());
  // Every zone lies directly below the hint.
  const auto& subviews = overlay_->subviews();
  auto index_of = [&](NSView* view) {
    return std::find(subviews.begin(), subviews.end(),
                     mac::Strong<NSView>(view)) -
           subviews.begin();
  };
  const auto hint = index_of(overlay_->dropHint());
  for (size_t i = 0; i < overlay_->zones().size(); ++i) {
    // Zone i of n sits n - i places before the hint. With two zones and the hint at index 5, they
    // are at 3 and 4, so the hint is drawn above them all.
    EXPECT_EQ(hint - static_cast<long>(overlay_->zones().size() - i),
              index_of(overlay_->zones()[i].get()));
  }
  // A blank pane or the empty state removes every zone.
  ShellSplitPanes blank;
  blank.blank = gfx::Rect(500, 0, 500, 600);
  overlay_->setSplitPanes(blank);
  EXPECT_TRUE(overlay_->zones().empty());
  // A layout with neither split nor blank pane brings the two edge zones back.
  overlay_->setSplitPanes(ShellSplitPanes());
  EXPECT_EQ(2u, overlay_->zones().size());
  overlay_->setEmptyState(true);
  EXPECT_TRUE(overlay_->zones().empty());
  // Zones take no clicks.
  overlay_->setEmptyState(false);
  EXPECT_EQ(nullptr, overlay_->zones()[0]->hitTest({1, 1}));
}

TEST_F(PageDropZonesTest, ADropOutlivingItsZoneOrDelegateReportsNothing) {
  SetShellDraggedRows({Row(5)});
  {
    DragDriver drag(
        window_.get(),
        DragDriver::PasteboardWith({{SidebarRowsPasteboardType(), u"row"}}),
        NSDragOperationMove);
    drag.MoveTo(InZone(1));
    ASSERT_TRUE(drag.Drop());
  }
  // The layout drops the zone before the posted drop runs.
  overlay_->setEmptyState(true);
  // The posted task holds the zone weakly and finds it gone, so the accepted drop ends without a
  // report.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(delegate_.Take().empty());

  overlay_->setEmptyState(false);
  DragDriver drag(
      window_.get(),
      DragDriver::PasteboardWith({{SidebarRowsPasteboardType(), u"row"}}),
      NSDragOperationMove);
  drag.MoveTo(InZone(2));
  ASSERT_TRUE(drag.Drop());
  // This time the zone stays in the layout but loses its delegate between the drop and the posted
  // task, which checks for one when it runs.
  overlay_->detachDelegate();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(delegate_.Take().empty());
  // Without a delegate the drop is refused.
  drag.MoveTo(InZone(2));
  // Hovering does not look at the delegate, so the refusal comes from performDragOperation itself.
  EXPECT_FALSE(drag.Drop());
}

TEST_F(PageDropZonesTest, HintDrawsItsFrameAndCapsule) {
  // A separate hint, sized by the test, so the expected rectangles follow from 300 by 200 alone.
  auto hint = mac::Make<HalvexPageDropHint>();
  hint->setFrame(NSMakeRect(0, 0, 300, 200));
  hint->setHidden(false);
  window_->contentView()->addSubview(hint.get());
  hint->setLabel(u"Replace Left Pane");
  window_->display();
  const auto& items =
      window_->displayList().GroupsOf("HalvexPageDropHint")[0]->items;
  // In drawing order: the frame's fill, its stroke, the capsule and the text.
  ASSERT_EQ(4u, items.size());
  // Four points are taken off each side: 300 - 8 = 292 and 200 - 8 = 192.
  EXPECT_EQ(NSMakeRect(4, 4, 292, 192), items[0].path.bounds());
  EXPECT_NEAR(0.16, items[0].rgba.a, 1e-6);
  EXPECT_EQ(2, items[1].path.lineWidth);
  const NSRect capsule = items[2].path.bounds();
  // The capsule is centred in the frame, whose middle is 4 + 292 / 2 = 150 across and 4 + 192 / 2
  // = 100 down.
  EXPECT_NEAR(150, NSMidX(capsule), 0.5);
  EXPECT_NEAR(100, NSMidY(capsule), 0.5);
  EXPECT_EQ(capsule.size.height / 2, items[2].path.shapes[0].x_radius);
  EXPECT_EQ(u"Replace Left Pane", items[3].text);
  EXPECT_EQ(NSMinX(capsule) + 10, NSMinX(items[3].rect));
  // With an empty label drawing stops after the stroke, which leaves the two frame items.
  hint->setLabel(u"");
  window_->display();
  EXPECT_EQ(
      2u,
      window_->displayList().GroupsOf("HalvexPageDropHint")[0]->items.size());
}

}  // namespace
}  // namespace halvex
