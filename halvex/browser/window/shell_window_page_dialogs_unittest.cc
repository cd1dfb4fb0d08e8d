/*
 * Drives real shell windows against recording fakes, to check how page dialogs and save prompts
 * follow the pages in the panes. MakeWindow() builds a window on a new browser, AddPage() gives it
 * tabs, and ShowPanes() puts pages in the panes and runs the refresh that places cards and
 * prompts. A test then posts a dialog, presses a button on the fake bridge, and reads answers_ or
 * the recorded calls. Results can arrive through posted tasks, so RunUntilIdle() comes before such
 * checks. Some fixture members point at others, which makes their order of creation and teardown
 * matter.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/javascript_dialogs/app_modal_dialog_manager.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_before_unload_dialog.h"
#include "halvex/browser/window/shell_javascript_dialog.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"
#include "mac/application.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using javascript_dialogs::AppModalDialogController;
using javascript_dialogs::AppModalDialogManager;
using javascript_dialogs::AppModalDialogView;

// Page dialogs shown by real shell windows built on the recording bridges.
class ShellWindowPageDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    env_->task_environment().RunUntilIdle();
  }

  // Goes from the users to the used: save prompt handlers were given a window, and windows stand
  // on browsers made by env_. The idle run in between lets tasks left by the closing windows
  // finish while the environment still exists.
  void TearDown() override {
    bubbles_.clear();
    windows_.clear();
    env_->task_environment().RunUntilIdle();
    neighbours_.reset();
    env_.reset();
    adapters_.reset();
    ResetShellWindowLayoutForTesting();
  }

  // A shown, active window showing one new browser.
  ShellWindow* MakeWindow() {
    ShellBrowserWindow* adapter =
        FakeShellWindowFactory::AdapterOf(env_->CreateBrowser());
    windows_.push_back(
        std::make_unique<ShellWindow>(adapter->browser(), "", 0));
    ShellWindow* window = windows_.back().get();
    // Sets the window's own list of adapters. BrowserOf() takes the front of that list, and the
    // registry searches it to find the window that shows a page.
    window->SetBrowserWindowsForTesting({adapter});
    window->widget()->Show();
    return window;
  }

  // Dropping the owning pointer runs the window's destructor, so the argument dangles afterwards
  // and a test may only check what outlives the window.
  void DestroyWindow(ShellWindow* window) {
    std::erase_if(windows_, [window](const std::unique_ptr<ShellWindow>& w) {
      return w.get() == window;
    });
  }

  Browser* BrowserOf(ShellWindow* window) {
    return window->browser_windows().front()->browser();
  }

  // A page in a new tab of the window's browser, with its view on screen.
  content::WebContents* AddPage(ShellWindow* window, const std::string& url) {
    content::WebContents* page = env_->AddTab(BrowserOf(window), GURL(url));
    static_cast<content::WebContentsImpl*>(page)->SetContainerBounds(
        gfx::Rect(100, 80, 800, 600));
    return page;
  }

  // The pane refresh: `left` (and `right`, split) in the panes.
  void ShowPanes(ShellWindow* window,
                 content::WebContents* left,
                 content::WebContents* right = nullptr) {
    // Views and split flag must be set first, since the refresh works from them. A null right page
    // empties the right view and ends the split.
    window->left_page_view()->SetWebContents(left);
    window->right_page_view()->SetWebContents(right);
    window->page_area()->set_split(right != nullptr);
    window->UpdatePanes();
  }

  // Gives null when the page can't show a dialog. The caller must keep the entry: destroying it
  // withdraws the dialog without an answer. A given answer is recorded as title and button, such
  // as "first:ok" or "moving:no".
  std::unique_ptr<ShellPageDialogEntry> Post(content::WebContents* page,
                                             const std::u16string& title) {
    ShellPageDialog dialog;
    dialog.title = title;
    dialog.accept = u"OK";
    dialog.cancel = u"Cancel";
    return PostPageDialog(
        page, dialog,
        base::BindOnce(
            [](std::vector<std::u16string>* answers, std::u16string title,
               const ShellPageDialogAnswer& answer) {
              answers->push_back(title + (answer.accept ? u":ok" : u":no"));
            },
            &answers_, title));
  }

  // The host is the bridge's delegate and so the key to find it by; the window must still be
  // alive.
  FakeShellPageDialogsBridge* BridgeOf(ShellWindow* window) {
    return page_dialog_bridges_.ForDelegate(window->GetPageDialogHost());
  }

  // The page must sit in a tab, as the result of the lookup is used directly.
  static int TabIdOf(content::WebContents* page) {
    return tabs::TabInterface::MaybeGetFromContents(page)
        ->GetHandle()
        .raw_value();
  }

  // An empty string means no card is up for the page, which the tests use to check that a dialog
  // is waiting.
  std::u16string CardTitle(ShellWindow* window, content::WebContents* page) {
    const FakeShellPageDialogsBridge::Card* card =
        BridgeOf(window)->card(TabIdOf(page));
    return card ? card->dialog.title : u"";
  }

  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }

  base::ScopedTempDir temp_;
  // The fake views and neighbours take the address of this log, so it is declared ahead of them.
  ShellCallLog log_;
  ShellCallLog stub_log_;
  // Holds the address of stub_log_ and so must follow it. That log stays apart from log_, whose
  // entries tests compare exactly.
  ScopedShellCallLog stub_log_installed_{&stub_log_};
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  ScopedFakeShellPageDialogsBridges page_dialog_bridges_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  // Made with the fixture, before SetUp() creates the environment, since MakeWindow() needs an
  // adapter for each new browser. TearDown() lets it go after env_.
  std::unique_ptr<FakeShellWindowFactory> adapters_ =
      std::make_unique<FakeShellWindowFactory>();
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
  std::vector<std::unique_ptr<ShellAutofillBubbles>> bubbles_;
  std::vector<std::u16string> answers_;
};

TEST_F(ShellWindowPageDialogsTest, HostLivesAndDiesWithTheWindow) {
  ShellWindow* window = MakeWindow();
  ASSERT_TRUE(window->GetPageDialogHost());
  ASSERT_TRUE(BridgeOf(window));
  EXPECT_EQ(BridgeOf(window)->parent(), window->widget()->GetNativeWindow());
  EXPECT_EQ(window->GetNativeWindow(), window->widget()->GetNativeWindow());

  content::WebContents* page = AddPage(window, "https://a.example/");
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(page);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->window, window);
  EXPECT_EQ(tab->tab_id, TabIdOf(page));
  EXPECT_TRUE(CanShowPageDialog(page));

  // A browser that no shell window shows: its pages keep the platform's
  // dialogs.
  Browser* outside = env_->CreateBrowser();
  content::WebContents* outside_page =
      env_->AddTab(outside, GURL("https://b.example/"));
  // A tab without a shell window is still found: the optional is filled and only the window in it
  // is null, which is what rules the dialog out.
  ASSERT_TRUE(FindPageDialogTab(outside_page));
  EXPECT_EQ(FindPageDialogTab(outside_page)->window, nullptr);
  EXPECT_FALSE(CanShowPageDialog(outside_page));
  EXPECT_FALSE(Post(outside_page, u"outside"));

  // A shown dialog is forgotten unanswered when the window goes.
  ShowPanes(window, page);
  std::unique_ptr<ShellPageDialogEntry> entry = Post(page, u"first");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->host(), window->GetPageDialogHost());
  // While the card is up the page ignores input. The window's end must lift that, or the page
  // would stay dead to the user.
  EXPECT_TRUE(page->ShouldIgnoreInputEvents());
  DestroyWindow(window);
  EXPECT_EQ(entry->host(), nullptr);
  EXPECT_FALSE(page->ShouldIgnoreInputEvents());
  // The page and its browser still exist, but the registry no longer finds a window that lists the
  // adapter.
  EXPECT_FALSE(CanShowPageDialog(page));
  entry.reset();
  // Runs leftover tasks first, so that an answer sent late would be caught too.
  RunUntilIdle();
  EXPECT_TRUE(answers_.empty());
}

TEST_F(ShellWindowPageDialogsTest, PaneAndBoxRefreshesPlaceTheDialogs) {
  ShellWindow* window = MakeWindow();
  content::WebContents* left = AddPage(window, "https://a.example/");
  content::WebContents* right = AddPage(window, "https://b.example/");
  ShowPanes(window, right);
  EXPECT_EQ(window->GetVisiblePageContents(),
            (std::vector<content::WebContents*>{right}));

  // Queued for a background tab: shown once a pane shows the page.
  std::unique_ptr<ShellPageDialogEntry> first = Post(left, u"first");
  std::unique_ptr<ShellPageDialogEntry> second = Post(left, u"second");
  std::unique_ptr<ShellPageDialogEntry> other = Post(right, u"other");
  EXPECT_EQ(CardTitle(window, left), u"");
  EXPECT_EQ(CardTitle(window, right), u"other");
  ShowPanes(window, left, right);
  EXPECT_EQ(window->GetVisiblePageContents(),
            (std::vector<content::WebContents*>{left, right}));
  EXPECT_EQ(CardTitle(window, left), u"first");
  EXPECT_EQ(CardTitle(window, right), u"other");

  // Without the split the right pane's page is not visible, even while its
  // view still holds it.
  window->page_area()->set_split(false);
  window->UpdatePanes();
  EXPECT_EQ(CardTitle(window, right), u"");
  EXPECT_EQ(CardTitle(window, left), u"first");

  // The Temporary Box refresh places them too.
  window->page_area()->set_split(true);
  window->UpdateTemporaryBox();
  EXPECT_EQ(CardTitle(window, right), u"other");

  // Answering shows the page's next dialog after the card closed.
  ASSERT_TRUE(BridgeOf(window)->PressAccept(TabIdOf(left)));
  RunUntilIdle();
  EXPECT_EQ(answers_, (std::vector<std::u16string>{u"first:ok"}));
  EXPECT_EQ(CardTitle(window, left), u"second");
}

// The last page added is the active tab, so the one behind it fills the left pane and is visible,
// yet its dialog may not take the keys. The sidebar and the command bar are then switched on and
// off one at a time; the final check shows that nothing else caused the refusals.
TEST_F(ShellWindowPageDialogsTest, WhoMayTakeTheKeys) {
  ShellWindow* window = MakeWindow();
  content::WebContents* behind = AddPage(window, "https://a.example/");
  content::WebContents* active = AddPage(window, "https://b.example/");
  ShowPanes(window, behind, active);
  EXPECT_FALSE(window->MayPageDialogTakeKeys(nullptr));
  EXPECT_FALSE(window->MayPageDialogTakeKeys(behind));
  EXPECT_TRUE(window->MayPageDialogTakeKeys(active));
  bridges_.sidebar->set_has_keys(true);
  EXPECT_FALSE(window->MayPageDialogTakeKeys(active));
  bridges_.sidebar->set_has_keys(false);
  bridges_.command_bar->set_shown(true);
  EXPECT_FALSE(window->MayPageDialogTakeKeys(active));
  bridges_.command_bar->set_shown(false);
  EXPECT_TRUE(window->MayPageDialogTakeKeys(active));
}

TEST_F(ShellWindowPageDialogsTest, ActivationHandsTheKeysToWaitingCards) {
  ShellWindow* window = MakeWindow();
  content::WebContents* page = AddPage(window, "https://a.example/");
  ShowPanes(window, page);

  // Shown while the window is active: the card takes the keys at once.
  std::unique_ptr<ShellPageDialogEntry> at_once = Post(page, u"now");
  EXPECT_TRUE(window->IsWidgetActive());
  EXPECT_FALSE(at_once->keyboard_pending());
  EXPECT_TRUE(BridgeOf(window)->card(TabIdOf(page))->has_keyboard);
  // Ends the first dialog, so the next one for this page is shown and not queued behind it.
  at_once.reset();

  // Shown in the background: it waits for the window's activation.
  window->widget()->Deactivate();
  EXPECT_FALSE(window->IsWidgetActive());
  std::unique_ptr<ShellPageDialogEntry> later = Post(page, u"later");
  EXPECT_TRUE(later->keyboard_pending());
  EXPECT_FALSE(BridgeOf(window)->card(TabIdOf(page))->has_keyboard);
  // Clears the calls made while showing the card, so the exact comparison below sees just those
  // caused by the activation.
  BridgeOf(window)->clear_calls();
  window->widget()->Activate();
  EXPECT_FALSE(later->keyboard_pending());
  EXPECT_TRUE(BridgeOf(window)->card(TabIdOf(page))->has_keyboard);
  EXPECT_EQ(BridgeOf(window)->calls(),
            (std::vector<std::string>{"TakeKeyboard " +
                                      std::to_string(TabIdOf(page))}));
}

TEST_F(ShellWindowPageDialogsTest, TabDraggedBetweenWindowsTakesItsCard) {
  ShellWindow* from = MakeWindow();
  ShellWindow* to = MakeWindow();
  content::WebContents* page = AddPage(from, "https://a.example/");
  // A second tab stays behind, so the drag doesn't empty the old browser's strip.
  env_->AddTab(from->browser_windows().front()->browser(),
               GURL("https://stays.example/"));
  ShowPanes(from, page);
  std::unique_ptr<ShellPageDialogEntry> entry = Post(page, u"moving");
  // Kept because the old window's card is looked up by this id after the tab has moved.
  const int old_tab = TabIdOf(page);
  ASSERT_EQ(CardTitle(from, page), u"moving");
  const base::TimeTicks first_shown = entry->shown_at();
  // Moves the mock clock on, so a new showing has a later time; without it the EXPECT_GT on
  // shown_at() could compare equal times.
  env_->task_environment().FastForwardBy(base::Seconds(1));

  // The drag: the tab leaves one strip for the other, then both windows
  // refresh their panes (the new window first, as a drop does).
  TabStripModel* from_strip = BrowserOf(from)->tab_strip_model();
  // Detaching hands over ownership without destroying the page, so the raw page pointer remains
  // valid through the move.
  std::unique_ptr<content::WebContents> dragged =
      from_strip->DetachWebContentsAtForInsertion(
          from_strip->GetIndexOfWebContents(page));
  BrowserOf(to)->tab_strip_model()->InsertWebContentsAt(
      0, std::move(dragged), TabStripModel::ADD_ACTIVE);
  // The registry asks the tab for its browser on each call, so it names the new window before any
  // pane is refreshed.
  EXPECT_EQ(FindPageDialogTab(page)->window, to);
  ShowPanes(to, page);
  EXPECT_EQ(BridgeOf(from)->card(old_tab), nullptr);
  EXPECT_EQ(CardTitle(to, page), u"moving");
  EXPECT_EQ(entry->host(), to->GetPageDialogHost());
  EXPECT_GT(entry->shown_at(), first_shown);
  // The old window's late refresh must not take down the card that now belongs to the other
  // window.
  ShowPanes(from, nullptr);
  EXPECT_EQ(CardTitle(to, page), u"moving");

  // The answer comes through the new window.
  ASSERT_TRUE(BridgeOf(to)->PressCancel(TabIdOf(page)));
  RunUntilIdle();
  EXPECT_EQ(answers_, (std::vector<std::u16string>{u"moving:no"}));
}

TEST_F(ShellWindowPageDialogsTest, TheWindowInstallsTheBeforeUnloadFactory) {
  // Clears an installation left by an earlier window, so that it is MakeWindow() below that has to
  // install the factory.
  ResetShellBeforeUnloadDialogFactoryForTesting();
  mac::Application::Shared().ResetForTesting();
  int platform_views = 0;
  // The factory set here only counts its calls. A count of 0 after RunDialog() shows that the
  // request went to the shell instead.
  AppModalDialogManager::GetInstance()->SetNativeDialogFactory(
      base::BindRepeating(
          [](int* count,
             std::unique_ptr<AppModalDialogController>) -> AppModalDialogView* {
            ++*count;
            return nullptr;
          },
          &platform_views));
  ShellWindow* window = MakeWindow();
  content::WebContents* page = AddPage(window, "https://shop.example/");
  ShowPanes(window, page);

  AppModalDialogController::Params params;
  params.web_contents = page;
  params.title = u"Leave site?";
  params.message_text = u"Changes may be lost.";
  params.is_before_unload_dialog = true;
  std::vector<bool> results;
  params.callback =
      base::BindOnce([](std::vector<bool>* results, bool ok,
                        const std::u16string&) { results->push_back(ok); },
                     &results);
  AppModalDialogManager::GetInstance()->RunDialog(std::move(params));
  EXPECT_EQ(platform_views, 0);
  EXPECT_EQ(CardTitle(window, page), u"Leave site?");
  EXPECT_TRUE(window->IsShowingTabModalUI(page));
  ASSERT_TRUE(BridgeOf(window)->PressCancel(TabIdOf(page)));
  RunUntilIdle();
  EXPECT_EQ(results, (std::vector<bool>{false}));
  // The answer released the tab's modal claim: the count went from 1 to 0 and its entry was
  // erased.
  EXPECT_FALSE(window->IsShowingTabModalUI(page));

  // Leaves no factory set that could still point at the local counter once the test returns.
  AppModalDialogManager::GetInstance()->SetNativeDialogFactory({});
  ResetShellBeforeUnloadDialogFactoryForTesting();
}

TEST_F(ShellWindowPageDialogsTest, JavaScriptForemostFollowsTheLastBrowser) {
  ShellWindow* window = MakeWindow();
  content::WebContents* shown = AddPage(window, "https://a.example/");
  content::WebContents* hidden = AddPage(window, "https://b.example/");
  ShowPanes(window, shown);
  BrowserList::SetLastActive(BrowserOf(window));
  EXPECT_EQ(IsWebContentsForemostInShell(shown), std::optional<bool>(true));
  EXPECT_EQ(IsWebContentsForemostInShell(hidden), std::optional<bool>(false));

  // The most recent browser is in no shell window: nothing is foremost.
  Browser* outside = env_->CreateBrowser();
  // The registry now gives a filled optional holding null: there is a last browser, but no shell
  // window for it. That yields false, not the empty answer.
  BrowserList::SetLastActive(outside);
  EXPECT_EQ(IsWebContentsForemostInShell(shown), std::optional<bool>(false));
}

TEST_F(ShellWindowPageDialogsTest, SavePromptsGoThroughTheToolbarBridge) {
  ShellWindow* window = MakeWindow();
  content::WebContents* page = AddPage(window, "https://a.example/");
  content::WebContents* background = AddPage(window, "https://b.example/");
  ShowPanes(window, page);
  EXPECT_TRUE(window->HasToolbarBridge());
  EXPECT_TRUE(window->GetBubbleAnchor(page));
  EXPECT_FALSE(window->GetBubbleAnchor(background));
  EXPECT_FALSE(window->GetBubbleAnchor(nullptr));

  bubbles_.push_back(
      std::make_unique<ShellAutofillBubbles>(BrowserOf(window), window));
  ShellAutofillBubbles* bubbles = bubbles_.back().get();
  std::vector<int> responses;
  auto respond = [&responses](int answer, int) { responses.push_back(answer); };
  ShellSavePrompt prompt;
  prompt.title = u"Save address?";
  log_.Clear();
  bubbles->ShowPrompt(page, prompt, base::BindOnce(respond));
  const std::string tab = std::to_string(TabIdOf(page));
  EXPECT_EQ(log_.entries(),
            (std::vector<std::string>{
                "toolbar.CloseExtensionsMenu", "toolbar.CloseSiteInfo",
                "toolbar.ShowSavePrompt(" + tab + ", 0)"}));
  EXPECT_EQ(window->GetShownSavePromptTab(), std::optional<int>(TabIdOf(page)));

  // A background page's prompt waits for its pane; the pane refresh moves
  // the panel to it.
  log_.Clear();
  bubbles->ShowPrompt(background, prompt, base::BindOnce(respond));
  // Nothing reaches the toolbar, as a page outside the panes has no anchor.
  EXPECT_EQ(log_.entries(), std::vector<std::string>());
  ShowPanes(window, background);
  const std::string background_tab = std::to_string(TabIdOf(background));
  // (The pane refresh also refreshes the find bar over the page.)
  EXPECT_EQ(log_.Matching("toolbar."),
            (std::vector<std::string>{
                "toolbar.CloseSavePrompt(" + tab + ")",
                "toolbar.CloseExtensionsMenu", "toolbar.CloseSiteInfo",
                "toolbar.ShowSavePrompt(" + background_tab + ", 0)"}));

  // The panel's answer reaches the handler of the tab's browser; another
  // tab's answer is not taken for it.
  window->OnSavePromptAnswered(TabIdOf(page), 0, -1);
  RunUntilIdle();
  EXPECT_TRUE(responses.empty());
  // This one goes through the shown panel, so it counts for the background tab, and its answer 1
  // lands in responses.
  ASSERT_TRUE(bridges_.toolbar->AnswerSavePrompt(1, -1));
  RunUntilIdle();
  EXPECT_EQ(responses, (std::vector<int>{1}));

  // Closing another tab's prompt leaves the shown one alone.
  log_.Clear();
  // The first page's prompt was closed by the pane switch but not answered, so returning to the
  // page brings it back.
  ShowPanes(window, page);
  ASSERT_EQ(window->GetShownSavePromptTab(), std::optional<int>(TabIdOf(page)));
  window->CloseSavePrompt(TabIdOf(background));
  EXPECT_EQ(window->GetShownSavePromptTab(), std::optional<int>(TabIdOf(page)));
  bubbles->ClosePrompt(page);
  EXPECT_EQ(window->GetShownSavePromptTab(), std::nullopt);
}

}  // namespace
}  // namespace halvex
