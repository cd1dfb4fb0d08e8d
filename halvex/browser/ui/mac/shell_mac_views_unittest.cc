/*
 * Checks that filling a ShellMacViews record makes its six bridges in one fixed order, and that
 * emptying, destroying or overwriting it destroys them in the opposite order. Order is observed
 * through one ShellCallLog: the recording makers add a line before making a bridge, and the fakes
 * add another when they are destroyed. RecordCreation puts those makers behind
 * CreateShellMacViews, so the tests go through the same entry point the program uses. A test that
 * looks at teardown clears the log first, so the creation lines don't mix with it. One test
 * installs no factory and looks at what the default makers produce.
 */
#include "halvex/browser/ui/mac/shell_mac_views.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

using testing::ElementsAre;

// Exists for its address: the tests need a downloads delegate that isn't null and can be compared,
// but none of them depends on what a call to it does.
class NullDownloadsDelegate : public ShellDownloadsDelegate {
 public:
  void OpenDownload(uint64_t) override {}
  void ShowDownloadInFolder(uint64_t) override {}
  void RetryDownload(uint64_t) override {}
  void CancelDownload(uint64_t) override {}
  void PauseDownload(uint64_t) override {}
  void ResumeDownload(uint64_t) override {}
  void KeepDownload(uint64_t) override {}
  void DiscardDownload(uint64_t) override {}
  void RemoveDownload(uint64_t) override {}
  void ClearFinishedDownloads() override {}
  void ToggleDownloadGroup(const std::string&) override {}
  void ShowAllDownloads() override {}
  void MarkDownloadsSeen() override {}
  void SetDownloadsListShown(bool) override {}
  void OnDownloadsConfirmAnswered(bool) override {}
  void ResumeAllDownloads() override {}
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }
};

// Makers that log each creation and make the recording bridges, which log
// their destruction.
ShellMacViewsMakers RecordingMakers(ShellCallLog* log) {
  ShellMacViewsMakers makers;
  // The log is bound as a raw pointer and handed on to the fake, which writes to it again when
  // destroyed. The log therefore has to outlive the makers and every bridge made through them.
  makers.sidebar = base::BindRepeating(
      [](ShellCallLog* log,
         ShellSidebarDelegate*) -> std::unique_ptr<ShellSidebarBridge> {
        log->Add("make sidebar");
        return std::make_unique<FakeSidebarBridge>(log);
      },
      log);
  // Unlike the other fakes, the toolbar one is also given its delegate. CreateViews passes null
  // for it, so null is what arrives here.
  makers.toolbar = base::BindRepeating(
      [](ShellCallLog* log, ShellToolbarDelegate* delegate)
          -> std::unique_ptr<ShellToolbarBridge> {
        log->Add("make toolbar");
        return std::make_unique<FakeToolbarBridge>(log, delegate);
      },
      log);
  makers.command_bar = base::BindRepeating(
      [](ShellCallLog* log,
         ShellCommandBarDelegate*) -> std::unique_ptr<ShellCommandBarBridge> {
        log->Add("make command_bar");
        return std::make_unique<FakeCommandBarBridge>(log);
      },
      log);
  makers.page_overlay = base::BindRepeating(
      [](ShellCallLog* log,
         ShellPageOverlayDelegate*) -> std::unique_ptr<ShellPageOverlayBridge> {
        log->Add("make page_overlay");
        return std::make_unique<FakePageOverlayBridge>(log);
      },
      log);
  makers.overview = base::BindRepeating(
      [](ShellCallLog* log,
         ShellOverviewDelegate*) -> std::unique_ptr<ShellOverviewBridge> {
        log->Add("make overview");
        return std::make_unique<FakeOverviewBridge>(log);
      },
      log);
  makers.window_frame = base::BindRepeating(
      [](ShellCallLog* log) -> std::unique_ptr<ShellWindowFrameBridge> {
        log->Add("make window_frame");
        return std::make_unique<FakeWindowFrameBridge>(log);
      },
      log);
  return makers;
}

class ShellMacViewsTest : public testing::Test {
 protected:
  // Resetting before and after keeps AppKit state left by one test out of the next, whichever
  // order they run in.
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  ShellMacViews CreateViews() {
    // Just the sidebar and the downloads list get a delegate. The downloads one is the fifth
    // argument, between page overlay and overview.
    return CreateShellMacViews(&sidebar_delegate_, nullptr, nullptr, nullptr,
                               &downloads_, nullptr);
  }
  // Installs the recording makers behind CreateShellMacViews.
  std::unique_ptr<ScopedShellMacViewsFactory> RecordCreation() {
    // Bound arguments come before call arguments, so the lambda takes the makers first and swaps
    // the two for MakeShellMacViews. Callers keep the returned object in a local for the whole
    // test.
    return std::make_unique<ScopedShellMacViewsFactory>(base::BindRepeating(
        [](const ShellMacViewsMakers& makers,
           const ShellMacViewsDelegates& delegates) {
          return MakeShellMacViews(delegates, makers);
        },
        RecordingMakers(&log_)));
  }

