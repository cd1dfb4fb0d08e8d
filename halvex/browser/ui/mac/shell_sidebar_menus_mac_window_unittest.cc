// The sidebar's context menus and confirmation sheets in a real shell
// window over the running program's views.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_alert.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"
#include "mac/test/sheet_answerer.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Each test builds a browser window through the base fixture, shows it with Show(), and then
// drives it with generated mouse and key events. The chooser answers the context menu that a
// right-click opens, so a test queues its choice before clicking.
class SidebarMenusWindowTest : public ShellWindowTestBase {
 protected:
  // AppKit state is reset before the base fixture builds anything on it. The generator comes last
  // because it is given the task environment that the base fixture provides.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    generator_.emplace(&task_environment());
  }
  // Runs SetUp in reverse, so the generator goes while the task environment it was given still
  // exists and AppKit is reset after the base teardown.
  void TearDown() override {
    generator_.reset();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // Shows `window` and returns its toolkit window.
  NSWindow* Show(ShellWindow* window) {
    window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window->widget()->Show();
    // The rows are refreshed and pending tasks run before the window is drawn, so tests can look
    // up rows as soon as this returns.
    window->UpdateSidebarRows();
    RunUntilIdle();
    NSWindow* ns_window = NSWindowOf(window);
    ns_window->makeKeyAndOrderFront(nullptr);
    ns_window->display();
    return ns_window;
  }
  // The outline row titled `title`; -1 when none shows.
  static NSInteger RowTitled(HalvexSidebarOutline* outline,
                             const std::u16string& title) {
    for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline->itemAtRow(row));
      // Section items are skipped before row() is read, so a section heading with the same title
      // can't match.
      if (!item->isSection() && item->row().title == title) {
        return row;
      }
    }
    return -1;
  }
  // The outline row showing `url`; -1 when none shows.
  static NSInteger RowOfUrl(HalvexSidebarOutline* outline,
                            const std::u16string& url) {
    for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline->itemAtRow(row));
      if (!item->isSection() && item->row().url == url) {
        return row;
      }
    }
    return -1;
  }
  // A right-click in the middle of outline row `row`.
  void RightClick(NSWindow* ns_window,
                  HalvexSidebarOutline* outline,
                  NSInteger row) {
    const NSRect rect = outline->rectOfRow(row);
    // The row's rectangle is in the outline's coordinates. Converting to a null view gives window
    // coordinates, and the window then turns those into the screen point the generator moves to.
    generator_->MoveTo(ns_window->convertPointToScreen(
        outline->convertPointToView({NSMidX(rect), NSMidY(rect)}, nullptr)));
    generator_->PressRight();
    generator_->Run();
  }

  ScopedRealShellMacViews real_views_;
  std::optional<mac::test::EventGenerator> generator_;
  mac::test::MenuChooser chooser_;
};

// Closing from the menu must remove the right tab from the tab strip and then its row from the
// sidebar, while the other tab stays in the list.
TEST_F(SidebarMenusWindowTest, RightClickATabRowAndCloseIt) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  AddTab(adapter, GURL("https://keep.example/"));
  AddTab(adapter, GURL("https://close.example/"));
  ShellWindow* window = windows_.back().get();
  NSWindow* ns_window = Show(window);
  HalvexSidebarOutline* outline = SidebarContentOf(window)->outline();
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // The count is taken after both tabs are added and compared relatively, so the test doesn't
  // depend on whether the window already had tabs.
  const int count = tabs->count();
  ASSERT_GE(count, 2);
  const std::u16string url = u"https://close.example/";
  const NSInteger row = RowOfUrl(outline, url);
  ASSERT_GE(row, 0);

  chooser_.ChooseNext({u"Close Tab"});
  RightClick(ns_window, outline, row);
  RunUntilIdle();
  ASSERT_EQ(chooser_.popUps(), 1);
  EXPECT_TRUE(chooser_.lastMenu()->itemWithTitle(u"Close Tab"));
  EXPECT_EQ(tabs->count(), count - 1);
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_NE(tabs->GetWebContentsAt(i)->GetVisibleURL(),
              GURL("https://close.example/"));
  }
  // The tab strip is checked first, and then the rows are refreshed so that the outline is
  // compared with the strip as it is after the close.
  window->UpdateSidebarRows();
  RunUntilIdle();
  EXPECT_EQ(RowOfUrl(outline, url), -1);
  EXPECT_GE(RowOfUrl(outline, u"https://keep.example/"), 0);
}

