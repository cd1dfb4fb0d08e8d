/*
 * Checks the Mac shell widget against real browser objects, fake AppKit classes and a routing fake
 * that records which browser commands arrive. The fixture installs counting start functions before
 * it creates a window, so no test starts the real watcher or updater. Tests then call the widget
 * directly, send keys through the platform or the adapter, or tear the window down, and compare
 * the results with the recorded calls. Most behaviour is laid out in tables whose rows share one
 * window, so each row sets its own state and clears the recorded calls first.
 */
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/extensions/global_shortcut_listener.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"
#include "chrome/browser/ui/cocoa/chrome_command_dispatcher_delegate.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/input/native_web_keyboard_event.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"
#include "halvex/browser/window/test/fake_shell_routing_handler.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/test/event_generator.h"
#include "net/cert/x509_certificate.h"
#include "net/test/cert_test_util.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// A menu of the given items: "-" a separator, "Q" the confirm-to-quit
// item, anything else a plain item.
mac::Strong<NSMenu> Menu(const std::vector<std::u16string>& items) {
  // The titles "Q" and "-" serve the comparison of results only: removal goes by the action
  // selector and by the separator flag, so a plain item titled otherwise is never touched.
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"Menu");
  for (const std::u16string& item : items) {
    if (item == u"-") {
      menu->addItem(NSMenuItem::separatorItem());
    } else {
      NSMenuItem* added = menu->addItemWithTitle(item);
      if (item == u"Q") {
        added->setActionSelector(SEL("toggleConfirmToQuit:"));
      }
    }
  }
  return menu;
}

struct MenuCase {
  const char* name;
  // One submenu per top item; an empty list stands for a top item without
  // a submenu.
  std::vector<std::vector<std::u16string>> menus;
  std::vector<std::vector<std::u16string>> after;
};

// A top item without a submenu and one whose submenu has been emptied both give an empty list, so
// the two look the same in a comparison.
std::vector<std::vector<std::u16string>> Titles(NSMenu* bar) {
  std::vector<std::vector<std::u16string>> titles;
  for (int i = 0; i < bar->numberOfItems(); ++i) {
    NSMenu* menu = bar->itemAtIndex(i)->submenu();
    titles.push_back(menu ? menu->itemTitles() : std::vector<std::u16string>());
  }
  return titles;
}

TEST(ShellConfirmToQuitTest, ItemAndDoubledSeparatorGo) {
  // The doubled separator goes only when there was one on both sides. With Q first there is no
  // item before it, so the separator after it stays at the top; with A, -, Q, B the item that
  // moves up is B, so nothing more is removed. In Q, A, Q the search stops after index 0 and the
  // second Q remains.
  const MenuCase cases[] = {
      {"no item", {{u"A", u"-", u"B"}}, {{u"A", u"-", u"B"}}},
      {"between separators",
       {{u"A", u"-", u"Q", u"-", u"B"}},
       {{u"A", u"-", u"B"}}},
      {"first", {{u"Q", u"-", u"B"}}, {{u"-", u"B"}}},
      {"last after a separator", {{u"A", u"-", u"Q"}}, {{u"A", u"-"}}},
      {"separator before, item after",
       {{u"A", u"-", u"Q", u"B"}},
       {{u"A", u"-", u"B"}}},
      {"twice in one menu: the first goes",
       {{u"Q", u"A", u"Q"}},
       {{u"A", u"Q"}}},
      {"in every top menu",
       {{u"A", u"-", u"Q", u"-"}, {}, {u"Q"}},
       {{u"A", u"-"}, {}, {}}},
  };
  for (const MenuCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
    for (const auto& items : test_case.menus) {
      NSMenuItem* top = bar->addItemWithTitle(u"Top");
      if (!items.empty()) {
        // Left unset for an empty list, which makes the removal code pass over a top item with a
        // null submenu.
        top->setSubmenu(Menu(items));
      }
    }
    RemoveConfirmToQuitItems(bar.get());
    EXPECT_EQ(Titles(bar.get()), test_case.after);
  }
  // A missing main menu must be accepted, as the first-window steps pass on whatever the
  // application has.
  RemoveConfirmToQuitItems(nullptr);
}

