/*
 * Checks the main menu against real shell windows: what it lists, and what a chosen entry does to
 * the window. SetUp leaves one active window with two pages in one space, so the tests start with
 * b_ showing and a_ behind it. Most tests fetch an entry from the menu source, run it through the
 * same source and then look at the window itself. The native test goes through the application's
 * menu bar instead, and the last one goes on using a window pointer after its window has closed.
 */
#include "halvex/browser/window/shell_menu_windows.h"

#include <optional>
#include <string>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// The main menu over real shell windows: the registry the running program
// uses, with no test registry installed.
class ShellMenuWindowsTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    // The tests count on b_ being the active page, so it has to be the page added last.
    a_ = AddTab(adapter_, GURL("https://a.test/"), space_);
    b_ = AddTab(adapter_, GURL("https://b.test/"), space_);
    // The menu acts on the window whose widget is active. Without this step FindActiveMainWindow
    // would find none, as the end of the first test shows.
    window_->widget()->Activate();
    RunUntilIdle();
  }

  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }

  // The entry of the menu `top_id` with that id (or platform command) and
  // argument, searched at every depth.
  static std::optional<ShellMenuEntry> Find(
      const std::vector<ShellMenuEntry>& entries,
      const std::string& id,
      int command_id,
      const std::string& argument) {
    // An entry is tested before its children, and the first match in menu order wins.
    for (const ShellMenuEntry& entry : entries) {
      // A command_id other than 0 decides alone and the id is ignored; that is how the sidebar pin
      // is found with an empty id. An empty argument matches an entry with whatever argument it
      // has.
      if ((command_id ? entry.command_id == command_id : entry.id == id) &&
          (argument.empty() || entry.argument == argument)) {
        return entry;
      }
      if (auto found = Find(entry.children, id, command_id, argument)) {
        return found;
      }
    }
    return std::nullopt;
  }
  std::optional<ShellMenuEntry> MenuEntry(const std::string& top_id,
                                          const std::string& id,
                                          int command_id = 0,
                                          const std::string& argument = {}) {
    // The menu is built anew at each call, so the entry shows the window's state at that moment.
    // It is a copy and does not follow later changes; fetch it again after running something.
    return Find(GetShellMainMenuSource()->MenuItems(top_id), id, command_id,
                argument);
  }

  // Fixes the interface language, since the native menu test looks entries up by their English
  // titles.
  test::ScopedUiLocale ui_locale_{"en-US"};
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* a_ = nullptr;
  content::WebContents* b_ = nullptr;
};

TEST_F(ShellMenuWindowsTest, TheMenuFindsTheFocusedShellWindow) {
  ShellMenuWindow* focused = FindActiveMainWindow();
  ASSERT_TRUE(focused);
  EXPECT_EQ(adapter_->browser(), focused->GetActiveBrowser());
  EXPECT_EQ(std::vector<Browser*>{adapter_->browser()}, focused->GetBrowsers());
  EXPECT_EQ(space_, focused->GetActiveSpaceId());
  EXPECT_EQ(b_, focused->ActiveWebContents());
  EXPECT_FALSE(focused->IsPopup());
  // The same window answers every time the menu asks.
  EXPECT_EQ(focused, FindActiveMainWindow());
  // Both ways of asking must give the same object, not just an equal one, as the pointers are
  // compared.
  ASSERT_EQ(1u, ShellMenuWindows::Get()->GetMainWindowsWithBrowsers().size());
  EXPECT_EQ(focused, ShellMenuWindows::Get()->GetMainWindowsWithBrowsers()[0]);

  // Without an active widget the menu has no window to act on.
  window_->widget()->Deactivate();
  EXPECT_EQ(nullptr, FindActiveMainWindow());
}

TEST_F(ShellMenuWindowsTest, TheTabsMenuListsTheWindowsPages) {
  // The entries of the tabs menu carry the tab id as decimal text in their argument, which tells
  // two "tab.show" entries apart.
  const std::string a_id = std::to_string(ShellWindow::TabIdOf(a_));
  const std::string b_id = std::to_string(ShellWindow::TabIdOf(b_));
  std::optional<ShellMenuEntry> a = MenuEntry("tabs", "tab.show", 0, a_id);
  std::optional<ShellMenuEntry> b = MenuEntry("tabs", "tab.show", 0, b_id);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  // The check mark follows the active page, which is b_ after SetUp.
  EXPECT_FALSE(a->checked);
  EXPECT_TRUE(b->checked);
}

