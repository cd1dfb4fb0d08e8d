// Key equivalents: the menu's matching, and the application's order (the
// key window first, then the main menu, then the first responder).
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/cg_event_source.h"
#include "mac/test/event_generator.h"

namespace {

constexpr uint64_t kCmd = NSEventModifierFlagCommand;
constexpr uint64_t kShift = NSEventModifierFlagShift;
constexpr uint64_t kOption = NSEventModifierFlagOption;

// Gives both text arguments of set_key the same string and leaves the first at 0, so cases differ
// only in characters and flags.
mac::Strong<NSEvent> KeyDown(std::u16string characters, uint64_t flags) {
  mac::Strong<NSEvent> event =
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks());
  event->set_modifier_flags(flags);
  event->set_key(0, characters, characters);
  return event;
}

// A window that records the selectors sent to it and can refuse them.
class CommandWindow : public NSWindow {
 public:
  using NSWindow::NSWindow;
  bool performKeyEquivalent(NSEvent* event) override {
    log.push_back("window key equivalent");
    return takes_key_equivalents;
  }
  // Logs before answering, so a refusal leaves an entry too.
  bool validateMenuItem(NSMenuItem* item) override {
    log.push_back(std::string("validate ") + item->actionSelector().name());
    return validates;
  }
  // Returning true tells the menu that the selector was handled, which ends its search for a
  // matching item.
  bool performAction(SEL action, NSObject*) override {
    log.push_back(action.name());
    return true;
  }
  void keyDown(NSEvent* event) override { log.push_back("key down"); }

  std::vector<std::string> log;
  bool takes_key_equivalents = false;
  bool validates = true;
};

// `key` and `mask` configure the menu item; `typed` and `flags` build the event it is compared
// with.
struct MatchCase {
  const char* name;
  std::u16string key;
  uint64_t mask;
  std::u16string typed;
  uint64_t flags;
  bool matches;
};

TEST(NSMenuKeyEquivalentTest, MatchesKeyAndExactModifiers) {
  // The flag at bit 16 lies outside the four compared modifiers, so masking drops it and Command
  // alone is left on both sides. The empty key fails although both strings are equal, because an
  // item without a key equivalent is rejected before the comparison.
  const MatchCase cases[] = {
      {"same", u"t", kCmd, u"t", kCmd, true},
      {"letter case ignored", u"t", kCmd, u"T", kCmd, true},
      {"Shift is a modifier", u"t", kCmd | kShift, u"t", kCmd, false},
      {"extra Option", u"t", kCmd, u"t", kCmd | kOption, false},
      {"Caps Lock and others ignored", u"t", kCmd, u"t", kCmd | (1u << 16),
       true},
      {"other key", u"t", kCmd, u"w", kCmd, false},
      {"no key equivalent", u"", kCmd, u"", kCmd, false},
      {"two characters", u"t", kCmd, u"tt", kCmd, false},
  };
  for (const MatchCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    NSMenuItem item(u"Item");
    item.setKeyEquivalent(test_case.key);
    item.setKeyEquivalentModifierMask(test_case.mask);
    EXPECT_EQ(item.MatchesKeyEquivalent(
                  KeyDown(test_case.typed, test_case.flags).get()),
              test_case.matches);
  }
  // Only key-downs.
  NSMenuItem item(u"Item");
  // This item would match a key-down with the same key and flags, so the event type alone causes
  // the refusal below.
  item.setKeyEquivalent(u"t");
  item.setKeyEquivalentModifierMask(kCmd);
  mac::Strong<NSEvent> up =
      mac::Make<NSEvent>(NSEventTypeKeyUp, base::TimeTicks());
  up->set_modifier_flags(kCmd);
  up->set_key(0, u"t", u"t");
  EXPECT_FALSE(item.MatchesKeyEquivalent(up.get()));
  EXPECT_FALSE(item.MatchesKeyEquivalent(nullptr));
}