// A shell window over real browsers, with counting start functions.
class ShellNativeWidgetMacTest : public ShellWindowTestBase {
 protected:
  // The start functions have to be in place before CreateAdapter, since creating the adapter makes
  // the shell window and, with it, the native widget that calls them.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    ShellWindowStartFunctions functions;
    // The callbacks hold a raw pointer to this fixture's list, so they must not outlive it;
    // TearDown replaces them.
    functions.start_app_icon_updates = base::BindRepeating(
        [](std::vector<std::string>* starts) { starts->push_back("app icon"); },
        &starts_);
    functions.start_shell_updater = base::BindRepeating(
        [](std::vector<std::string>* starts) { starts->push_back("updater"); },
        &starts_);
    SetShellWindowStartFunctionsForTesting(functions);
    adapter_ = CreateAdapter(nullptr, "space-1");
    AddTab(adapter_, GURL("https://example.com/"));
    window_ = windows_.back().get();
    // The cast holds because a shell window's native widget is made by the factory under test.
    native_ =
        static_cast<ShellNativeWidgetMac*>(window_->widget()->native_widget());
  }
  // The windows go first, while the counting functions are still installed. Empty callbacks then
  // restore the real start functions, and the listener and AppKit state are reset so that a
  // suspended shortcut or a main menu does not reach the next test.
  void TearDown() override {
    ShellWindowTestBase::TearDown();
    SetShellWindowStartFunctionsForTesting(ShellWindowStartFunctions());
    extensions::GlobalShortcutListener::ResetForTesting();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() const { return native_->GetNativeNSWindow(); }
  // The browser commands the routing saw, in order.
  std::vector<std::string> BrowserCommands() const {
    std::vector<std::string> commands;
    for (const std::string& call : routing_.calls()) {
      // The trailing space keeps out calls whose name merely begins with the same word.
      if (call.starts_with("BrowserCommand ")) {
        commands.push_back(call);
      }
    }
    return commands;
  }

  FakeShellRoutingHandler routing_;
  std::vector<std::string> starts_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  ShellNativeWidgetMac* native_ = nullptr;
};

// Covers both halves of window setup: the parameters handed over before the NSWindow exists, and
// the dispatcher and handle mapping added once it does.
TEST_F(ShellNativeWidgetMacTest, BrowserWindowWithTheShellsDispatching) {
  ASSERT_EQ(native_->shell_window(), window_);
  ASSERT_NE(ns_window(), nullptr);
  EXPECT_EQ(ns_window()->styleMask(), 0x800Fu);
  EXPECT_TRUE(ns_window()->titlebarAppearsTransparent());
  EXPECT_EQ(ns_window()->titleVisibility(), NSWindowTitleVisibility::kHidden);
  EXPECT_EQ(ns_window()->animationBehavior(),
            NSWindowAnimationBehavior::kDefault);
  EXPECT_EQ(static_cast<NativeWidgetMacNSWindow*>(ns_window())->windowClass(),
            remote_cocoa::mojom::WindowClass::kBrowser);
  remote_cocoa::NativeWidgetNSWindowBridge* bridge =
      native_->GetNSWindowHost()->GetInProcessNSWindowBridge();
  EXPECT_NE(dynamic_cast<ChromeCommandDispatcherDelegate*>(
                bridge->command_dispatcher_delegate()),
            nullptr);
  EXPECT_NE(
      dynamic_cast<BrowserWindowCommandHandler*>(bridge->command_handler()),
      nullptr);
  // Page-dialog cards find the window through its handle.
  EXPECT_EQ(GetNSWindow(window_->widget()->GetNativeWindow()), ns_window());
  // Every window starts the watcher, then the updater.
  EXPECT_EQ(starts_, (std::vector<std::string>{"app icon", "updater"}));
  // A second window in the same process repeats both starts, in the same order, unlike the
  // first-window steps.
  CreateAdapter(nullptr, "space-2");
  EXPECT_EQ(starts_, (std::vector<std::string>{"app icon", "updater",
                                               "app icon", "updater"}));
}

