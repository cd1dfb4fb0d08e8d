// The welcome card over real shell windows: shown again in every main
// window, the page's requests through its handler, and the import card it
// opens over the same window.
#include <memory>
#include <string>
#include <vector>

#include "base/test/bind.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/webui/welcome/welcome.mojom.h"
#include "halvex/browser/ui/webui/welcome/welcome_page_handler.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

// Runs the welcome over real windows, with a test pref service as local state and with the
// neighbours set to the real welcome. The handlers that Bind makes are kept in handlers_, so a
// page's calls are answered until the teardown.
class ShellWelcomeWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // The base sets up first and tears down last, so what this fixture adds lives within the
    // base's lifetime.
    ShellWindowTestBase::SetUp();
    RegisterShellWelcomePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    ShellWelcomeCard::ResetFirstShowForTesting();
    neighbours_->set_real_welcome(true);
  }
  void TearDown() override {
    // The handlers were made for the contents of the cards' pages, so they go before the windows
    // that hold the cards. The idle run lets tasks posted by the closing finish while local state
    // is still installed, and only then is the pointer withdrawn.
    handlers_.clear();
    CloseAllWindows();
    RunUntilIdle();
    process_->SetLocalState(nullptr);
    ShellWindowTestBase::TearDown();
  }

  static ShellWelcomeCard* WelcomeCardOf(ShellWindow* window) {
    // Null when the window shows no welcome. The cast relies on the card being the contents view
    // of the welcome widget.
    return window->welcome_widget()
               ? static_cast<ShellWelcomeCard*>(
                     window->welcome_widget()->GetContentsView())
               : nullptr;
  }
  // A page handler of the card's page, as the page binds it.
  mojo::Remote<welcome::mojom::PageHandler> Bind(ShellWelcomeCard* card) {
    // The handler gets the receiving end of a new pipe and the test keeps the calling end. Calls
    // arrive as tasks, so a test has to run the loop before it checks their effect.
    mojo::Remote<welcome::mojom::PageHandler> remote;
    handlers_.push_back(std::make_unique<WelcomePageHandler>(
        card->web_view()->GetWebContents(),
        remote.BindNewPipeAndPassReceiver()));
    return remote;
  }
  bool FirstShow(mojo::Remote<welcome::mojom::PageHandler>& remote) {
    // Starts as true, so a false result proves that a reply came. The lambda refers to this local,
    // which works because the loop runs before the method returns.
    bool first = true;
    remote->GetState(base::BindLambdaForTesting(
        [&](welcome::mojom::StatePtr state) { first = state->first_show; }));
    RunUntilIdle();
    return first;
  }
  int state() { return local_state_.GetInteger(prefs::kWelcomeState); }

  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  std::vector<std::unique_ptr<WelcomePageHandler>> handlers_;
};

TEST_F(ShellWelcomeWindowTest, ShowWelcomeAgainShowsACardInEveryMainWindow) {
  ShellWindow* first = CreateAdapter(nullptr, std::string())->GetShellWindow();
  ShellWindow* second = CreateAdapter(nullptr, std::string())->GetShellWindow();
  RunUntilIdle();
  // A card shown and finished earlier in the run.
  first->ShowWelcome();
  ASSERT_TRUE(WelcomeCardOf(first));
  mojo::Remote<welcome::mojom::PageHandler> earlier =
      Bind(WelcomeCardOf(first));
  // This uses up the run's one first show, so the cards made further down must report false.
  EXPECT_TRUE(FirstShow(earlier));
  earlier->Finish();
  RunUntilIdle();
  EXPECT_FALSE(first->welcome_shown());
  EXPECT_EQ(state(), 2);

  ShowWelcomeAgain();
  EXPECT_EQ(state(), 1);
  // The window whose card was finished before and the one that never had a card are treated alike.
  for (ShellWindow* window : {first, second}) {
    ASSERT_TRUE(window->welcome_shown());
    EXPECT_EQ(window->welcome_widget()->GetName(), "HalvexWelcome");
    EXPECT_EQ(window->welcome_widget()->parent(), window->widget());
    mojo::Remote<welcome::mojom::PageHandler> page =
        Bind(WelcomeCardOf(window));
    EXPECT_FALSE(FirstShow(page));
  }
  // Asked again while shown, a window keeps its one card.
  ShellWelcomeCard* shown = WelcomeCardOf(second);
  ShowWelcomeAgain();
  EXPECT_EQ(WelcomeCardOf(second), shown);
}

TEST_F(ShellWelcomeWindowTest, OpenImportShowsTheImportCardOverTheSameWindow) {
  ShellWindow* window = CreateAdapter(nullptr, std::string())->GetShellWindow();
  ShellWindow* other = CreateAdapter(nullptr, std::string())->GetShellWindow();
  RunUntilIdle();
  window->ShowWelcome();
  mojo::Remote<welcome::mojom::PageHandler> page = Bind(WelcomeCardOf(window));
  page->OpenImport();
  RunUntilIdle();
  ASSERT_TRUE(window->import_shown());
  // The request reaches only the window whose page sent it, and the welcome stays open there.
  EXPECT_FALSE(other->import_shown());
  EXPECT_TRUE(window->welcome_shown());
  auto* import_card =
      static_cast<ShellImportCard*>(window->import_widget()->GetContentsView());
  // The import page finds its own card through its contents, as the welcome page does.
  EXPECT_EQ(ShellImportCard::FromWebContents(
                import_card->web_view()->GetWebContents()),
            import_card);
  EXPECT_EQ(import_card->window(), window);
  // The import page asks to close: only its card goes.
  import_card->Close();
  RunUntilIdle();
  EXPECT_FALSE(window->import_shown());
  EXPECT_TRUE(window->welcome_shown());
}

TEST_F(ShellWelcomeWindowTest, ThePageEndsTheWelcomeWithOrWithoutTheBar) {
  ShellWindow* window = CreateAdapter(nullptr, std::string())->GetShellWindow();
  RunUntilIdle();
  window->ShowWelcome();
  // Set to due by hand, so the 2 checked below comes from the page ending the welcome.
  local_state_.SetInteger(prefs::kWelcomeState, 1);
  mojo::Remote<welcome::mojom::PageHandler> page = Bind(WelcomeCardOf(window));
  // Sent twice before the window closes the card: one close, one bar.
  page->FinishAndOpenCommandBar();
  page->FinishAndOpenCommandBar();
  RunUntilIdle();
  EXPECT_EQ(state(), 2);
  EXPECT_FALSE(window->welcome_shown());
  EXPECT_EQ(log_.Matching("command_bar.Show("),
            std::vector<std::string>{"command_bar.Show(0, )"});

  window->ShowWelcome();
  local_state_.SetInteger(prefs::kWelcomeState, 1);
  // The second card has a page of its own, so it needs a handler of its own too.
  mojo::Remote<welcome::mojom::PageHandler> again = Bind(WelcomeCardOf(window));
  again->Finish();
  RunUntilIdle();
  EXPECT_EQ(state(), 2);
  EXPECT_FALSE(window->welcome_shown());
  // Still the one call from the first half: Finish closes the card without opening the bar.
  EXPECT_EQ(log_.Matching("command_bar.Show(").size(), 1u);
}

}  // namespace
}  // namespace halvex
