// A browser window's key equivalents and menu commands, from the toolkit's
// event routing to the native widget's command operations.
#include "chrome/browser/ui/cocoa/chrome_command_dispatcher_delegate.h"

#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/global_keyboard_shortcuts_mac.h"
#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/native_widget_mac.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr uint64_t kCmd = NSEventModifierFlagCommand;
constexpr uint64_t kOption = NSEventModifierFlagOption;

// Answers the commands as a test says and records what it is asked.
class CommandWidget : public views::NativeWidgetMac {
 public:
  CommandWidget(views::internal::NativeWidgetDelegate* delegate,
                std::vector<std::string>* log)
      : NativeWidgetMac(delegate), log_(log) {}

  // Overwrites enable whatever the item's state was, so only the command in disabled is refused.
  void ValidateUserInterfaceItem(
      int32_t command,
      remote_cocoa::mojom::ValidateUserInterfaceItemResult* result) override {
    log_->push_back("validate " + base::NumberToString(command));
    result->enable = command != disabled;
    if (command == retitled) {
      result->new_title = u"Renamed";
    }
  }
  // After the first responder every command may run; before it, only the reserved one.
  bool WillExecuteCommand(int32_t command,
                          WindowOpenDisposition,
                          bool before) override {
    return !before || command == reserved;
  }
  // Logs the attempt before deciding, so a refused command would still leave an entry. The entry's
  // first word tells which of the two tries made the call.
  bool ExecuteCommand(int32_t command,
                      WindowOpenDisposition disposition,
                      bool before) override {
    log_->push_back(std::string(before ? "before " : "after ") +
                    base::NumberToString(command));
    return WillExecuteCommand(command, disposition, before);
  }

  // No test uses -1 as a command, so by default nothing is reserved, disabled or retitled.
  int reserved = -1;
  int disabled = -1;
  int retitled = -1;

 protected:
  // Installs the two classes under test on the real window bridge, so that events sent through
  // NSApp reach them by the toolkit's own routing.
  void OnWindowInitialized() override {
    GetNSWindowHost()->GetInProcessNSWindowBridge()->SetCommandDispatcher(
        std::make_unique<ChromeCommandDispatcherDelegate>(),
        std::make_unique<BrowserWindowCommandHandler>());
  }

 private:
  std::vector<std::string>* const log_;
};

// The window's first responder: the page, which records the keys it gets.
class PageView : public NSView {
 public:
  explicit PageView(std::vector<std::string>* log)
      : NSView(NSMakeRect(0, 0, 100, 100)), log_(log) {}
  // A plain NSView declines first responder status, and the page would then get no keys.
  bool acceptsFirstResponder() const override { return true; }
  void keyDown(NSEvent* event) override {
    // Copies each UTF-16 unit into a char, which is enough for the ASCII keys used here: the f key
    // is logged as "page f".
    log_->push_back("page " + std::string(event->characters().begin(),
                                          event->characters().end()));
  }

 private:
  std::vector<std::string>* const log_;
};

class CommandDispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // The application object and its main menu are shared by the whole process, so each test
    // starts and ends with a reset.
    mac::test::ResetAppKitForTesting();
    mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
    NSMenuItem* top = bar->addItemWithTitle(u"File");
    mac::Strong<NSMenu> file = mac::Make<NSMenu>(u"File");
    // The tests find these items by position: New Tab is item 0 of the File menu and Find is item
    // 1.
    AddCommand(file.get(), u"New Tab", IDC_NEW_TAB, u"t");
    AddCommand(file.get(), u"Find", IDC_FIND, u"f");
    top->setSubmenu(std::move(file));
    NSApp->setMainMenu(bar);

    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 400, 300);
    auto native = std::make_unique<CommandWidget>(widget_.get(), &log_);
    // Keeps a plain pointer before ownership moves into the widget's parameters, so that tests can
    // set the command fields later.
    native_ = native.get();
    params.native_widget = std::move(native);
    widget_->Init(std::move(params));
    widget_->Show();
    page_ = mac::Make<PageView>(&log_);
    window()->contentView()->addSubview(page_.get());
    window()->makeFirstResponder(page_.get());
  }
  void TearDown() override {
    // The widget goes while log_ is still alive, since the native widget and the page write to it
    // through plain pointers.
    widget_.reset();
    NSApp->setMainMenu(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  static void AddCommand(NSMenu* menu,
                         std::u16string title,
                         int command,
                         std::u16string key) {
    NSMenuItem* item = menu->addItemWithTitle(std::move(title), command);
    // This selector marks the item as a browser command. Items with another action do not go
    // through BrowserWindowCommandHandler.
    item->setActionSelector(ui::CommandDispatchSelector());
    item->setKeyEquivalent(std::move(key));
    item->setKeyEquivalentModifierMask(kCmd);
  }
  NSWindow* window() const { return native_->GetNativeNSWindow(); }
  remote_cocoa::NativeWidgetNSWindowBridge* bridge() const {
    return native_->GetNSWindowHost()->GetInProcessNSWindowBridge();
  }
  // A key-down for the window, dispatched; the page's unhandled keys come
  // back as the browser would redispatch them.
  mac::Strong<NSEvent> Key(std::u16string characters,
                           uint64_t flags,
                           NSWindow* for_window = nullptr) {
    mac::Strong<NSEvent> event =
        mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
    event->set_modifier_flags(flags);
    // The key code is 0 for every event, so the tests tell keys apart by their characters and
    // modifier flags.
    event->set_key(0, characters, characters);
    // window() goes through native_, so a test that has destroyed the widget must pass for_window.
    event->SetWindow(for_window ? for_window : window());
    return event;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::vector<std::string> log_;
  std::unique_ptr<views::Widget> widget_;
  // Not owned, and dangling once widget_ is reset.
  CommandWidget* native_ = nullptr;
  mac::Strong<PageView> page_;
};

TEST_F(CommandDispatchTest, ReservedCommandsRunBeforeThePage) {
  native_->reserved = IDC_NEW_TAB;
  NSApp->sendEvent(Key(u"t", kCmd).get());
  // The single entry shows that the key stopped at the first try: the menu did not validate and
  // the page saw nothing.
  EXPECT_EQ(log_, (std::vector<std::string>{"before 34014"}));
}

TEST_F(CommandDispatchTest, OtherCommandsRunFromTheMenuAfterThePage) {
  // Not reserved: the key is the main menu's, and the menu asks first.
  NSApp->sendEvent(Key(u"f", kCmd).get());
  // The first try leaves no entry, because WillExecuteCommand refuses without logging. The menu
  // then validates Find and dispatches it, all before the page would get the key.
  EXPECT_EQ(log_, (std::vector<std::string>{"validate 37000", "after 37000"}));

  // Given back by the page: the main menu again, through redispatch.
  log_.clear();
  EXPECT_TRUE(bridge()->RedispatchKeyEvent(Key(u"f", kCmd).get()));
  EXPECT_EQ(log_, (std::vector<std::string>{"validate 37000", "after 37000"}));
}

// Each row gives a key, whether redispatch handles it and what the widget is asked. The row
// outside the menu has no validate entry, because PostPerformKeyEquivalent runs the command
// directly on the widget.
TEST_F(CommandDispatchTest, RedispatchTable) {
  struct Case {
    const char* name;
    std::u16string characters;
    uint64_t flags;
    bool handled;
    std::vector<std::string> log;
  } cases[] = {
      {"in the main menu", u"t", kCmd, true, {"validate 34014", "after 34014"}},
      {"default key equivalent, not in the menu",
       u"i",
       kCmd | kOption,
       true,
       {"after " + base::NumberToString(IDC_DEV_TOOLS_TOGGLE)}},
      {"no command", u"k", kCmd, false, {}},
      {"plain key", u"t", 0, false, {}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // Cleared for each row, so a row is compared with its own entries only.
    log_.clear();
    EXPECT_EQ(bridge()->RedispatchKeyEvent(
                  Key(test_case.characters, test_case.flags).get()),
              test_case.handled);
    EXPECT_EQ(log_, test_case.log);
  }
  // Only key-downs are redispatched.
  mac::Strong<NSEvent> up =
      mac::Make<NSEvent>(NSEventTypeKeyUp, base::TimeTicks::Now());
  up->set_modifier_flags(kCmd);
  up->set_key(0, u"t", u"t");
  // Same character and flags as the first row, which is handled, so the event type alone makes the
  // difference.
  EXPECT_FALSE(bridge()->RedispatchKeyEvent(up.get()));
  EXPECT_FALSE(bridge()->RedispatchKeyEvent(nullptr));
}

TEST_F(CommandDispatchTest, MenuValidationComesFromTheWidget) {
  native_->disabled = IDC_FIND;
  native_->retitled = IDC_NEW_TAB;
  NSMenu* file = NSApp->mainMenu()->itemAtIndex(0)->submenu();
  // A disabled command's key goes on to the page.
  NSApp->sendEvent(Key(u"f", kCmd).get());
  // Validation refused Find, so there is no "after 37000" entry and the key reaches the page.
  EXPECT_EQ(log_, (std::vector<std::string>{"validate 37000", "page f"}));
  EXPECT_TRUE(window()->validateMenuItem(file->itemAtIndex(0)));
  // Validating also renames the item, because the handler copies new_title from the widget's
  // result.
  EXPECT_EQ(file->itemAtIndex(0)->title(), u"Renamed");
  EXPECT_FALSE(window()->validateMenuItem(file->itemAtIndex(1)));
  // Items of other actions are the window's own business.
  NSMenuItem other(u"Other");
  other.setActionSelector(SEL("performClose:"));
  EXPECT_TRUE(window()->validateMenuItem(&other));
}

// Calls the delegate and the handler directly with a window that has outlived its widget; the
// strong references keep the window and the menu item alive for that.
TEST_F(CommandDispatchTest, WindowWithoutWidgetRefusesEverything) {
  mac::Strong<NSWindow> kept(window());
  NSMenuItem* item =
      NSApp->mainMenu()->itemAtIndex(0)->submenu()->itemAtIndex(0);
  mac::Strong<NSMenuItem> kept_item(item);
  widget_.reset();
  // Drops whatever setup and teardown of the widget may have logged, so the final check covers
  // only the four calls below.
  log_.clear();
  ChromeCommandDispatcherDelegate delegate;
  BrowserWindowCommandHandler handler;
  EXPECT_FALSE(delegate.PrePerformKeyEquivalent(
      Key(u"t", kCmd, kept.get()).get(), kept.get()));
  EXPECT_FALSE(delegate.PostPerformKeyEquivalent(
      Key(u"t", kCmd, kept.get()).get(), kept.get(), true));
  EXPECT_FALSE(handler.ValidateMenuItem(kept_item.get(), kept.get()));
  // Dispatch returns nothing, so the empty log is the proof that no command ran.
  handler.CommandDispatch(kept_item.get(), kept.get());
  EXPECT_TRUE(log_.empty());
}

TEST(MacAcceleratorTest, MainMenuOverridesTheDefaults) {
  mac::test::ResetAppKitForTesting();
  ui::Accelerator accelerator;
  // No main menu has been set yet, so Command-T comes from the default key equivalents.
  ASSERT_TRUE(GetMacAcceleratorForCommandId(IDC_NEW_TAB, &accelerator));
  EXPECT_EQ(accelerator, ui::Accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN));
  mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
  mac::Strong<NSMenu> file = mac::Make<NSMenu>(u"File");
  NSMenuItem* item = file->addItemWithTitle(u"New Tab", IDC_NEW_TAB);
  item->setActionSelector(ui::CommandDispatchSelector());
  item->setKeyEquivalent(u"y");
  item->setKeyEquivalentModifierMask(kCmd | kOption);
  bar->addItemWithTitle(u"File")->setSubmenu(std::move(file));
  NSApp->setMainMenu(bar);
  // The same command now answers with the menu item's Command-Option-Y instead of its default.
  ASSERT_TRUE(GetMacAcceleratorForCommandId(IDC_NEW_TAB, &accelerator));
  EXPECT_EQ(accelerator,
            ui::Accelerator(ui::VKEY_Y, ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN));
  // Commands without a key equivalent anywhere leave the accelerator.
  EXPECT_FALSE(GetMacAcceleratorForCommandId(-5, &accelerator));
  // The failed lookup left the Y from the previous one in place, so callers must check the return
  // value before using the accelerator.
  EXPECT_EQ(accelerator.key_code(), ui::VKEY_Y);
  NSApp->setMainMenu(nullptr);
}

}  // namespace