TEST_F(ShellNativeWidgetMacTest, ValidationFollowsTheWindowsCommandState) {
  for (int command : {IDC_NEW_TAB, IDC_FIND, IDC_CLOSE_TAB, 123456}) {
    SCOPED_TRACE(command);
    remote_cocoa::mojom::ValidateUserInterfaceItemResult result;
    // Starts as the opposite of the expected value, so a method that wrote nothing would fail. The
    // title is a marker that must survive, showing that only the enabled state is changed.
    result.enable = !window_->IsCommandEnabled(command);
    result.new_title = u"Kept";
    native_->ValidateUserInterfaceItem(command, &result);
    EXPECT_EQ(result.enable, window_->IsCommandEnabled(command));
    EXPECT_EQ(result.new_title, u"Kept");
  }
}

// The three middle flags are the inputs besides the command: whether the query comes before the
// first responder, whether shortcut handling is suspended, and whether the window is full screen.
struct ExecuteCase {
  const char* name;
  int command;
  bool before_first_responder;
  bool suspended;
  bool full_screen;
  bool will_execute;
};

// Reload is accepted only after the responder, while Close Tab is reserved and so accepted before
// it too. Suspension and full screen each turn that early acceptance off; the suspended Reload row
// shows that the late path does not look at suspension.
TEST_F(ShellNativeWidgetMacTest, ExecutionTable) {
  const ExecuteCase cases[] = {
      {"after the responder", IDC_RELOAD, false, false, false, true},
      {"unknown id after the responder", 123456, false, false, false, true},
      {"reserved before the responder", IDC_CLOSE_TAB, true, false, false,
       true},
      {"unreserved before the responder", IDC_RELOAD, true, false, false,
       false},
      {"unknown id before the responder", 123456, true, false, false, false},
      {"reserved while shortcuts are suspended", IDC_CLOSE_TAB, true, true,
       false, false},
      {"suspension does not stop later commands", IDC_RELOAD, false, true,
       false, true},
      {"nothing reserved in full screen", IDC_CLOSE_TAB, true, false, true,
       false},
  };
  // 123456 is left out on purpose: after the responder the widget accepts it, yet nothing is
  // routed, so that row expects true with a count of 0.
  routing_.browser_commands = {IDC_CLOSE_TAB, IDC_RELOAD};
  for (const ExecuteCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // Set in every row, false included, so that one row's suspension or full screen does not carry
    // into the next.
    extensions::GlobalShortcutListener::GetInstance()
        ->SetShortcutHandlingSuspended(test_case.suspended);
    window_->widget()->SetFullscreen(test_case.full_screen);
    // Cleared after the mode change, so only calls caused by the two methods below are counted.
    routing_.ClearCalls();
    EXPECT_EQ(native_->WillExecuteCommand(test_case.command,
                                          WindowOpenDisposition::CURRENT_TAB,
                                          test_case.before_first_responder),
              test_case.will_execute);
    EXPECT_EQ(native_->ExecuteCommand(test_case.command,
                                      WindowOpenDisposition::CURRENT_TAB,
                                      test_case.before_first_responder),
              test_case.will_execute);
    // Executed commands reach the shell window's routing through the
    // platform's command controller.
    const bool routed = test_case.will_execute &&
                        routing_.browser_commands.count(test_case.command) != 0;
    // The count spans both calls above. Exactly one for a routed command therefore also proves
    // that WillExecuteCommand alone runs nothing.
    EXPECT_EQ(
        std::count(routing_.calls().begin(), routing_.calls().end(),
                   "BrowserCommand " + base::NumberToString(test_case.command)),
        routed ? 1 : 0);
  }
}

