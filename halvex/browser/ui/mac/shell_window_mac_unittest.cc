// A shell window over the running program's views: its toolkit window holds
// the Mac sidebar, drawn in the window's display list.
#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Runs whole shell windows with the real Mac sidebar and toolbar. Tests reach them through the
// window's mac_views, cast to the Mac types, which is valid only while real_views_ is in force.
class ShellWindowMacTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // The toolkit starts clean before the base fixture runs and is reset only after the base has
    // torn its windows down, so the key window and appearances of one test do not reach the next.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
  }
  void TearDown() override {
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // The running program's bridges in place of the fixture's fakes.
  ScopedRealShellMacViews real_views_;
};

// Follows the sidebar from pinned to unpinned, through both the view tree and what the window
// really draws.
TEST_F(ShellWindowMacTest, PinnedSidebarDrawsInTheWindow) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  AddTab(adapter, GURL("https://example.com/"));
  ShellWindow* window = windows_.back().get();
  // The height of 700 is what the column is measured against below: a pinned sidebar starts at the
  // left edge and fills the window from top to bottom.
  window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
  window->widget()->Show();
  auto* native =
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget());
  NSWindow* ns_window = native->GetNativeNSWindow();
  ASSERT_NE(ns_window, nullptr);
  EXPECT_TRUE(ns_window->isVisible());
  auto* sidebar =
      static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get());
  HalvexSidebarContainer* container = sidebar->container();
  ASSERT_EQ(container->superview(), ns_window->contentView());
  EXPECT_TRUE(container->isPinned());

  // The display list tells what the last display drew, so the window is displayed again after a
  // change before the list is looked at.
  ns_window->display();
  const NSDisplayList& pinned = ns_window->displayList();
  ASSERT_EQ(pinned.GroupsOf("HalvexSidebarContainer").size(), 1u);
  EXPECT_EQ(pinned.GroupsOf("HalvexSidebarContent").size(), 1u);
  const NSRect column =
      pinned.GroupsOf("HalvexSidebarContainer")[0]->rectInWindow;
  EXPECT_EQ(column.origin.x, 0);
  EXPECT_EQ(column.size.height, 700);
  EXPECT_GT(column.size.width, 0);
  NSButton* close = ns_window->standardWindowButton(NSWindowButton::kClose);
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->isHidden());

  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath png = dir.GetPath().AppendASCII("shell_window.png");
  // This picture has to be written, and its size is checked. The later MaybeWriteWindowPng calls
  // in this file are extras whose result is not looked at.
  ASSERT_TRUE(mac::test::WriteWindowPng(ns_window, png.value()));
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(png, &size));
  EXPECT_GT(size, 0);
  mac::test::MaybeWriteWindowPng(ns_window, "shell_window_pinned");

  // Unpinned, the column leaves the display list and the lights hide
  // until the panel slides in.
  window->SetSidebarPinned(false);
  EXPECT_FALSE(container->isPinned());
  ns_window->display();
  EXPECT_TRUE(
      ns_window->displayList().GroupsOf("HalvexSidebarContent").empty());
  EXPECT_TRUE(close->isHidden());
}

