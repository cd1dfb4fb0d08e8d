/*
 * Sends synthetic key events to an adapter's PreHandleKeyboardEvent, the step before the page, and
 * HandleKeyboardEvent, the step after it, and checks what each reports. A reserved command runs in
 * the first step, while an ordinary shortcut is only announced there as NOT_HANDLED_IS_SHORTCUT
 * and runs in the second. The remaining tests cover which commands are reserved, the Tab key's
 * time stamp, and where a command's displayed accelerator comes from when the main menu and the
 * table both offer one.
 */
#include <string>
#include <vector>

#include "base/time/time.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/input/native_web_keyboard_event.h"
#include "content/public/browser/keyboard_event_processing_result.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/shell_main_menu_source.h"
#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/events/event_constants.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Event = input::NativeWebKeyboardEvent;
using Result = content::KeyboardEventProcessingResult;

constexpr int kCmd = Event::kMetaKey;

class ShellWindowKeyboardTest : public ShellAdapterTest {
 protected:
  void SetUp() override {
    ShellAdapterTest::SetUp();
    // The adapter gets a window of its own and two tabs, so the Cmd+W case can close one and still
    // leave the strip with a tab.
    adapter_ = CreateAdapterInNewWindow();
    tabs_ = adapter_->browser()->tab_strip_model();
    env_->AddTab(adapter_->browser(), GURL("https://a.example/"));
    env_->AddTab(adapter_->browser(), GURL("https://b.example/"));
  }

  ShellBrowserWindow* adapter_ = nullptr;
  TabStripModel* tabs_ = nullptr;
};

TEST_F(ShellWindowKeyboardTest, ReservedCommandsAreTheTabAndWindowOnes) {
  chrome::BrowserCommandController* commands =
      adapter_->browser()->command_controller();
  // The same Cmd+W event goes with every command id below, reserved or not, so the differing
  // answers come from the id and not from the key.
  const Event event(Event::Type::kRawKeyDown, kCmd, ui::VKEY_W);
  for (int reserved :
       {IDC_CLOSE_TAB, IDC_CLOSE_WINDOW, IDC_NEW_TAB, IDC_NEW_WINDOW,
        IDC_NEW_INCOGNITO_WINDOW, IDC_SELECT_NEXT_TAB, IDC_SELECT_PREVIOUS_TAB,
        IDC_EXIT}) {
    EXPECT_TRUE(commands->IsReservedCommandOrKey(reserved, event)) << reserved;
  }
  for (int page_first : {IDC_RELOAD, IDC_BACK, IDC_FIND, IDC_FULLSCREEN, 0}) {
    EXPECT_FALSE(commands->IsReservedCommandOrKey(page_first, event))
        << page_first;
  }
}