TEST_F(ShellNativeWidgetMacTest, WithoutWindowOrAdapterEverythingIsRefused) {
  // Built directly rather than by the factory, which is how it can have no shell window; it
  // borrows the fixture's widget as its delegate.
  ShellNativeWidgetMac orphan(nullptr, window_->widget());
  remote_cocoa::mojom::ValidateUserInterfaceItemResult result;
  // Seeded with true, so the refusal has to be written rather than left over.
  result.enable = true;
  orphan.ValidateUserInterfaceItem(IDC_NEW_TAB, &result);
  EXPECT_FALSE(result.enable);
  EXPECT_FALSE(orphan.WillExecuteCommand(
      IDC_RELOAD, WindowOpenDisposition::CURRENT_TAB, false));
  EXPECT_FALSE(orphan.ExecuteCommand(
      IDC_RELOAD, WindowOpenDisposition::CURRENT_TAB, false));

  // A shell window whose last browser went has no active adapter.
  CloseAlone(adapter_);
  // Lets the closing finish, so the shell window has dropped its active adapter while the native
  // widget still points at the window. This reaches the second null check, where the orphan
  // stopped at the first.
  RunUntilIdle();
  ASSERT_EQ(window_->active_browser_window(), nullptr);
  EXPECT_FALSE(native_->WillExecuteCommand(
      IDC_RELOAD, WindowOpenDisposition::CURRENT_TAB, false));
  EXPECT_FALSE(native_->ExecuteCommand(
      IDC_RELOAD, WindowOpenDisposition::CURRENT_TAB, false));
}

TEST_F(ShellNativeWidgetMacTest, AfterTheWindowIsDestroyedNothingRuns) {
  // The extra reference keeps the NSWindow alive past the teardown, so its state and its
  // dispatching can still be checked. The handle is likewise taken beforehand, to look up its
  // mapping afterwards.
  mac::Strong<NSWindow> kept(ns_window());
  gfx::NativeWindow handle = window_->widget()->GetNativeWindow();
  // The shell window's teardown: the widget goes first.
  ShellNativeWidgetMac* native = native_;
  // Reload is made routable, so that the empty call list at the end comes from the refusal and not
  // from the routing fake ignoring the command.
  routing_.browser_commands = {IDC_RELOAD};
  native->OnWidgetDestroying();
  EXPECT_EQ(native->shell_window(), nullptr);
  EXPECT_EQ(native->GetNativeNSWindow(), nullptr);
  EXPECT_EQ(GetNSWindow(handle), nullptr);
  EXPECT_FALSE(kept->isVisible());
  remote_cocoa::mojom::ValidateUserInterfaceItemResult result;
  result.enable = true;
  native->ValidateUserInterfaceItem(IDC_RELOAD, &result);
  EXPECT_FALSE(result.enable);
  EXPECT_FALSE(native->ExecuteCommand(
      IDC_RELOAD, WindowOpenDisposition::CURRENT_TAB, false));
  // The menu and key equivalents no longer reach it through the window.
  NSMenuItem item(u"Reload", IDC_RELOAD);
  item.setActionSelector(ui::CommandDispatchSelector());
  EXPECT_FALSE(kept->validateMenuItem(&item));
  EXPECT_FALSE(kept->performAction(ui::CommandDispatchSelector(), &item));
  EXPECT_TRUE(routing_.calls().empty());
}