// Builds a space with a favorite, a folder holding another, and three tabs of which two are split,
// then checks the rows they become in light and in dark.
TEST_F(ShellWindowMacTest, SidebarListsTheSpacesRows) {
  const std::string work =
      library().CreateSpace(u"Work", "Default", "symbol:briefcase", "cyan");
  library().CreateSpace(u"Home", "Default", "symbol:house", "amber");
  library().SetActiveSpace(work);
  // The folder's id is the parent of "Paper" below. A closed folder hides what is in it, so
  // "Paper" adds no row of its own.
  const std::string folder = library().AddFolder(work, u"Reading", "", -1);
  library().AddEntry(work, u"Docs", GURL("https://docs.test/"), "", -1);
  library().AddEntry(work, u"Paper", GURL("https://paper.test/"), folder, -1);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  content::WebContents* left =
      AddTab(adapter, GURL("https://left.example/"), work);
  content::WebContents* right =
      AddTab(adapter, GURL("https://right.example/"), work);
  AddTab(adapter, GURL("https://other.example/"), work);
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // The split pairs the given tab with the active one, so the left tab has to be activated first.
  // Had the last added tab stayed active, the pair would be the right tab and the other one.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
  ASSERT_NE(tabs->AddToNewSplit(tabs->GetIndexOfWebContents(right)), 0);
  ShellWindow* window = windows_.back().get();
  window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
  window->widget()->Show();
  // The rows are refreshed explicitly, and pending tasks are run before the outline is read.
  window->UpdateSidebarRows();
  RunUntilIdle();
  auto* native =
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget());
  NSWindow* ns_window = native->GetNativeNSWindow();
  auto* sidebar =
      static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get());
  HalvexSidebarOutline* outline = sidebar->content()->outline();

  for (const NSAppearance& appearance :
       {NSAppearance::Aqua(), NSAppearance::DarkAqua()}) {
    SCOPED_TRACE(appearance.name());
    // The window is the same in both passes, so the second one also shows that existing cells take
    // on a new appearance when displayed again.
    ns_window->setAppearance(appearance);
    ns_window->display();
    const NSDisplayList& list = ns_window->displayList();
    // The header with the space's name and colour, the favorites with the
    // folder, "New Tab", and the tabs with the split pair in one row.
    for (const std::u16string& text :
         {std::u16string(u"Work"), std::u16string(u"W"),
          std::u16string(u"Docs"), std::u16string(u"Reading"),
          std::u16string(u"New Tab")}) {
      EXPECT_NE(nullptr, list.FindText(text)) << base::UTF16ToUTF8(text);
    }
    ASSERT_EQ(1u, list.GroupsOf("HalvexSidebarOutline").size());
    EXPECT_EQ(1u, list.GroupsOf("HalvexNewTabCell").size());
    ASSERT_EQ(1u, list.GroupsOf("HalvexSidebarHeader").size());
    int split_rows = 0;
    int rows = 0;
    for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline->itemAtRow(row));
      // Section headings are items of the outline too, but they stand for no tab or favorite and
      // would upset the count.
      if (item->isSection()) {
        continue;
      }
      ++rows;
      // The comparison adds one for a row with a split. The two tabs of the pair share a single
      // row, so the sum is 1 and not 2.
      split_rows += item->row().split_tab_id != 0;
    }
    // Docs, Reading (closed: nothing in it is open), the split pair and
    // the other tab.
    EXPECT_EQ(4, rows);
    EXPECT_EQ(1, split_rows);
    // The space icon is filled with the space's colour.
    HalvexSidebarHeader* header =
        dynamic_cast<HalvexSidebarHeader*>(outline->viewAtColumn(0, 0, false));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(SpaceTintColor("cyan", true, appearance),
              header->spaceIcon()->layer()->backgroundColor);
    mac::test::MaybeWriteWindowPng(ns_window, appearance.dark
                                                  ? "shell_sidebar_dark"
                                                  : "shell_sidebar_light");
  }
}