// Puts a key window and a one-submenu main menu in place. The three items cover a hidden item, a
// selector without a target, and a closure.
class KeyEquivalentRoutingTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<CommandWindow>(NSMakeRect(0, 0, 400, 300));
    window_->makeKeyAndOrderFront(nullptr);
    mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
    NSMenuItem* top = bar->addItemWithTitle(u"File");
    mac::Strong<NSMenu> file = mac::Make<NSMenu>(u"File");
    // The menu owns its items; the pointers kept in the fixture are borrowed and must not be used
    // once the menu is gone.
    hidden_ = file->addItemWithTitle(u"Hidden");
    hidden_->setKeyEquivalent(u"h");
    hidden_->setKeyEquivalentModifierMask(kCmd);
    hidden_->setHidden(true);
    close_ = file->addItemWithTitle(u"Close");
    close_->setKeyEquivalent(u"w");
    close_->setKeyEquivalentModifierMask(kCmd);
    // With no target set, choosing this item makes the menu ask the key window to validate it and
    // then to perform the selector.
    close_->setActionSelector(SEL("performClose:"));
    NSMenuItem* run = file->addItemWithTitle(u"Run");
    run->setKeyEquivalent(u"r");
    run->setKeyEquivalentModifierMask(kCmd);
    // A closure takes precedence over a selector and skips validation, so running this item adds
    // no "validate" entry to the window's log.
    run->setAction(base::BindRepeating([](int* runs) { ++*runs; }, &runs_));
    top->setSubmenu(std::move(file));
    NSApp->setMainMenu(bar);
  }
  void TearDown() override {
    // The Run item's closure points at `runs_`, so the menu is detached while the fixture still
    // exists.
    NSApp->setMainMenu(nullptr);
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared after the task environment it points to, so it is destroyed first.
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<CommandWindow> window_;
  NSMenuItem* hidden_ = nullptr;
  NSMenuItem* close_ = nullptr;
  int runs_ = 0;
};

TEST_F(KeyEquivalentRoutingTest, WindowThenMenuThenFirstResponder) {
  // Command-W is offered to the window, which declines; the menu then matches Close, and
  // validation comes before the action.
  generator_.PressKey(0, u"w", kCmd);
  EXPECT_EQ(window_->log, (std::vector<std::string>{
                              "window key equivalent",
                              "validate performClose:", "performClose:"}));

  // An item the window refuses is not chosen: the key goes on as a key.
  window_->log.clear();
  // A failed validation makes the menu report the key as unhandled, so the same press ends in
  // keyDown.
  window_->validates = false;
  generator_.PressKey(0, u"w", kCmd);
  EXPECT_EQ(window_->log,
            (std::vector<std::string>{"window key equivalent",
                                      "validate performClose:", "key down"}));

  // The window's own taking of it comes first.
  window_->log.clear();
  // Command-R would match the Run item, so an unchanged `runs_` shows that the menu was not
  // searched.
  window_->takes_key_equivalents = true;
  generator_.PressKey(0, u"r", kCmd);
  EXPECT_EQ(window_->log, (std::vector<std::string>{"window key equivalent"}));
  EXPECT_EQ(runs_, 0);
}

TEST_F(KeyEquivalentRoutingTest, OnlyVisibleEnabledItemsAndCommandKeys) {
  // The visible, enabled Run item raises the count from 0 to 1; the later checks expect it to stay
  // there.
  generator_.PressKey(0, u"r", kCmd);
  EXPECT_EQ(runs_, 1);
  // Hidden items and keys without Command are no key equivalents.
  window_->log.clear();
  // Of the three log entries expected below, Command-H causes the first two: the window is asked,
  // the menu skips the hidden item, and the key goes down. Plain R adds only the last, as a key
  // without Command is not offered as a key equivalent.
  generator_.PressKey(0, u"h", kCmd);
  generator_.PressKey(0, u"r", 0);
  EXPECT_EQ(runs_, 1);
  EXPECT_EQ(window_->log, (std::vector<std::string>{"window key equivalent",
                                                    "key down", "key down"}));
  // A disabled item is passed over.
  NSApp->mainMenu()
      ->itemAtIndex(0)
      ->submenu()
      ->itemWithTitle(u"Run")
      ->setEnabled(false);
  // The key and modifiers still match here; only the enabled check stops the closure, so the count
  // stays at 1.
  generator_.PressKey(0, u"r", kCmd);
  EXPECT_EQ(runs_, 1);
}

TEST_F(KeyEquivalentRoutingTest, KeyboardEventsSetTheEventSourceFlags) {
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState),
            0u);
  // Holding a modifier without pressing a key is enough to change the combined and HID states,
  // while the private state stays 0.
  generator_.HoldModifiers(NSEventModifierFlagControl);
  generator_.Run();
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState),
            static_cast<CGEventFlags>(NSEventModifierFlagControl));
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStateHIDSystemState),
            static_cast<CGEventFlags>(NSEventModifierFlagControl));
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStatePrivate), 0u);
  // A flags-changed event reaches no view.
  EXPECT_TRUE(window_->log.empty());
  // The flags of the latest keyboard event replace the earlier ones: the result is Shift alone,
  // not Control and Shift together.
  generator_.PressKey(0, u"x", kShift);
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState),
            static_cast<CGEventFlags>(kShift));
  // The flags outlive single events, so the reset has to bring them back to 0 for the next test.
  mac::test::ResetAppKitForTesting();
  EXPECT_EQ(CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState),
            0u);
}

}  // namespace