TEST_F(ShellNativeWidgetMacTest, FirstWindowStepsRunOncePerProcess) {
  // Already true because SetUp created a window, so the flag has to be reset before the steps can
  // be seen to run.
  ASSERT_TRUE(DidRunFirstWindowSteps());
  ResetFirstWindowStepsForTesting();
  // Without local state only the menu step runs.
  ScopedTestingBrowserProcess process;
  {
    // This menu holds nothing but the confirm-to-quit item, so the expected result is one top item
    // with an empty submenu.
    mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
    bar->addItemWithTitle(u"App")->setSubmenu(Menu({u"Q"}));
    NSApp->setMainMenu(bar);
    CreateAdapter(nullptr, "space-2");
    EXPECT_TRUE(DidRunFirstWindowSteps());
    EXPECT_EQ(Titles(bar.get()),
              (std::vector<std::vector<std::u16string>>{{}}));
  }
  // The window above used up the one run, and the same steps are now wanted with a local state
  // present.
  ResetFirstWindowStepsForTesting();
  TestingPrefServiceSimple local_state_service;
  // The preferences must be registered before one of them is set. Starting from true makes the
  // change to false visible.
  RegisterLocalState(local_state_service.registry());
  process->SetLocalState(&local_state_service);
  PrefService* local_state = &local_state_service;
  local_state->SetBoolean("browser.confirm_to_quit", true);
  mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
  bar->addItemWithTitle(u"App")->setSubmenu(
      Menu({u"Settings", u"-", u"Q", u"-", u"Quit"}));
  NSApp->setMainMenu(bar);

  // Q is at index 2 between two separators: it goes, the separator that moves into index 2 goes
  // with it, and Settings, -, Quit remains.
  CreateAdapter(nullptr, "space-3");
  EXPECT_TRUE(DidRunFirstWindowSteps());
  EXPECT_FALSE(local_state->GetBoolean("browser.confirm_to_quit"));
  EXPECT_EQ(
      Titles(bar.get()),
      (std::vector<std::vector<std::u16string>>{{u"Settings", u"-", u"Quit"}}));

  // A later window changes neither.
  local_state->SetBoolean("browser.confirm_to_quit", true);
  mac::Strong<NSMenu> again = Menu({u"Q"});
  // The new top menu sits in the same main menu, so a second run of the steps would find its item;
  // that it stays shows the steps were skipped.
  bar->addItemWithTitle(u"More")->setSubmenu(again);
  CreateAdapter(nullptr, "space-4");
  EXPECT_TRUE(local_state->GetBoolean("browser.confirm_to_quit"));
  EXPECT_EQ(again->itemTitles(), (std::vector<std::u16string>{u"Q"}));
  NSApp->setMainMenu(nullptr);
  // The preference service is declared after the scoped process and so is destroyed before it;
  // clearing the pointer first keeps the process from holding a dead service.
  process->SetLocalState(nullptr);
}

// The web event and the native event have separate types because they can differ: a character
// event still carries a native key-down.
struct KeyCase {
  const char* name;
  input::NativeWebKeyboardEvent::Type type;
  NSEventType native_type;
  std::u16string characters;
  bool skip_if_unhandled;
  bool native_gone;
  bool handled;
};

// A main menu whose one menu sends each command with Command and its key.
mac::Strong<NSMenu> MenuBarWithKeys(
    const std::vector<std::pair<int, std::u16string>>& keys) {
  mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
  mac::Strong<NSMenu> view = mac::Make<NSMenu>(u"View");
  // The items share one selector, so the command id given as the tag is what tells them apart. The
  // same command may appear under several keys.
  for (const auto& [command, key] : keys) {
    NSMenuItem* item = view->addItemWithTitle(key, command);
    item->setActionSelector(ui::CommandDispatchSelector());
    item->setKeyEquivalent(key);
    item->setKeyEquivalentModifierMask(NSEventModifierFlagCommand);
  }
  bar->addItemWithTitle(u"View")->setSubmenu(view);
  return bar;
}