// The sidebar of a real window: the space bar with symbol and emoji icons,
// the downloads line and a notice between the list and the bar; a click on
// a space icon switches the window's space and coming back restores the
// list's offset; a click on a row activates its tab; the private space's
// tint, note and reset button.
TEST_F(ShellWindowMacTest, SidebarSpacesLinesAndPrivateMode) {
  const std::string work =
      library().CreateSpace(u"Work", "Default", "symbol:briefcase", "cyan");
  const std::string home =
      library().CreateSpace(u"Home", "Default", "emoji:\U0001F3E0", "amber");
  // With neither icon nor colour this space falls back to the first letter of its name, which is
  // why the third icon's title is "l".
  library().CreateSpace(u"lab", "Default", "", "");
  library().SetActiveSpace(work);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  std::vector<content::WebContents*> work_tabs;
  // The Work list needs to be taller than its view, or an offset of 300 could not be kept. Home
  // has a single tab and so opens at the top.
  for (int i = 0; i < 24; ++i) {
    work_tabs.push_back(AddTab(
        adapter, GURL("https://w" + base::NumberToString(i) + ".example/"),
        work));
  }
  AddTab(adapter, GURL("https://home.example/"), home);
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // The first tab is made active so that the later click on the third one has a change to show.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(work_tabs[0]));
  ShellWindow* window = windows_.back().get();
  window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
  window->widget()->Show();
  window->UpdateSidebarRows();
  RunUntilIdle();
  auto* native =
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget());
  NSWindow* ns_window = native->GetNativeNSWindow();
  auto* sidebar =
      static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get());
  HalvexSidebarContent* content = sidebar->content();
  HalvexSpaceBar* bar = content->spaceBar();
  // The icons stand in the order the spaces were created, one for each kind: a symbol becomes an
  // image, an emoji and a letter become titles.
  ASSERT_EQ(3u, bar->icons().size());
  EXPECT_EQ("briefcase", bar->icons()[0]->image().name());
  EXPECT_EQ(u"\U0001F3E0", bar->icons()[1]->title());
  EXPECT_EQ(u"l", bar->icons()[2]->title());
  EXPECT_EQ(work, content->currentSpace());

  // A download and a notice, as the window would send them.
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 1;
  item.name = u"report.pdf";
  item.state = 0;
  item.percent = 40;
  downloads.items.push_back(item);
  // Downloads and notices go straight to the bridge, so no real download is needed; the line's
  // wording is then made by the sidebar from the item's name and state.
  sidebar->SetDownloads(downloads);
  ShellNotice notice;
  notice.id = "n1";
  notice.title = u"Update ready to install";
  sidebar->SetNotices({notice}, false);
  ns_window->display();
  EXPECT_FALSE(content->downloadsLine()->isHidden());
  EXPECT_FALSE(content->globalLine()->isHidden());
  const NSDisplayList& list = ns_window->displayList();
  EXPECT_NE(nullptr, list.FindText(u"Downloading report.pdf"));
  EXPECT_NE(nullptr, list.FindText(u"Update ready to install"));
  EXPECT_NE(nullptr, list.FindText(u"\U0001F3E0"));
  // A strict comparison: the list must have given up room for the lines and may not run underneath
  // them.
  EXPECT_LT(NSMaxY(content->listFrame()),
            NSMinY(content->noticesStack()->frame()));
  mac::test::MaybeWriteWindowPng(ns_window, "shell_sidebar_spaces_lines");

  // Scroll the work list, go home by its icon, and come back.
  content->scrollListTo(300);
  mac::test::EventGenerator generator(&task_environment());
  ns_window->display();
  generator.ClickView(bar->icons()[1].get());
  RunUntilIdle();
  // The list slides over to the chosen space.
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_EQ(home, window->GetActiveSpaceId());
  EXPECT_EQ(home, content->currentSpace());
  // Home shows its own offset and not the 300 of the list it replaced. The way back then brings
  // the 300 again, so offsets are kept for each space separately.
  EXPECT_EQ(0, content->scrollView()->contentView()->bounds().origin.y);
  ns_window->display();
  generator.ClickView(bar->icons()[0].get());
  RunUntilIdle();
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_EQ(work, window->GetActiveSpaceId());
  EXPECT_EQ(300, content->scrollView()->contentView()->bounds().origin.y);

  // A click on a row activates its tab.
  content->scrollListTo(0);
  // Back at the top, the row of the third tab is in view. The click goes by screen position, so a
  // row scrolled out of sight could not be hit.
  ns_window->display();
  HalvexSidebarOutline* outline = content->outline();
  // Stays -1 when no row matches, which the assertion after the loop catches before the value is
  // used as a row number.
  NSInteger target = -1;
  for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
    auto* i = static_cast<HalvexSidebarItem*>(outline->itemAtRow(row));
    // Headings are ruled out first, so row() is read only on items that stand for a row.
    if (!i->isSection() &&
        i->row().tab_id == ShellWindow::TabIdOf(work_tabs[2])) {
      target = row;
    }
  }
  ASSERT_GE(target, 0);
  const NSRect rect = outline->rectOfRow(target);
  // The point goes from the outline to the window, which is what the null view means, and from
  // there to the screen, where the generator works. It lies 40 points left of the row's middle.
  generator.MoveTo(ns_window->convertPointToScreen(
      outline->convertPointToView({NSMidX(rect) - 40, NSMidY(rect)}, nullptr)));
  generator.PressLeft();
  generator.ReleaseLeft();
  generator.Run();
  RunUntilIdle();
  EXPECT_EQ(work_tabs[2], tabs->GetActiveWebContents());

  // The private space: tint, note and reset button above the lines.
  ShellPrivateMode mode;
  mode.active = true;
  mode.title = u"Private";
  mode.note = u"Pages here leave no history, and go when you clear them.";
  mode.reset = u"Clear Private Space";
  mode.confirm = u"Click Again to Clear";
  mode.back = u"Back to Work";
  // Zero is the place of Work in the space bar, in keeping with the button's title.
  mode.back_index = 0;
  sidebar->SetPrivateMode(mode);
  ns_window->display();
  EXPECT_FALSE(content->privateTint()->isHidden());
  EXPECT_NE(nullptr, ns_window->displayList().FindText(u"Clear Private Space"));
  EXPECT_FALSE(bar->backButton()->isHidden());
  mac::test::MaybeWriteWindowPng(ns_window, "shell_sidebar_private");
  // The rest of the mode is sent again unchanged. The flag alone makes the button show the confirm
  // text in place of the reset text.
  mode.confirming = true;
  sidebar->SetPrivateMode(mode);
  ns_window->display();
  EXPECT_NE(nullptr,
            ns_window->displayList().FindText(u"Click Again to Clear"));
  mac::test::MaybeWriteWindowPng(ns_window, "shell_sidebar_private_confirm");
}

