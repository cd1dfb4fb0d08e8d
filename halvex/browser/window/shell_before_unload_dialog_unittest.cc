/*
 * Runs before-unload dialogs through AppModalDialogManager and checks both the card in the shell
 * window and the answer that reaches the page's callback. SetUp puts a recording platform factory
 * in place, so installing the shell factory wraps that one, and a dialog the shell does not take
 * shows up in platform_views_. Run starts a dialog, the window's bridge acts on its card, and
 * answers_ collects what the callback received. Tests let the task queue run before they read the
 * answers, because part of the work is posted.
 */
#include "halvex/browser/window/shell_before_unload_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "components/javascript_dialogs/app_modal_dialog_manager.h"
#include "content/public/browser/web_contents_delegate.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"
#include "mac/application.h"

namespace halvex {
namespace {

using javascript_dialogs::AppModalDialogController;
using javascript_dialogs::AppModalDialogManager;
using javascript_dialogs::AppModalDialogView;

// The platform's own view: records that it was asked.
class PlatformView : public AppModalDialogView {
 public:
  explicit PlatformView(std::unique_ptr<AppModalDialogController> controller)
      : controller_(std::move(controller)) {}
  void ShowAppModalDialog() override {}
  void ActivateAppModalDialog() override {}
  void CloseAppModalDialog() override {}
  void AcceptAppModalDialog() override {}
  void CancelAppModalDialog() override {}
  bool IsShowing() const override { return true; }

 private:
  // The view takes the controller over, as the factory's contract asks, and never calls it.
  std::unique_ptr<AppModalDialogController> controller_;
};

// Records the pages that RevealPage hands to the delegate, which happens when the page is not
// shown as a box page.
struct Delegate : content::WebContentsDelegate {
  void ActivateContents(content::WebContents* contents) override {
    activated.push_back(contents);
  }
  std::vector<content::WebContents*> activated;
};

class ShellBeforeUnloadDialogTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // The manager and the installed flag are shared by the whole process, so the flag is cleared
    // before the recording factory goes in. Otherwise an install made by an earlier test would
    // turn this test's install into a no-op.
    ResetShellBeforeUnloadDialogFactoryForTesting();
    mac::Application::Shared().ResetForTesting();
    AppModalDialogManager::GetInstance()->SetNativeDialogFactory(
        base::BindRepeating(
            [](std::vector<std::unique_ptr<PlatformView>>* views,
               std::unique_ptr<AppModalDialogController> controller)
                -> AppModalDialogView* {
              views->push_back(
                  std::make_unique<PlatformView>(std::move(controller)));
              // The manager gets a plain pointer. The view itself is on the heap, so the pointer
              // stays good when the vector grows.
              return views->back().get();
            },
            &platform_views_));
    page_ = AddPage("https://shop.example/cart", window_.get());
    page_->SetDelegate(&delegate_);
    window_->ShowPanes(page_);
  }
  void TearDown() override {
    PageDialogTestBase::TearDown();
    // The recording factory holds a pointer to platform_views_, so it has to leave the
    // process-wide manager before the fixture is destroyed.
    AppModalDialogManager::GetInstance()->SetNativeDialogFactory({});
    ResetShellBeforeUnloadDialogFactoryForTesting();
  }

  // Runs a dialog through the platform's manager; returns its view.
  AppModalDialogView* Run(content::WebContents* page,
                          bool before_unload = true,
                          bool reload = false,
                          bool suppress_checkbox = false) {
    AppModalDialogController::Params params;
    params.web_contents = page;
    params.title = u"Leave site?";
    params.message_text = u"Changes may be lost.";
    params.is_before_unload_dialog = before_unload;
    params.is_reload = reload;
    params.display_suppress_checkbox = suppress_checkbox;
    params.callback = base::BindOnce(
        [](std::vector<std::pair<bool, std::u16string>>* answers, bool ok,
           const std::u16string& input) { answers->emplace_back(ok, input); },
        &answers_);
    return AppModalDialogManager::GetInstance()->RunDialog(std::move(params));
  }
  // Null when page_ has no card. Cards of other pages are not looked at.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }

  std::vector<std::unique_ptr<PlatformView>> platform_views_;
  std::vector<std::pair<bool, std::u16string>> answers_;
  Delegate delegate_;
  content::WebContents* page_ = nullptr;
};