// Calls the platform's keyboard hook directly, without the adapter, to show when a key the page
// left is sent back through the window to the main menu.
TEST_F(ShellNativeWidgetMacTest, UnconsumedKeysAreRedispatched) {
  mac::Strong<NSMenu> bar = MenuBarWithKeys({{IDC_RELOAD, u"r"}});
  NSApp->setMainMenu(bar);
  window_->widget()->Show();
  routing_.browser_commands = {IDC_RELOAD};

  using Type = input::NativeWebKeyboardEvent::Type;
  // The first row is the one that works; each later row changes one condition, the key-up row in
  // both event types. The last row keeps the web key code R and changes only the native characters
  // to k, so the menu match must come from the native event.
  const KeyCase cases[] = {
      {"key-down of a menu command", Type::kRawKeyDown, NSEventTypeKeyDown,
       u"r", false, false, true},
      {"character event", Type::kChar, NSEventTypeKeyDown, u"r", false, false,
       false},
      {"skip if unhandled", Type::kRawKeyDown, NSEventTypeKeyDown, u"r", true,
       false, false},
      {"native event gone", Type::kRawKeyDown, NSEventTypeKeyDown, u"r", false,
       true, false},
      {"native key-up", Type::kKeyUp, NSEventTypeKeyUp, u"r", false, false,
       false},
      {"no command for the key", Type::kRawKeyDown, NSEventTypeKeyDown, u"k",
       false, false, false},
  };
  for (const KeyCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    routing_.ClearCalls();
    mac::Strong<NSEvent> native =
        mac::Make<NSEvent>(test_case.native_type, base::TimeTicks::Now());
    native->set_modifier_flags(NSEventModifierFlagCommand);
    native->set_key(0, test_case.characters, test_case.characters);
    native->SetWindow(ns_window());
    input::NativeWebKeyboardEvent event(test_case.type, 0, ui::VKEY_R);
    event.os_event = native.get();
    event.skip_if_unhandled = test_case.skip_if_unhandled;
    if (test_case.native_gone) {
      // Drops the test's own reference before the call, so the web event is left without a native
      // event to send again.
      native.reset();
    }
    EXPECT_EQ(HandlePlatformKeyboardEvent(window_->widget(), event),
              test_case.handled);
    // Ties the return value to the effect: a handled key runs Reload exactly once, and an
    // unhandled one does not run it at all.
    EXPECT_EQ(std::count(routing_.calls().begin(), routing_.calls().end(),
                         "BrowserCommand " + base::NumberToString(IDC_RELOAD)),
              test_case.handled ? 1 : 0);
  }
  // Without a widget, or a widget without a toolkit window.
  mac::Strong<NSEvent> native =
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
  input::NativeWebKeyboardEvent event(
      input::NativeWebKeyboardEvent::Type::kRawKeyDown, 0, ui::VKEY_R);
  event.os_event = native.get();
  EXPECT_FALSE(HandlePlatformKeyboardEvent(nullptr, event));
  // Initialized without a shell window behind it, so the hook has to cope with a widget that is
  // not one of ours.
  views::Widget plain;
  plain.Init(views::Widget::InitParams());
  EXPECT_FALSE(HandlePlatformKeyboardEvent(&plain, event));
  NSApp->setMainMenu(nullptr);
}

// Differs from the table above in that the native event may never be attached at all, and in that
// the commands are listed, since one key can lead to different commands by different routes.
struct PageKeyCase {
  const char* name;
  input::NativeWebKeyboardEvent::Type type;
  ui::KeyboardCode key_code;
  std::u16string characters;
  bool with_native_event;
  bool skip_if_unhandled;
  bool handled;
  // The browser commands that ran, in order.
  std::vector<int> commands;
};