// Cmd+W has to stay the last row: it really closes a tab, and the rows before it expect both tabs
// to be there. The count is checked after every row, so a key that should have been left alone but
// closed a tab is caught even when the returned result looks right.
TEST_F(ShellWindowKeyboardTest, PreHandleOffersShortcutsToThePageFirst) {
  struct Case {
    const char* name;
    Event event;
    Result expected;
    // Tabs left in the strip afterwards (the reserved Cmd+W closes one).
    int tabs_after;
  } cases[] = {
      {"a shortcut the page may use",
       {Event::Type::kRawKeyDown, kCmd, ui::VKEY_R},
       Result::NOT_HANDLED_IS_SHORTCUT,
       2},
      {"a repeated shortcut",
       {Event::Type::kRawKeyDown, kCmd | Event::kIsAutoRepeat, ui::VKEY_R},
       Result::NOT_HANDLED_IS_SHORTCUT,
       2},
      {"a key with no command",
       {Event::Type::kRawKeyDown, kCmd, ui::VKEY_J},
       Result::NOT_HANDLED,
       2},
      {"key code 0",
       {Event::Type::kRawKeyDown, kCmd, ui::VKEY_UNKNOWN},
       Result::NOT_HANDLED,
       2},
      {"a composition key",
       {Event::Type::kRawKeyDown, kCmd,
        static_cast<ui::KeyboardCode>(Event::kCompositionKeyCode)},
       Result::NOT_HANDLED,
       2},
      {"not a raw key-down",
       {Event::Type::kKeyDown, kCmd, ui::VKEY_W},
       Result::NOT_HANDLED,
       2},
      {"a key-up",
       {Event::Type::kKeyUp, kCmd, ui::VKEY_W},
       Result::NOT_HANDLED,
       2},
      {"a character",
       {Event::Type::kChar, kCmd, ui::VKEY_W},
       Result::NOT_HANDLED,
       2},
      {"a reserved command the window runs: a new tab is chosen in the bar",
       {Event::Type::kRawKeyDown, kCmd, ui::VKEY_T},
       Result::HANDLED,
       2},
      {"a reserved command runs before the page",
       {Event::Type::kRawKeyDown, kCmd, ui::VKEY_W},
       Result::HANDLED,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(adapter_->PreHandleKeyboardEvent(c.event), c.expected);
    EXPECT_EQ(tabs_->count(), c.tabs_after);
  }
  // A reserved command that cannot run now is left to the page.
  adapter_->browser()->command_controller()->UpdateCommandEnabled(IDC_NEW_TAB,
                                                                  false);
  // The same Cmd+T returned HANDLED in the table above; only the command's enabled state has
  // changed.
  EXPECT_EQ(adapter_->PreHandleKeyboardEvent(
                {Event::Type::kRawKeyDown, kCmd, ui::VKEY_T}),
            Result::NOT_HANDLED);
}

// These events go straight to the second step, as if the page had seen them and left them. Cmd+R,
// merely announced by the first step, is run here, but only for the raw key-down: the key-up and
// the character of the same key press must not run it again.
TEST_F(ShellWindowKeyboardTest, HandleRunsTheShortcutThePageLeft) {
  struct Case {
    const char* name;
    Event event;
    bool handled;
  } cases[] = {
      {"a shortcut", {Event::Type::kRawKeyDown, kCmd, ui::VKEY_R}, true},
      {"a key-up", {Event::Type::kKeyUp, kCmd, ui::VKEY_R}, false},
      {"a character", {Event::Type::kChar, kCmd, ui::VKEY_R}, false},
      {"a key with no command",
       {Event::Type::kRawKeyDown, 0, ui::VKEY_R},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(adapter_->HandleKeyboardEvent(c.event), c.handled);
  }
  // A closing window runs nothing.
  adapter_->GetShellWindow()->SetClosingForTesting(true);
  // Both handlers return before looking at the key while the window is closing, so even the
  // reserved Cmd+W gives NOT_HANDLED.
  EXPECT_FALSE(adapter_->HandleKeyboardEvent(
      Event(Event::Type::kRawKeyDown, kCmd, ui::VKEY_R)));
  EXPECT_EQ(adapter_->PreHandleKeyboardEvent(
                Event(Event::Type::kRawKeyDown, kCmd, ui::VKEY_W)),
            Result::NOT_HANDLED);
  // The flag is put back before the fixture tears the window down.
  adapter_->GetShellWindow()->SetClosingForTesting(false);
}

TEST_F(ShellWindowKeyboardTest, TabKeyDownIsTimeStamped) {
  ShellWindow* window = adapter_->GetShellWindow();
  EXPECT_TRUE(window->last_tab_key_time().is_null());
  // Only the key-down counts: the key-up of Tab must leave the time null.
  adapter_->PreHandleKeyboardEvent(Event(Event::Type::kKeyUp, 0, ui::VKEY_TAB));
  EXPECT_TRUE(window->last_tab_key_time().is_null());
  adapter_->PreHandleKeyboardEvent(
      Event(Event::Type::kRawKeyDown, 0, ui::VKEY_TAB));
  // An exact match with Now() needs a clock that stands still between the key press and this line.
  EXPECT_EQ(window->last_tab_key_time(), base::TimeTicks::Now());
}

// A main menu with a fixed list of entries. AllMenus and MenuItems both return the whole list,
// whichever menu is asked for, and running an entry does nothing, so a test can only observe the
// accelerators.
class FixedMenuSource : public ShellMainMenuSource {
 public:
  explicit FixedMenuSource(std::vector<ShellMenuEntry> entries)
      : entries_(std::move(entries)) {}
  std::vector<ShellTopMenu> TopMenus() override { return {}; }
  std::vector<ShellMenuEntry> MenuItems(const std::string&) override {
    return entries_;
  }
  void RunEntry(const ShellMenuEntry&) override {}
  std::vector<ShellMenuEntry> AllMenus() override { return entries_; }

 private:
  std::vector<ShellMenuEntry> entries_;
};

ShellMenuEntry MenuItem(int command_id, ui::Accelerator accelerator) {
  ShellMenuEntry entry;
  entry.command_id = command_id;
  entry.accelerator = accelerator;
  return entry;
}

// The separator carries the find command together with the reload key and stands first in the
// list. A lookup that forgot to check the entry's kind would therefore give find the wrong
// accelerator.
TEST_F(ShellWindowKeyboardTest, TheMenuShortcutComesBeforeTheTables) {
  const ui::Accelerator menu_reload(ui::VKEY_R,
                                    ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN);
  ShellMenuEntry separator = MenuItem(IDC_FIND, menu_reload);
  separator.kind = ShellMenuEntry::kSeparator;
  FixedMenuSource source({separator, MenuItem(IDC_BACK, ui::Accelerator()),
                          MenuItem(IDC_RELOAD, menu_reload)});
  // The source is a local passed by address, so the menu is also reset at the end, before the
  // source goes out of scope.
  ResetMacMainMenuForTesting();
  InstallMacMainMenu(&source);

  struct Case {
    int command_id;
    ui::Accelerator expected;
  } cases[] = {
      // The menu's own shortcut.
      {IDC_RELOAD, menu_reload},
      // A menu item without a key, and a separator, leave the table's.
      {IDC_BACK, ui::Accelerator(ui::VKEY_LEFT, ui::EF_COMMAND_DOWN)},
      {IDC_FIND, ui::Accelerator(ui::VKEY_F, ui::EF_COMMAND_DOWN)},
  };
  // Both lookups are asked for every command because they have to agree, whether the answer comes
  // from the menu or from the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_id);
    ui::Accelerator found;
    ASSERT_TRUE(adapter_->GetAcceleratorForCommandId(c.command_id, &found));
    EXPECT_EQ(found, c.expected);
    ui::Accelerator slot;
    ASSERT_TRUE(adapter_->GetAccelerator(c.command_id, &slot));
    EXPECT_EQ(slot, c.expected);
  }
  EXPECT_EQ(adapter_->GetAcceleratorProvider(), adapter_);
  ResetMacMainMenuForTesting();
}

}  // namespace
}  // namespace halvex