  // Declared first among the members, so it is destroyed last, after the delegates and the log.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellSidebarDelegate sidebar_delegate_;
  NullDownloadsDelegate downloads_;
  ShellCallLog log_;
};

TEST_F(ShellMacViewsTest, NewRecordIsEmpty) {
  ShellMacViews views;
  EXPECT_FALSE(views.sidebar);
  EXPECT_FALSE(views.toolbar);
  EXPECT_FALSE(views.command_bar);
  EXPECT_FALSE(views.page_overlay);
  EXPECT_FALSE(views.overview);
  EXPECT_FALSE(views.window_frame);
}

TEST_F(ShellMacViewsTest, TheProgramsFactoryMakesTheMacSidebar) {
  // No factory is installed in this test, so the default makers run.
  ShellMacViews views = CreateViews();
  EXPECT_TRUE(views.sidebar);
  EXPECT_TRUE(views.toolbar);
  EXPECT_TRUE(views.command_bar);
  EXPECT_TRUE(views.page_overlay);
  EXPECT_TRUE(views.overview);
  EXPECT_TRUE(views.window_frame);
  // The cast succeeds for the Mac class alone, so a headless sidebar would fail here. The ASSERT
  // stops the test before the null pointer is used below.
  auto* sidebar = dynamic_cast<ShellSidebarBridgeMac*>(views.sidebar.get());
  ASSERT_NE(sidebar, nullptr);
  EXPECT_EQ(sidebar->content()->delegate(), &sidebar_delegate_);
  EXPECT_EQ(sidebar->content()->downloadsDelegate(), &downloads_);
  // ShellMacViewsDelegates has no field for a notices delegate, so creating the views leaves it
  // null.
  EXPECT_EQ(sidebar->content()->noticesDelegate(), nullptr);
}

TEST_F(ShellMacViewsTest, CreationOrderThenDownloadsDelegate) {
  // Declared before the views, so it is destroyed after them.
  auto recording = RecordCreation();
  ShellMacViews views = CreateViews();
  // The downloads delegate is handed out in a second pass: the sidebar is made first, yet its
  // SetDownloadsDelegate line is seventh, after all six bridges exist.
  EXPECT_THAT(
      log_.entries(),
      ElementsAre("make sidebar", "make toolbar", "make command_bar",
                  "make page_overlay", "make overview", "make window_frame",
                  "sidebar.SetDownloadsDelegate(delegate)",
                  "page_overlay.SetDownloadsDelegate(delegate)"));
  log_.Clear();
  views.Reset();
  EXPECT_THAT(log_.entries(),
              ElementsAre("~window_frame", "~overview", "~page_overlay",
                          "~command_bar", "~toolbar", "~sidebar"));
}

TEST_F(ShellMacViewsTest, DestroyingTheRecordGoesInReverse) {
  auto recording = RecordCreation();
  {
    ShellMacViews views = CreateViews();
    // Cleared inside the scope, so the eight creation lines are dropped and the lines from the
    // closing brace are kept.
    log_.Clear();
  }
  EXPECT_THAT(log_.entries(),
              ElementsAre("~window_frame", "~overview", "~page_overlay",
                          "~command_bar", "~toolbar", "~sidebar"));
}

TEST_F(ShellMacViewsTest, MovingOverAFilledRecordDestroysTheOldBridges) {
  auto recording = RecordCreation();
  ShellMacViews target = CreateViews();
  ShellMacViews source = CreateViews();
  // Addresses taken before the move show afterwards that the same bridges changed owner and
  // weren't made again.
  ShellSidebarBridge* kept_sidebar = source.sidebar.get();
  ShellWindowFrameBridge* kept_frame = source.window_frame.get();
  log_.Clear();
  // The order matters here because a memberwise move assignment would replace the fields in
  // declaration order and destroy the old sidebar first. The expected log has the window frame
  // first.
  target = std::move(source);
  EXPECT_THAT(log_.entries(),
              ElementsAre("~window_frame", "~overview", "~page_overlay",
                          "~command_bar", "~toolbar", "~sidebar"));
  EXPECT_EQ(target.sidebar.get(), kept_sidebar);
  EXPECT_EQ(target.window_frame.get(), kept_frame);
  EXPECT_FALSE(source.sidebar);  // NOLINT(bugprone-use-after-move)
  log_.Clear();
  // A newly constructed record holds nothing to destroy, so moving into it must leave the log
  // empty.
  ShellMacViews moved(std::move(target));
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(moved.sidebar.get(), kept_sidebar);
}

}  // namespace
}  // namespace halvex