TEST_F(ShellBeforeUnloadDialogTest, InstallsOnceAndOnlyOverAFactory) {
  {
    base::test::ScopedFeatureList features;
    features.InitAndDisableFeature(kHalvexOneWindow);
    // With the feature off this changes nothing, and the dialog below reaches the platform view.
    InstallShellBeforeUnloadDialogFactory();
    Run(page_);
    EXPECT_EQ(platform_views_.size(), 1u);
  }
  AppModalDialogManager::AppModalViewFactory platform =
      AppModalDialogManager::GetInstance()->view_factory();
  // An install over an empty factory must leave it empty and must not count as the one install;
  // the calls after the factory is put back depend on that.
  AppModalDialogManager::GetInstance()->SetNativeDialogFactory({});
  InstallShellBeforeUnloadDialogFactory();
  EXPECT_FALSE(AppModalDialogManager::GetInstance()->view_factory());

  AppModalDialogManager::GetInstance()->SetNativeDialogFactory(platform);
  InstallShellBeforeUnloadDialogFactory();
  InstallShellBeforeUnloadDialogFactory();
  Run(page_);
  // This is still the view from the run with the feature off. The dialog just started became a
  // card instead.
  EXPECT_EQ(platform_views_.size(), 1u);
  ASSERT_NE(Card(), nullptr);
  // Answering once reaches the page once: the factory was wrapped once.
  bridge(window_.get())->PressAccept(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(answers_.size(), 1u);
}

TEST_F(ShellBeforeUnloadDialogTest, OtherDialogsGoToThePlatform) {
  InstallShellBeforeUnloadDialogFactory();
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  // The three runs each fail a different condition in MakeView: not a before-unload dialog, a page
  // outside the shell windows, and no page.
  Run(page_, /*before_unload=*/false);
  Run(plain);
  Run(nullptr);
  EXPECT_EQ(platform_views_.size(), 3u);
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(ShellBeforeUnloadDialogTest, TextsOfLeaveAndReload) {
  InstallShellBeforeUnloadDialogFactory();
  struct Case {
    bool reload;
    bool checkbox;
    std::u16string accept;
    std::u16string cancel;
  } cases[] = {
      {false, false, u"Leave", u"Stay"},
      {true, true, u"Reload", u"Cancel"},
  };
  for (const Case& test : cases) {
    AppModalDialogView* view = Run(page_, true, test.reload, test.checkbox);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->layout, 0);
    EXPECT_EQ(Card()->origin, u"shop.example");
    EXPECT_EQ(Card()->title, u"Leave site?");
    EXPECT_EQ(Card()->body, u"Changes may be lost.");
    EXPECT_EQ(Card()->accept, test.accept);
    EXPECT_EQ(Card()->cancel, test.cancel);
    EXPECT_EQ(Card()->checkbox.empty(), !test.checkbox);
    EXPECT_TRUE(view->IsShowing());
    // Closed without an answer, so that the next case starts with no card on the page.
    view->CloseAppModalDialog();
    RunUntilIdle();
  }
}

TEST_F(ShellBeforeUnloadDialogTest, AnswersReachTheController) {
  InstallShellBeforeUnloadDialogFactory();
  struct Case {
    ShellPageDialogAction action;
    bool check;
    bool success;
    // OnAnswer calls off a quit once for a refusal and not for an acceptance; the escape key
    // counts as a refusal.
    int cancelled_quits;
  } cases[] = {
      {ShellPageDialogAction::kAcceptButton, false, true, 0},
      {ShellPageDialogAction::kCancelButton, true, false, 1},
      {ShellPageDialogAction::kEscape, false, false, 1},
  };
  for (const Case& test : cases) {
    // The count of cancelled quits adds up over dialogs, so it starts at zero for each case.
    mac::Application::Shared().ResetForTesting();
    answers_.clear();
    Run(page_, true, false, /*suppress_checkbox=*/true);
    bridge(window_.get())->SetChecked(TabId(page_), test.check);
    ASSERT_TRUE(bridge(window_.get())->Act(TabId(page_), test.action));
    RunUntilIdle();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].first, test.success);
    EXPECT_EQ(mac::Application::Shared().cancel_terminate_count(),
              test.cancelled_quits);
    // The tab-modal state that the dialog's constructor opened has ended with the dialog.
    EXPECT_EQ(window_->modal_ui_count(page_), 0);
  }
}

TEST_F(ShellBeforeUnloadDialogTest, LeavingTheScreenCancels) {
  InstallShellBeforeUnloadDialogFactory();
  content::WebContents* other = AddPage("https://o.example/", window_.get());
  Run(page_);
  // Showing the other page hides page_. The card was posted with cancel_when_hidden, so this alone
  // produces the refusal.
  window_->ShowPanes(other);
  RunUntilIdle();
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(answers_[0].first);
  EXPECT_EQ(mac::Application::Shared().cancel_terminate_count(), 1);
}

TEST_F(ShellBeforeUnloadDialogTest, LateAnswersAfterCloseChangeNothing) {
  InstallShellBeforeUnloadDialogFactory();
  AppModalDialogView* view = Run(page_);
  ShellPageDialogHost* host = window_->GetPageDialogHost();
  const int tab = TabId(page_);
  view->CloseAppModalDialog();
  // The first close only schedules the deletion, so this call still has an object and returns at
  // closing_.
  view->CloseAppModalDialog();
  ShellPageDialogAnswer accept;
  accept.accept = true;
  // The answer goes straight to the host, for a tab whose card the close has already withdrawn.
  host->OnPageDialogAnswer(tab, accept);
  RunUntilIdle();
  // The page heard the close (a cancel) once and nothing else.
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(answers_[0].first);
  // A close is no refusal by the user, so the quit goes on.
  EXPECT_EQ(mac::Application::Shared().cancel_terminate_count(), 0);
}

TEST_F(ShellBeforeUnloadDialogTest, PageDestroyedWithdrawsTheCard) {
  InstallShellBeforeUnloadDialogFactory();
  Run(page_);
  // Taken while the page still exists, for the lookup after it is gone.
  const int tab = TabId(page_);
  DestroyPage(page_);
  // Checked before the queue runs, because WebContentsDestroyed withdraws the card at once and
  // leaves only the deletion for later.
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  RunUntilIdle();
  EXPECT_EQ(answers_.size(), 1u);
}

TEST_F(ShellBeforeUnloadDialogTest, BringsTheBoxPageOrTheTabForward) {
  InstallShellBeforeUnloadDialogFactory();
  content::WebContents* box = AddPage("https://box.example/", window_.get());
  box->SetDelegate(&delegate_);
  window_->AddBoxPage(box);
  // MakeView has already revealed the page during Run, and the activation does it a second time.
  // Neither reaches the delegate, because the window shows the box page itself.
  Run(box)->ActivateAppModalDialog();
  EXPECT_EQ(window_->shown_box_page(), box);
  EXPECT_TRUE(delegate_.activated.empty());
  Run(page_);
  // One entry, from the reveal in MakeView; nothing else here activates the tab.
  EXPECT_EQ(delegate_.activated, std::vector<content::WebContents*>{page_});
}

}  // namespace
}  // namespace halvex
