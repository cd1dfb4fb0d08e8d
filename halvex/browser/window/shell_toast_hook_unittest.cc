/*
 * Drives a real ToastController, ShellToasts and ShellToastHook together, with a fake shell window
 * that leads from the browser to the hook. Shell toasts are seen through a push callback that
 * collects each state, and the platform's side through IsShowingToast. Since the hook releases the
 * controller by posted tasks, many tests run the loop before they check that the toast has closed.
 * The last test covers the text formatting alone.
 */
#include "halvex/browser/window/shell_toast_hook.h"

#include <memory>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/test/base/test_browser_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {
namespace {

// The values are arbitrary but have to match the table given to the resource bundle in SetUp.
constexpr int kLinkCopiedText = 9001;
constexpr int kCopiedCount = 9002;
constexpr int kUndoText = 9003;
constexpr int kEmptyText = 9004;

class ShellToastHookTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    ui::ResourceBundle::InitSharedInstance(nullptr);
    ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
        {{kLinkCopiedText, "Link copied to $1"},
         {kCopiedCount,
          "{0, plural, =1 {One link copied} other {# links "
          "copied}}"},
         {kUndoText, "Undo"},
         {kEmptyText, ""}});
    env_ = std::make_unique<TestBrowserEnvironment>(temp_.GetPath());
    browser_ = env_->CreateBrowser();
    adapter_ = FakeShellWindowFactory::AdapterOf(browser_);
    // Two of these kinds have a shell icon; kAddedToReadingList has none and stands for the
    // swallowed ones.
    for (ToastId id : {ToastId::kLinkCopied, ToastId::kAddedToReadingList,
                       ToastId::kCopiedToClipboard}) {
      auto spec = std::make_unique<ToastSpecification>(kLinkCopiedText);
      // This kind gets a plural body and an action button, so one toast covers both.
      if (id == ToastId::kCopiedToClipboard) {
        spec = std::make_unique<ToastSpecification>(kCopiedCount);
        spec->AddActionButton(
            kUndoText, base::BindRepeating([](int* n) { ++*n; }, &actions_));
      }
      registry_.RegisterToast(id, std::move(spec));
    }
    controller_ = std::make_unique<ToastController>(browser_, &registry_);
    hook_ = std::make_unique<ShellToastHook>(controller_.get(),
                                             toasts_->GetWeakPtr());
    // Without this the free functions find no hook for the browser and leave the toast to the
    // platform.
    adapter_->set_toast_hook(hook_.get());
  }

  void TearDown() override {
    // The order matters: the window forgets the hook before it is destroyed, and the hook goes
    // before the controller it points to. The resource bundle goes last because formatting reads
    // it.
    adapter_->set_toast_hook(nullptr);
    hook_.reset();
    controller_.reset();
    toasts_.reset();
    env_.reset();
    ui::ResourceBundle::CleanupSharedInstance();
  }

  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }

  base::ScopedTempDir temp_;
  FakeShellWindowFactory factory_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  Browser* browser_ = nullptr;
  FakeShellBrowserWindow* adapter_ = nullptr;
  std::vector<ShellToast> pushed_;
  int actions_ = 0;
  // The push callback copies each state into pushed_, the empty state after a hide included. The
  // active tab is given as 5, and the hold test is null, so a toast with an action gets a timer
  // instead of being held.
  std::unique_ptr<ShellToasts> toasts_ = std::make_unique<ShellToasts>(
      base::BindRepeating(
          [](std::vector<ShellToast>* out, const ShellToast& toast) {
            out->push_back(toast);
          },
          &pushed_),
      base::BindRepeating([] { return 5; }),
      ShellToasts::HoldTest());
  ToastRegistry registry_;
  std::unique_ptr<ToastController> controller_;
  std::unique_ptr<ShellToastHook> hook_;
};

TEST_F(ShellToastHookTest, LinkCopiedBecomesAShellToast) {
  ToastParams params(ToastId::kLinkCopied);
  params.body_string_replacement_params = {u"the clipboard"};
  ASSERT_TRUE(controller_->MaybeShowToast(std::move(params)));
  // The controller believes its toast is shown although it has no view for it.
  EXPECT_FALSE(controller_->IsShowingToastView());
  EXPECT_TRUE(controller_->IsShowingToast());
  ASSERT_EQ(pushed_.size(), 1u);
  EXPECT_EQ(pushed_[0].icon, 2);
  EXPECT_EQ(pushed_[0].text, (std::vector<ShellToastSegment>{
                                 {u"Link copied to the clipboard", false}}));
  EXPECT_EQ(hook_->serial(), pushed_[0].serial);

  // The shell toast times out: the platform hears its toast closed.
  env_->task_environment().FastForwardBy(base::Seconds(3));
  // The timeout only posts the release; running the loop delivers it to the controller.
  RunUntilIdle();
  EXPECT_FALSE(controller_->IsShowingToast());
  EXPECT_FALSE(hook_->showing());
}

