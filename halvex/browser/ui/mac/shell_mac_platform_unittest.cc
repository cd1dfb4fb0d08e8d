/*
 * Checks the Mac services of the shell window against the objects they read from or write to.
 * Input is queued on an event generator and takes effect when the generator runs, after which the
 * matching query is read. The other tests set a flag or a menu on the shared application objects
 * and expect the service to follow it. Those objects live as long as the process, so the fixture
 * resets AppKit on both sides of each test, and tests that touch other shared objects reset them
 * or compare with an earlier count.
 */
#include "halvex/browser/ui/mac/shell_mac_platform.h"

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/application.h"
#include "mac/test/event_generator.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/cocoa/command_dispatcher.h"

namespace halvex {
namespace {

class ShellMacPlatformTest : public testing::Test {
 protected:
  // The reset also drops the event monitors, which lets each test install the keyboard-use monitor
  // anew.
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(ShellMacPlatformTest, KeyboardUseMonitorFollowsPressesOnly) {
  mac::test::EventGenerator generator(&task_environment_);
  // The generated keys and clicks need a window to go to, so one is made key and brought to the
  // front.
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  window->makeKeyAndOrderFront(nullptr);
  // The flag is a global that the AppKit reset does not touch, so it is put to false by hand. The
  // first key-down then has something to change.
  SetLastInputWasKeyboardForTesting(false);
  InstallKeyboardUseMonitor();
  ASSERT_TRUE(IsKeyboardUseMonitorInstalled());
  // Counted after the first installation: the second call must not add another monitor.
  const size_t monitors = NSApp->monitor_count();
  InstallKeyboardUseMonitor();
  EXPECT_EQ(NSApp->monitor_count(), monitors);

  // The steps share one flag, so their order is part of the test. The move expects true only
  // because the key before it left it so, and the keys between the clicks set it back to true so
  // that each click shows its own change.
  const struct {
    const char* step;
    base::RepeatingClosure act;
    bool keyboard;
  } steps[] = {
      {"key down",
       base::BindRepeating(&mac::test::EventGenerator::Key,
                           base::Unretained(&generator), 0, u"a", 0),
       true},
      // Moves and key releases leave it as it was.
      {"move",
       base::BindRepeating(&mac::test::EventGenerator::MoveTo,
                           base::Unretained(&generator), NSPoint{50, 50}),
       true},
      {"left click",
       base::BindRepeating(
           [](mac::test::EventGenerator* g) {
             g->PressLeft();
             // The release comes after the press in the same step and must leave the flag at
             // false.
             g->ReleaseLeft();
           },
           base::Unretained(&generator)),
       false},
      {"key again",
       base::BindRepeating(&mac::test::EventGenerator::Key,
                           base::Unretained(&generator), 0, u"b", 0),
       true},
      {"right click",
       base::BindRepeating(&mac::test::EventGenerator::PressRight,
                           base::Unretained(&generator)),
       false},
      {"key",
       base::BindRepeating(&mac::test::EventGenerator::Key,
                           base::Unretained(&generator), 0, u"c", 0),
       true},
      {"other click",
       base::BindRepeating(&mac::test::EventGenerator::PressOther,
                           base::Unretained(&generator)),
       false},
  };
  for (const auto& s : steps) {
    s.act.Run();
    // Delivers what the step has queued; before this the monitor has seen nothing.
    generator.Run();
    EXPECT_EQ(LastInputWasKeyboard(), s.keyboard) << s.step;
  }
}

TEST_F(ShellMacPlatformTest, VoiceOverIsTheWorkspacesFlag) {
  EXPECT_FALSE(IsVoiceOverEnabled());
  // Both directions are covered: a change made on the workspace shows in the query, and one made
  // through the test setter shows on the workspace.
  NSWorkspace::sharedWorkspace()->SetVoiceOverEnabled(true);
  EXPECT_TRUE(IsVoiceOverEnabled());
  SetVoiceOverEnabledForTesting(false);
  EXPECT_FALSE(NSWorkspace::sharedWorkspace()->isVoiceOverEnabled());
}

TEST_F(ShellMacPlatformTest, ControlKeyIsTheEventSourcesControlBit) {
  mac::test::EventGenerator generator(&task_environment_);
  EXPECT_FALSE(IsControlKeyDown());
  // Control counts alone or together with another key, while Command alone or no key does not.
  // Each case replaces the modifiers held by the one before.
  const struct {
    uint64_t held;
    bool control;
  } cases[] = {
      {NSEventModifierFlagControl, true},
      {NSEventModifierFlagControl | NSEventModifierFlagShift, true},
      {NSEventModifierFlagCommand, false},
      {0, false},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.held);
    generator.HoldModifiers(test_case.held);
    // The held modifiers reach the event source's state only when the generator runs.
    generator.Run();
    EXPECT_EQ(IsControlKeyDown(), test_case.control);
  }
  // The test setter presses and lets go only the Control key.
  generator.HoldModifiers(NSEventModifierFlagShift);
  generator.Run();
  SetControlKeyDownForTesting(true);
  EXPECT_TRUE(IsControlKeyDown());
  SetControlKeyDownForTesting(false);
  EXPECT_FALSE(IsControlKeyDown());
}

TEST_F(ShellMacPlatformTest, AcceleratorsComeFromTheMenuThenTheTable) {
  ui::Accelerator accelerator;
  // No menu has been set up in this test yet, so the answer is the table's Command+F.
  ASSERT_TRUE(GetPlatformCommandAccelerator(IDC_FIND, &accelerator));
  EXPECT_EQ(accelerator, ui::Accelerator(ui::VKEY_F, ui::EF_COMMAND_DOWN));
  mac::Strong<NSMenu> bar = mac::Make<NSMenu>();
  mac::Strong<NSMenu> edit = mac::Make<NSMenu>(u"Edit");
  NSMenuItem* find = edit->addItemWithTitle(u"Find", IDC_FIND);
  // The menu item stands for the command through its dispatch selector together with the command
  // id in its tag.
  find->setActionSelector(ui::CommandDispatchSelector());
  // A key other than the table's, so the result shows which of the two answered. The lower-case
  // letter with Shift in the mask reads back as the E key with Shift.
  find->setKeyEquivalent(u"e");
  find->setKeyEquivalentModifierMask(NSEventModifierFlagCommand |
                                     NSEventModifierFlagShift);
  bar->addItemWithTitle(u"Edit")->setSubmenu(edit);
  NSApp->setMainMenu(bar);
  ASSERT_TRUE(GetPlatformCommandAccelerator(IDC_FIND, &accelerator));
  EXPECT_EQ(accelerator, ui::Accelerator(ui::VKEY_E, ui::EF_COMMAND_DOWN |
                                                         ui::EF_SHIFT_DOWN));
  // An id that is in neither the menu nor the table has no shortcut.
  EXPECT_FALSE(GetPlatformCommandAccelerator(987654, &accelerator));
  // Takes the bar off the application before the local menus go out of scope.
  NSApp->setMainMenu(nullptr);
}

TEST_F(ShellMacPlatformTest, QuitCancellationAndFullScreenNotice) {
  // The application object is shared by the whole process. Clearing it first makes a count of
  // exactly 1 meaningful, and clearing it again below leaves no pending quit for later tests.
  mac::Application::Shared().ResetForTesting();
  mac::Application::Shared().BeginDeferredTerminate();
  CancelPlatformTerminate();
  EXPECT_EQ(mac::Application::Shared().cancel_terminate_count(), 1);
  mac::Application::Shared().ResetForTesting();

  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  // The manager is not reset here, so the test compares with the count it starts from instead of a
  // fixed number.
  const int notices = manager->fullscreen_notice_count();
  NotifyPictureInPictureOfFullscreen();
  EXPECT_EQ(manager->fullscreen_notice_count(), notices + 1);
}

TEST_F(ShellMacPlatformTest, OpeningNewWindowIsTheControllersFlag) {
  // Without a controller the query has to answer false and not reach through a null pointer.
  ASSERT_EQ(AppController::sharedController(), nullptr);
  EXPECT_FALSE(IsPlatformOpeningNewWindow());
  // Becomes the shared controller while it is in scope, so the query now reads this object's flag.
  AppController controller;
  EXPECT_FALSE(IsPlatformOpeningNewWindow());
  controller.setOpeningNewWindow(true);
  EXPECT_TRUE(IsPlatformOpeningNewWindow());
  controller.setOpeningNewWindow(false);
  EXPECT_FALSE(IsPlatformOpeningNewWindow());
  EXPECT_FALSE(ClosingLastWindowQuits());
  EXPECT_EQ(GetPlatformContentCornerRadius(), 12);
  EXPECT_EQ(GetPlatformWindowCornerRadius(), 16);
}

}  // namespace
}  // namespace halvex