TEST_F(ShellMenuWindowsTest, ChosenEntriesReachTheShellWindow) {
  // A page entry of the tabs menu.
  std::optional<ShellMenuEntry> show_a = MenuEntry(
      "tabs", "tab.show", 0, std::to_string(ShellWindow::TabIdOf(a_)));
  ASSERT_TRUE(show_a);
  GetShellMainMenuSource()->RunEntry(*show_a);
  EXPECT_EQ(a_, strip()->GetActiveWebContents());

  // A command-table entry: the toolbar toggle.
  ASSERT_FALSE(window_->bar_hidden());
  std::optional<ShellMenuEntry> bar = MenuEntry("view", "bar.toggle");
  ASSERT_TRUE(bar);
  // An entry may be listed and yet disabled, so its presence alone would not show that it can be
  // chosen.
  ASSERT_TRUE(bar->enabled);
  GetShellMainMenuSource()->RunEntry(*bar);
  EXPECT_TRUE(window_->bar_hidden());

  // A platform command goes to the window's browser, which asks the shell
  // window first: the sidebar pin.
  const bool pinned = window_->sidebar_pinned();
  std::optional<ShellMenuEntry> pin =
      MenuEntry("view", std::string(), IDC_SHOW_BOOKMARK_BAR);
  ASSERT_TRUE(pin);
  ASSERT_TRUE(pin->enabled);
  GetShellMainMenuSource()->RunEntry(*pin);
  EXPECT_EQ(!pinned, window_->sidebar_pinned());
}

TEST_F(ShellMenuWindowsTest, TheNativeMenuBarReachesTheShellWindow) {
  // The application object and its menu bar are shared by the whole process, so the menu is reset
  // before the test and again at its end to keep other tests apart.
  ResetMacMainMenuForTesting();
  InstallMacMainMenu(GetShellMainMenuSource());
  NSMenu* bar = NSApplication::sharedApplication()->mainMenu();
  ASSERT_TRUE(bar);
  NSMenuItem* view_item = bar->itemWithTitle(u"View");
  ASSERT_TRUE(view_item && view_item->submenu());
  NSMenu* view = view_item->submenu();
  // The menu is about to open: it reads the focused shell window.
  view->menuWillOpen();
  // The action is performed by index, so the entry's position is looked up by title; -1 stands for
  // not found.
  int hide = -1;
  for (int i = 0; i < view->numberOfItems(); ++i) {
    if (view->itemAtIndex(i)->title() == u"Hide Toolbar") {
      hide = i;
    }
  }
  ASSERT_NE(-1, hide);
  ASSERT_FALSE(window_->bar_hidden());

  view->performActionForItemAtIndex(hide);
  EXPECT_TRUE(window_->bar_hidden());
  // Opened again, the menu offers the way back.
  view->menuWillOpen();
  // The title depends on the state read in menuWillOpen, so without that second call the old title
  // could still stand.
  EXPECT_TRUE(view->itemWithTitle(u"Show Toolbar"));
  ResetMacMainMenuForTesting();
}

TEST_F(ShellMenuWindowsTest, AWindowThatWentAnswersEmptyAndRunsNothing) {
  ShellMenuWindow* kept = FindActiveMainWindow();
  ASSERT_TRUE(kept);
  // The window closes while the menu still holds it.
  CloseAllWindows();

  EXPECT_FALSE(kept->IsWidgetActive());
  EXPECT_EQ(nullptr, kept->GetActiveBrowser());
  EXPECT_TRUE(kept->GetBrowsers().empty());
  EXPECT_EQ(nullptr, kept->ActiveWebContents());
  EXPECT_TRUE(kept->BuildBoxMenu().empty());
  EXPECT_EQ(0, kept->CommandTargetTabId());
  // Nothing is asserted about the calls from here to Activate and RunPlatformCommand: they pass by
  // returning although the window is gone, even with a null browser.
  ShellCommandResult result;
  result.kind = kCommandResultCommand;
  result.command = "sidebar.pin";
  kept->RunShellCommand(result);
  kept->GoToTab(1);
  kept->Activate();
  kept->RunPlatformCommand(nullptr, IDC_NEW_TAB);
  EXPECT_TRUE(ShellMenuWindows::Get()->GetMainWindows().empty());
  EXPECT_EQ(nullptr, FindActiveMainWindow());
}

}  // namespace
}  // namespace halvex