TEST_F(ShellToastHookTest, OtherKindsAreSwallowedAndReleasedAtOnce) {
  ASSERT_TRUE(
      controller_->MaybeShowToast(ToastParams(ToastId::kAddedToReadingList)));
  EXPECT_TRUE(pushed_.empty());
  // The release is still waiting in the task queue, so the controller has not heard of it.
  EXPECT_TRUE(controller_->IsShowingToast());
  RunUntilIdle();
  EXPECT_FALSE(controller_->IsShowingToast());
}

TEST_F(ShellToastHookTest, PluralBodyAndActionButton) {
  ToastParams params(ToastId::kCopiedToClipboard);
  params.body_string_plural_count = 3;
  controller_->MaybeShowToast(std::move(params));
  ASSERT_EQ(pushed_.size(), 1u);
  // A count of 3 matches no exact case, so the "other" branch is used and # becomes 3.
  EXPECT_EQ(pushed_[0].text[0].text, u"3 links copied");
  EXPECT_EQ(pushed_[0].icon, 1);
  EXPECT_EQ(pushed_[0].action_text, u"Undo");
  // Running the action hides the toast first, which makes the hook post its release.
  EXPECT_TRUE(toasts_->RunAction());
  EXPECT_EQ(actions_, 1);
  RunUntilIdle();
  EXPECT_FALSE(controller_->IsShowingToast());
}

TEST_F(ShellToastHookTest, PlatformCloseReasons) {
  controller_->MaybeShowToast(ToastParams(ToastId::kLinkCopied));
  const int serial = hook_->serial();
  // The platform's own timeout leaves a shown shell toast alone.
  controller_->ClosePlatformToast(ToastCloseReason::kAutoDismissed);
  EXPECT_TRUE(toasts_->IsCurrent(serial));
  EXPECT_TRUE(controller_->IsShowingToast());
  // Any other reason closes it, and the platform is told.
  controller_->ClosePlatformToast(ToastCloseReason::kAbort);
  EXPECT_FALSE(toasts_->IsCurrent(serial));
  EXPECT_FALSE(controller_->IsShowingToast());
  // The hook shows nothing any more, so it does not claim a further close.
  EXPECT_FALSE(HandlePlatformToastClose(browser_, 1));
}

TEST_F(ShellToastHookTest, DestroyingTheHookHidesItsToast) {
  controller_->MaybeShowToast(ToastParams(ToastId::kLinkCopied));
  const int serial = hook_->serial();
  ASSERT_NE(serial, 0);
  // The window's pointer is cleared first because it does not own the hook.
  adapter_->set_toast_hook(nullptr);
  hook_.reset();
  EXPECT_FALSE(toasts_->IsCurrent(serial));
  RunUntilIdle();  // no late release touches the gone hook
}

TEST_F(ShellToastHookTest, EmptyTextOrGoneToastsRelease) {
  ToastParams params(ToastId::kLinkCopied);
  // An empty override is still an override, so the message of the toast kind is not used in its
  // place.
  params.body_text_override = u"";
  controller_->MaybeShowToast(std::move(params));
  EXPECT_TRUE(pushed_.empty());
  RunUntilIdle();
  EXPECT_FALSE(controller_->IsShowingToast());

  // The hook holds only a weak pointer, so the next Show finds no toasts and goes straight to the
  // release.
  toasts_.reset();
  controller_->MaybeShowToast(ToastParams(ToastId::kLinkCopied));
  RunUntilIdle();
  EXPECT_FALSE(controller_->IsShowingToast());
}

TEST(FormatToastStringTest, PlaceholdersAndBadMessages) {
  ui::ResourceBundle::InitSharedInstance(nullptr);
  ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
      {{1, "$1 and $2, not $3"}, {2, "{0, plural, broken"}});
  // $3 has no value and disappears, but the space before it stays.
  EXPECT_EQ(FormatToastString(1, {u"a", u"b"}, std::nullopt), u"a and b, not ");
  EXPECT_EQ(FormatToastString(2, {}, 2), u"");
  // No message has the number 3, which gives empty text, not an error.
  EXPECT_EQ(FormatToastString(3, {}, std::nullopt), u"");
  ui::ResourceBundle::CleanupSharedInstance();
  // The shared bundle is gone by now, so the function returns before it looks anything up.
  EXPECT_EQ(FormatToastString(1, {}, std::nullopt), u"");
}

}  // namespace
}  // namespace halvex