// Keys a page left, through the adapter: the window's own keys first, then
// the window's command dispatching (the main menu), then the adapter's
// accelerator table.
TEST_F(ShellNativeWidgetMacTest, PageKeysTheWindowLeavesReachTheMenu) {
  // The menu sends Reload with Command-K (no key of the adapter's table),
  // with Command-T (the table's New Tab key) and with the settings key.
  mac::Strong<NSMenu> bar = MenuBarWithKeys(
      {{IDC_RELOAD, u"k"}, {IDC_RELOAD, u"t"}, {IDC_RELOAD, u","}});
  NSApp->setMainMenu(bar);
  window_->widget()->Show();
  routing_.browser_commands = {IDC_RELOAD, IDC_NEW_TAB};

  using Type = input::NativeWebKeyboardEvent::Type;
  // Command-T is the telling key. With a native event the menu sees it first and Reload runs;
  // without one the menu cannot be asked and the adapter's table runs New Tab. Command-K is only
  // in the menu, so without a native event nothing runs.
  const PageKeyCase cases[] = {
      {"a menu key",
       Type::kRawKeyDown,
       ui::VKEY_K,
       u"k",
       true,
       false,
       true,
       {IDC_RELOAD}},
      {"the menu before the adapter's table",
       Type::kRawKeyDown,
       ui::VKEY_T,
       u"t",
       true,
       false,
       true,
       {IDC_RELOAD}},
      {"no native event: the adapter's table",
       Type::kRawKeyDown,
       ui::VKEY_T,
       u"t",
       false,
       false,
       true,
       {IDC_NEW_TAB}},
      {"a menu key without a native event",
       Type::kRawKeyDown,
       ui::VKEY_K,
       u"k",
       false,
       false,
       false,
       {}},
      {"a menu key to be skipped",
       Type::kRawKeyDown,
       ui::VKEY_K,
       u"k",
       true,
       true,
       false,
       {}},
      {"a character event",
       Type::kChar,
       ui::VKEY_K,
       u"k",
       true,
       false,
       false,
       {}},
      {"a key neither has",
       Type::kRawKeyDown,
       ui::VKEY_J,
       u"j",
       true,
       false,
       false,
       {}},
  };
  for (const PageKeyCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    routing_.ClearCalls();
    mac::Strong<NSEvent> native =
        mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
    native->set_modifier_flags(NSEventModifierFlagCommand);
    native->set_key(0, test_case.characters, test_case.characters);
    native->SetWindow(ns_window());
    // The Command modifier is given on the web event as well as on the native one: in the rows
    // without a native event, the adapter's table has only the web event to match.
    input::NativeWebKeyboardEvent event(test_case.type,
                                        input::NativeWebKeyboardEvent::kMetaKey,
                                        test_case.key_code);
    if (test_case.with_native_event) {
      event.os_event = native.get();
    }
    event.skip_if_unhandled = test_case.skip_if_unhandled;
    EXPECT_EQ(adapter_->HandleKeyboardEvent(event), test_case.handled);
    std::vector<std::string> expected;
    for (int command : test_case.commands) {
      expected.push_back("BrowserCommand " + base::NumberToString(command));
    }
    // Compares the whole list, so a key that ran both the menu's command and the table's would
    // fail.
    EXPECT_EQ(BrowserCommands(), expected);
  }

  // The settings key is the window's own: it opens the settings page and
  // never reaches the menu's Reload.
  routing_.ClearCalls();
  mac::Strong<NSEvent> native =
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
  native->set_modifier_flags(NSEventModifierFlagCommand);
  // The menu also binds this key to Reload, so an empty command list below shows that the window's
  // own key came first.
  native->set_key(0, u",", u",");
  native->SetWindow(ns_window());
  input::NativeWebKeyboardEvent settings(
      Type::kRawKeyDown, input::NativeWebKeyboardEvent::kMetaKey,
      ui::VKEY_OEM_COMMA);
  settings.os_event = native.get();
  EXPECT_TRUE(adapter_->HandleKeyboardEvent(settings));
  // The visible URL is read so that the page counts as opened even while its load is still
  // pending.
  EXPECT_EQ(adapter_->browser()
                ->tab_strip_model()
                ->GetActiveWebContents()
                ->GetVisibleURL()
                .host(),
            "settings");
  EXPECT_EQ(BrowserCommands(), std::vector<std::string>());
  NSApp->setMainMenu(nullptr);
}

TEST_F(ShellNativeWidgetMacTest, CertificatesGoToTheWindowsHost) {
  scoped_refptr<net::X509Certificate> certificate =
      net::X509Certificate::CreateFromBytes(
          net::MakeTestCertificateDer({{"CN", "site.example"}}, {{"O", "CA"}}));
  // Parsing yields null on bad data, and a null certificate is refused below for a different
  // reason, so the test stops here in that case.
  ASSERT_TRUE(certificate);
  remote_cocoa::NativeWidgetNSWindowBridge* bridge =
      native_->GetNSWindowHost()->GetInProcessNSWindowBridge();
  // The three refusals, for no widget, no certificate and a plain widget, come before the one
  // success, so that the check for no sheets covers them all.
  EXPECT_FALSE(ForwardToNativeWindowHost(nullptr, certificate));
  EXPECT_FALSE(ForwardToNativeWindowHost(window_->widget(), nullptr));
  views::Widget plain;
  plain.Init(views::Widget::InitParams());
  EXPECT_FALSE(ForwardToNativeWindowHost(&plain, certificate));
  EXPECT_TRUE(bridge->certificate_sheets().empty());
  EXPECT_TRUE(ForwardToNativeWindowHost(window_->widget(), certificate));
  ASSERT_EQ(bridge->certificate_sheets().size(), 1u);
  // Compares pointers: the bridge must receive the very certificate object that was passed in.
  EXPECT_EQ(bridge->certificate_sheets()[0], certificate);
}

}  // namespace
}  // namespace halvex