// Walks the removal sheet through its three answers: Escape and Return keep both favorites, and a
// click on "Remove" deletes them. The model is checked by entry id as well as by visible row, so a
// row that merely vanished wouldn't pass as a removal.
TEST_F(SidebarMenusWindowTest, RemovingTwoFavoritesAsksAndEscapeKeepsThem) {
  const std::string work =
      library().CreateSpace(u"Work", "Default", "symbol:briefcase", "cyan");
  library().SetActiveSpace(work);
  const std::string docs_id =
      library().AddEntry(work, u"Docs", GURL("https://docs.test/"), "", -1);
  const std::string paper_id =
      library().AddEntry(work, u"Paper", GURL("https://paper.test/"), "", -1);
  // A third favorite stays outside the selection, to show that only the selected ones are removed.
  library().AddEntry(work, u"Notes", GURL("https://notes.test/"), "", -1);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  AddTab(adapter, GURL("https://open.example/"), work);
  ShellWindow* window = windows_.back().get();
  NSWindow* ns_window = Show(window);
  HalvexSidebarContent* content = SidebarContentOf(window);
  HalvexSidebarOutline* outline = content->outline();
  const NSInteger docs = RowTitled(outline, u"Docs");
  const NSInteger paper = RowTitled(outline, u"Paper");
  ASSERT_GE(docs, 0);
  ASSERT_GE(paper, 0);
  // The indexes are looked up once and reused in the loop below. That holds because neither Escape
  // nor Return removes a row.
  NSMutableIndexSet selection;
  selection.addIndex(docs);
  selection.addIndex(paper);
  outline->selectRowIndexes(selection, false);
  ns_window->makeFirstResponder(outline);

  chooser_.ChooseNext({u"Remove 2 Items from Favorites"});
  // The click lands on a row that is already selected, so the menu item covers the whole selection
  // and its title counts 2 items.
  RightClick(ns_window, outline, paper);
  RunUntilIdle();
  ASSERT_EQ(chooser_.popUps(), 1);
  // Choosing the item only opens a sheet on the window. Nothing is removed until the sheet is
  // answered.
  NSAlert* alert = mac::test::AttachedAlert(ns_window);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->messageText(), u"Remove 2 Items from Favorites?");
  ASSERT_EQ(alert->buttons().size(), 2u);
  EXPECT_EQ(alert->buttons()[0]->title(), u"Remove");
  EXPECT_TRUE(alert->buttons()[0]->hasDestructiveAction());
  EXPECT_EQ(alert->buttons()[1]->title(), u"Cancel");
  mac::test::MaybeWriteWindowPng(ns_window, "shell_sidebar_remove_sheet");

  generator_->PressKey(kVK_Escape, u"\x1b");
  RunUntilIdle();
  EXPECT_FALSE(ns_window->attachedSheet());
  window->UpdateSidebarRows();
  RunUntilIdle();
  EXPECT_GE(RowTitled(outline, u"Docs"), 0);
  EXPECT_GE(RowTitled(outline, u"Paper"), 0);
  EXPECT_TRUE(library().FindEntry(docs_id));
  EXPECT_TRUE(library().FindEntry(paper_id));
  // The list has the keyboard again.
  EXPECT_TRUE(content->hasKeys());

  // Return is the cancel button's here: both stay again. Clicking
  // "Remove" removes both.
  for (bool click : {false, true}) {
    // The Return pass has to come first: the click on "Remove" deletes both entries and would
    // leave nothing for another pass to select.
    SCOPED_TRACE(click ? "click Remove" : "Return");
    chooser_.ChooseNext({u"Remove 2 Items from Favorites"});
    outline->selectRowIndexes(selection, false);
    RightClick(ns_window, outline, paper);
    RunUntilIdle();
    NSAlert* asked = mac::test::AttachedAlert(ns_window);
    ASSERT_TRUE(asked);
    // Index 1 is "Cancel", so the default key leads to the harmless answer and "Remove" takes a
    // deliberate click.
    EXPECT_EQ(asked->buttons()[1]->keyEquivalent(), u"\r");
    if (click) {
      generator_->ClickView(asked->buttons()[0]);
    } else {
      generator_->PressKey(kVK_Return, u"\r");
    }
    RunUntilIdle();
    EXPECT_FALSE(ns_window->attachedSheet());
    window->UpdateSidebarRows();
    RunUntilIdle();
    // Being shown must be the opposite of having clicked: after Return the row is found and both
    // sides are true, after the click it is -1 and both are false.
    EXPECT_EQ(RowTitled(outline, u"Docs") >= 0, !click);
    EXPECT_EQ(RowTitled(outline, u"Paper") >= 0, !click);
    EXPECT_GE(RowTitled(outline, u"Notes"), 0);
  }
  EXPECT_FALSE(library().FindEntry(docs_id));
  EXPECT_FALSE(library().FindEntry(paper_id));
}

}  // namespace
}  // namespace halvex