// The window goes in its real order: its sidebar forgets every delegate
// the window lent it, the downloads presenter's too.
TEST_F(ShellWindowMacTest, ClosingLeavesTheSidebarWithoutDelegates) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  AddTab(adapter, GURL("https://example.com/"));
  ShellWindow* window = windows_.back().get();
  window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
  window->widget()->Show();
  RunUntilIdle();
  auto* sidebar =
      static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get());
  // Held strongly so that the content outlives the window; the checks below look at it after its
  // owner has gone.
  mac::Strong<HalvexSidebarContent> content(sidebar->content());
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 7;
  item.name = u"big.iso";
  downloads.items.push_back(item);
  sidebar->SetDownloads(downloads);
  // The list is open when the window closes, so the closing has something to dismantle and the
  // presenter is in use.
  sidebar->ShowDownloadsList();
  // The delegate must be set at this point, or finding it null after the close would prove
  // nothing.
  ASSERT_NE(nullptr, content->downloadsDelegate());
  CloseAllWindows();
  RunUntilIdle();
  EXPECT_EQ(nullptr, content->downloadsDelegate());
  EXPECT_EQ(nullptr, content->noticesDelegate());
  EXPECT_EQ(nullptr, content->delegate());
  // These are the calls that would use a delegate. With none set they must pass quietly, and a
  // pointer still aimed at the destroyed window would be followed here.
  content->downloadsPresenter()->closeList();
  content->setDownloads(downloads);
  content->showDownloadsList();
  RunUntilIdle();
}

// A toolkit window may outlive the shell window when someone still holds it. It must then be off
// the screen and no longer key, not linger as an empty shell.
TEST_F(ShellWindowMacTest, DestroyingTheWindowTakesItsToolkitWindowAway) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  AddTab(adapter, GURL("https://example.com/"));
  ShellWindow* window = windows_.back().get();
  window->widget()->Show();
  // The strong reference makes that happen on purpose: without it there might be no window left to
  // ask.
  mac::Strong<NSWindow> kept(
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget())
          ->GetNativeNSWindow());
  ASSERT_TRUE(kept->isVisible());
  // It has to be key beforehand, so that the null key window at the end is a result of the
  // destruction.
  ASSERT_EQ(NSApp->keyWindow(), kept.get());
  // Closing and destroying are two steps: first the browser is closed, then clearing the list
  // deletes the fixture's shell windows.
  CloseAlone(adapter);
  windows_.clear();
  RunUntilIdle();
  EXPECT_FALSE(kept->isVisible());
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
}

// Two pages side by side get a bar each over one common strip. The test covers the drawing, a
// click on a bar's back button, and the change to hidden bars.
TEST_F(ShellWindowMacTest, SplitWindowDrawsTheStripAndTwoPaneBars) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  content::WebContents* left = AddTab(adapter, GURL("https://left.test/a"));
  // The second address gives the left page something to go back to; with a single entry its back
  // button would be disabled and the click further down would do nothing.
  left->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("https://left.test/b")));
  content::WebContents* right = AddTab(adapter, GURL("https://right.test/"));
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // Activating the left page first makes it the partner of the new split and the focused pane.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
  tabs->AddToNewSplit(tabs->GetIndexOfWebContents(right));
  ShellWindow* window = windows_.back().get();
  window->widget()->SetBounds(gfx::Rect(40, 60, 1200, 700));
  window->widget()->Show();
  RunUntilIdle();
  NSWindow* ns_window =
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget())
          ->GetNativeNSWindow();
  auto* toolbar =
      static_cast<ShellToolbarBridgeMac*>(window->mac_views().toolbar.get());
  ASSERT_EQ(toolbar->bars().size(), 2u);
  ASSERT_TRUE(toolbar->strip()->window());

  ns_window->display();
  const NSDisplayList& list = ns_window->displayList();
  ASSERT_EQ(list.GroupsOf("HalvexBarStrip").size(), 1u);
  ASSERT_EQ(list.GroupsOf("HalvexPaneBar").size(), 2u);
  const NSDisplayGroup* strip = list.GroupsOf("HalvexBarStrip")[0];
  // The ground and the divider one point left of the second bar.
  ASSERT_EQ(strip->items.size(), 2u);
  // The divider is 1 wide and 16 high and is centred on the strip, with the middle rounded to a
  // whole point. In a strip 41 high starting at 0, the middle of 20.5 rounds to 21, so the divider
  // runs from 13 to 29.
  const double second_x = NSMinX(toolbar->bars()[1]->frame());
  EXPECT_GT(second_x, 0);
  EXPECT_EQ(
      strip->items[1].path.bounds(),
      NSMakeRect(second_x - 1,
                 std::round(NSMidY(toolbar->strip()->bounds())) - 8, 1, 16));
  EXPECT_EQ(list.GroupsOf("HalvexBarAddress").size(), 2u);
  bool left_shown = false;
  bool right_shown = false;
  // The address is searched for within each text, because a bar may show more or less than the
  // bare host. Both hosts must turn up, which shows that each pane's address is drawn.
  for (const std::u16string& text : list.Texts()) {
    left_shown |= text.find(u"left.test") != std::u16string::npos;
    right_shown |= text.find(u"right.test") != std::u16string::npos;
  }
  EXPECT_TRUE(left_shown);
  EXPECT_TRUE(right_shown);
  mac::test::MaybeWriteWindowPng(ns_window, "shell_window_toolbar");

  // Back, clicked on the focused bar, goes back in its page.
  HalvexPaneBar* first = toolbar->bars()[0].get();
  // Confirms that the first bar belongs to the left page, so the click below goes to the page that
  // has a history.
  ASSERT_EQ(first->tabId(), ShellWindow::TabIdOf(left));
  ASSERT_TRUE(first->backButton()->enabled());
  mac::test::EventGenerator events(&task_environment());
  events.MoveTo(mac::test::EventGenerator::CenterOf(first->backButton()));
  events.PressLeft();
  events.ReleaseLeft();
  events.Run();
  // The click only starts the navigation, so pending tasks are run before the committed address is
  // read.
  RunUntilIdle();
  EXPECT_EQ(left->GetLastCommittedURL(), GURL("https://left.test/a"));

  // A hidden bar draws no strip: the bars float over the pages.
  window->SetBarHidden(true);
  RunUntilIdle();
  ns_window->display();
  const NSDisplayList& hidden = ns_window->displayList();
  // The strip still takes part in the display but draws no items, whereas the address fields are
  // missing altogether, as the bars are not revealed.
  ASSERT_EQ(hidden.GroupsOf("HalvexBarStrip").size(), 1u);
  EXPECT_TRUE(hidden.GroupsOf("HalvexBarStrip")[0]->items.empty());
  EXPECT_TRUE(hidden.GroupsOf("HalvexBarAddress").empty());
}

// A hidden bar comes up under the pointer and stays up for the keyboard. The first half reveals it
// by hovering; the second moves the pointer away while the bar holds the keys.
TEST_F(ShellWindowMacTest, FloatingBarRevealedByThePointerTakesTheKeys) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, "space-1");
  content::WebContents* page = AddTab(adapter, GURL("https://example.com/"));
  ShellWindow* window = windows_.back().get();
  window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
  window->widget()->Show();
  window->SetBarHidden(true);
  RunUntilIdle();
  NSWindow* ns_window =
      static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget())
          ->GetNativeNSWindow();
  auto* toolbar =
      static_cast<ShellToolbarBridgeMac*>(window->mac_views().toolbar.get());
  ASSERT_EQ(toolbar->bars().size(), 1u);
  HalvexPaneBar* bar = toolbar->bars()[0].get();
  // Layout is forced because the bar's zone and cluster frame are read directly, before the window
  // has been displayed.
  bar->layoutSubtreeIfNeeded();
  ASSERT_TRUE(bar->zone());
  EXPECT_FALSE(bar->revealed());
  ns_window->display();
  EXPECT_TRUE(ns_window->displayList().GroupsOf("HalvexBarButton").empty());

  // The pointer lingers over the cluster: it shows on its glass.
  const NSRect cluster = bar->convertRectToView(bar->clusterFrame(), nullptr);
  mac::test::EventGenerator events(&task_environment());
  // The pointer starts away from the cluster, so the second move is a real entry into it and not a
  // pointer that was there all along.
  events.MoveTo(ns_window->convertPointToScreen(NSPoint{300, 300}));
  events.MoveTo(ns_window->convertPointToScreen(
      NSPoint{NSMidX(cluster), NSMidY(cluster)}));
  events.Run();
  // The reveal waits for the pointer to linger, and with the test's clock the 200 milliseconds
  // pass only through this call.
  task_environment().FastForwardBy(base::Milliseconds(200));
  ASSERT_TRUE(bar->revealed());
  ns_window->display();
  EXPECT_EQ(ns_window->displayList().GroupsOf("HalvexBarButton").size(), 4u);
  EXPECT_FALSE(bar->glass()->isHidden());
  // The glass must match the cluster exactly, so that the buttons have a ground over the page and
  // no glass shows beyond them.
  EXPECT_EQ(bar->glass()->frame(), bar->clusterFrame());
  mac::test::MaybeWriteWindowPng(ns_window, "shell_window_floating_cluster");

  // The arrows drive it once it has the keys, and it stays while it has
  // them, the pointer away.
  const int tab = ShellWindow::TabIdOf(page);
  // The tab's id picks the bar that gets the keys, and GetKeysTab gives the same id back. Focus
  // starts on the extensions button, from which the right arrow leads to the site information
  // button.
  ASSERT_TRUE(toolbar->TakeKeys(tab));
  EXPECT_EQ(toolbar->GetKeysTab(), tab);
  EXPECT_EQ(bar->keyControl(), bar->extensionsButton());
  events.PressKey(kVK_RightArrow);
  // Checked with no Run in between, so the key has already been handled when PressKey returns.
  EXPECT_EQ(bar->keyControl(), bar->siteInfoButton());
  events.MoveTo(ns_window->convertPointToScreen(NSPoint{300, 300}));
  events.Run();
  // A full second is five times the wait used for the reveal. It gives the bar time to hide, so
  // finding it still shown means the keys are holding it.
  task_environment().FastForwardBy(base::Milliseconds(1000));
  EXPECT_TRUE(bar->revealed());
  ns_window->display();
  // The same four buttons are drawn as under the pointer, so keeping the keys holds up the whole
  // cluster and not just the control in focus.
  EXPECT_EQ(ns_window->displayList().GroupsOf("HalvexBarButton").size(), 4u);
  mac::test::MaybeWriteWindowPng(ns_window,
                                 "shell_window_floating_cluster_keys");
}

}  // namespace
}  // namespace halvex
