/*
 * Checks how a shell window asks before closing, closes, and moves tabs between its browsers or
 * into another window. Tests build windows through CreateAdapter: a null window makes a new one, a
 * given window takes in a further browser. Closing and merging are driven on ShellWindow directly,
 * with the test answering for the fake overlay panel, whose calls land in log_. Merges and
 * openings in another profile finish in posted tasks, so checks on them come after RunUntilIdle.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Page(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

// Gives one string per tab in strip order: "P" for the placeholder, else the first letter of the
// visible host, so Page("stale") shows as "s". GURL lowercases hosts, so no page can be mistaken
// for the capital "P".
std::vector<std::string> Hosts(ShellBrowserWindow* adapter) {
  std::vector<std::string> hosts;
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* contents = tabs->GetWebContentsAt(i);
    hosts.push_back(IsShellEmptyTab(contents)
                        ? "P"
                        : contents->GetVisibleURL().host().substr(0, 1));
  }
  return hosts;
}

using Hostnames = std::vector<std::string>;

// Two spaces belong to the Default profile and one to Profile 1, so a test can choose between a
// move within a profile and one across profiles.
class ShellWindowMergeTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    other_ = library().CreateSpace(u"Other", "Profile 1", "", "");
  }

  // CloseQuestionTexts leaves zh-CN set on the process, so the locale is put back for later tests.
  // The profile manager is dropped last, which keeps its profiles alive through the base class's
  // teardown.
  void TearDown() override {
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
  }

  // The directory name has to match the profile given to other_ in SetUp, or browsers made with
  // this profile would not fit that space.
  Profile* OtherProfile() {
    return process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Profile 1"));
  }

  FakePageOverlayBridge* overlay() { return bridges_.page_overlay; }

  ScopedTestingBrowserProcess process_;
  std::string work_;
  std::string home_;
  std::string other_;
};

// Pins the exact wording: English changes between "tab ... is" and "tabs ... are" with the count,
// Chinese uses one form for 1 and 3, and an empty last string stands for no merge button.
TEST_F(ShellWindowMergeTest, CloseQuestionTexts) {
  struct Case {
    const char* locale;
    int count;
    bool merge;
    ShellConfirmRequest request;
  } cases[] = {
      {"en-US",
       1,
       false,
       {u"Close This Window?",
        u"1 open tab in this window is not in Favorites. Once the window is "
        u"closed they cannot be reopened (their addresses stay in the "
        u"history).",
        u"Close Window", u"Cancel", u""}},
      {"en-US",
       12,
       true,
       {u"Close This Window?",
        u"12 open tabs in this window are not in Favorites. Once the window "
        u"is closed they cannot be reopened (their addresses stay in the "
        u"history).",
        u"Close Window", u"Cancel", u"Merge into Another Window"}},
      {"zh-CN",
       3,
       true,
       {u"关闭这个窗口？",
        u"这个窗口里有 3 "
        u"个打开的标签页不在收藏里。关闭窗口后不能再恢复它们（网址仍在浏览历史"
        u"里）。",
        u"关闭窗口", u"取消", u"合并到另一个窗口"}},
      {"zh-CN",
       1,
       false,
       {u"关闭这个窗口？",
        u"这个窗口里有 1 "
        u"个打开的标签页不在收藏里。关闭窗口后不能再恢复它们（网址仍在浏览历史"
        u"里）。",
        u"关闭窗口", u"取消", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " " << c.count);
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    EXPECT_EQ(c.request,
              ShellWindow::BuildCloseWindowQuestion(c.count, c.merge));
  }
}

// Three tabs are open but one counts: the favorite has a live entry, the placeholder is no page,
// and the third carries an id the library does not know.
TEST_F(ShellWindowMergeTest, OnlyTabsOutsideFavoritesAreAskedAbout) {
  const std::string entry =
      library().AddEntry(work_, u"Fav", Page("fav"), "", -1);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  content::WebContents* fav = AddTab(adapter, Page("fav"), work_);
  SetTabEntryId(fav, entry);
  EnsureShellEmptyTab(adapter->browser(), false);
  // An entry id the library no longer has counts as lost.
  content::WebContents* stale = AddTab(adapter, Page("stale"), work_);
  SetTabEntryId(stale, "en_gone");
  RunUntilIdle();
  // Without a shown panel the question would count as agreed and the window would close at once,
  // leaving nothing to cancel.
  overlay()->set_confirm_shown(true);

  // The only window: no merge button.
  window->TryCloseWindow();
  ASSERT_EQ(1u, log_.Matching("page_overlay.ConfirmDownloads").size());
  EXPECT_TRUE(overlay()->last_confirm().merge.empty());
  // A result of 0 means the message starts with this text; the trailing space keeps "1 open tabs"
  // from passing.
  EXPECT_EQ(0u, overlay()->last_confirm().message.find(u"1 open tab "));
  // Cancel: the window stays, and asks again next time.
  window->OnDownloadsConfirmAnswered(false);
  EXPECT_EQ(1u, window->browser_windows().size());
  EXPECT_FALSE(window->close_confirmed());
  // The refusal is not remembered: this attempt asks once more, so the log count goes from 1 to 2.
  window->TryCloseWindow();
  EXPECT_EQ(2u, log_.Matching("page_overlay.ConfirmDownloads").size());
  window->OnDownloadsConfirmAnswered(true);
  EXPECT_TRUE(window->closing());
  EXPECT_TRUE(window->browser_windows().empty());
  EXPECT_FALSE(window->widget()->IsVisible());
}

TEST_F(ShellWindowMergeTest, FavoritesAndPlaceholdersCloseWithoutAQuestion) {
  const std::string entry =
      library().AddEntry(work_, u"Fav", Page("fav"), "", -1);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  SetTabEntryId(AddTab(adapter, Page("fav"), work_), entry);
  EnsureShellEmptyTab(adapter->browser(), false);
  // With a panel available, a question would be logged and hold the window open, so the two checks
  // below show that none was asked.
  overlay()->set_confirm_shown(true);
  window->TryCloseWindow();
  EXPECT_TRUE(log_.Matching("page_overlay.ConfirmDownloads").empty());
  EXPECT_TRUE(window->browser_windows().empty());
}

TEST_F(ShellWindowMergeTest, OneSharedPanelPerWindow) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  std::vector<std::string> answers;
  // base::BindOnce takes no capturing lambda, so the vector's address and the name are bound as
  // arguments. The stored strings record who was answered, how, and in what order.
  auto record = [&](const char* name) {
    return base::BindOnce(
        [](std::vector<std::string>* answers, const char* name, bool yes) {
          answers->push_back(std::string(name) + (yes ? "+" : "-"));
        },
        &answers, name);
  };
  // Without a panel: an ordinary question counts as agreed, the quit with
  // downloads as refused.
  window->ShowConfirmPanel(ShellConfirmRequest(), record("close"));
  window->ShowConfirmPanel(ShellConfirmRequest(), record("quit"),
                           /*agree_when_unshown=*/false);
  EXPECT_EQ((std::vector<std::string>{"close+", "quit-"}), answers);

  // With one: a second question while the first is shown is refused; the
  // first keeps its answer.
  answers.clear();
  overlay()->set_confirm_shown(true);
  window->ShowConfirmPanel(ShellConfirmRequest(), record("first"));
  // This refusal arrives inside the call, before the first question has its answer, hence the
  // order "second-", "first+".
  window->ShowConfirmPanel(ShellConfirmRequest(), record("second"));
  EXPECT_EQ((std::vector<std::string>{"second-"}), answers);
  window->OnDownloadsConfirmAnswered(true);
  window->OnDownloadsConfirmAnswered(true);  // Nothing pending any more.
  EXPECT_EQ((std::vector<std::string>{"second-", "first+"}), answers);
}

TEST_F(ShellWindowMergeTest, ExtraBrowsersOfAProfileMergeIntoOne) {
  ShellBrowserWindow* first = CreateAdapter(nullptr, work_);
  ShellWindow* window = first->GetShellWindow();
  AddTab(first, Page("a"), work_);
  ShellBrowserWindow* second = CreateAdapter(window, home_);
  AddTab(second, Page("b"));  // No space yet: it keeps its browser's.
  content::WebContents* c = AddTab(second, Page("c"), home_);
  content::WebContents* d = AddTab(second, Page("d"), home_);
  TabStripModel* second_tabs = second->browser()->tab_strip_model();
  // AddToNewSplit pairs the given tab with the active one, so c has to be active before d is
  // passed.
  second_tabs->ActivateTabAt(second_tabs->GetIndexOfWebContents(c));
  ASSERT_NE(0,
            second_tabs->AddToNewSplit(second_tabs->GetIndexOfWebContents(d)));
  ShellBrowserWindow* third = CreateAdapter(window, work_);
  AddTab(third, Page("e"), work_);
  ShellBrowserWindow* theirs = CreateAdapter(window, other_, OtherProfile());
  AddTab(theirs, Page("x"), other_);
  ShellBrowserWindow* incognito =
      CreateAdapter(window, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  AddTab(incognito, Page("s"));
  // Decides which browser survives, since the merge keeps the active one.
  window->ActivateBrowser(first, false);
  RunUntilIdle();

  // The active browser keeps; the others of its profile come in, in
  // adoption order, after the keeper's own placeholder (the clean-up gave
  // each browser one; theirs stay behind); the other profile's and the
  // private one stay.
  ASSERT_EQ((std::vector<ShellBrowserWindow*>{first, theirs, incognito}),
            window->browser_windows());
  // Indexes for the checks below: a is 0, the placeholder 1, b 2, c 3, d 4 and e 5.
  EXPECT_EQ((Hostnames{"a", "P", "b", "c", "d", "e"}), Hosts(first));
  TabStripModel* tabs = first->browser()->tab_strip_model();
  EXPECT_EQ("", GetTabSpaceIdOrEmpty(tabs->GetWebContentsAt(1)));
  // b was added without a space id and now carries that of the browser it left, so joining a
  // browser set to work_ does not refile it.
  EXPECT_EQ(home_, GetTabSpaceIdOrEmpty(tabs->GetWebContentsAt(2)));
  EXPECT_EQ(work_, GetTabSpaceIdOrEmpty(tabs->GetWebContentsAt(5)));
  // The split came across as a pair.
  EXPECT_TRUE(tabs->GetSplitPartner(3));
  EXPECT_EQ(tabs->GetWebContentsAt(4), tabs->GetSplitPartner(3));
  // The moved browser's active tab is its space's last tab.
  EXPECT_EQ(ShellWindow::TabIdOf(tabs->GetWebContentsAt(3)),
            window->last_tab_per_space().at(home_));
}

TEST_F(ShellWindowMergeTest, NoMergeWhileASessionRestores) {
  // The restore is marked as running before the first browser exists, so no merge can slip in
  // between.
  BeginShellSessionRestore();
  ShellBrowserWindow* first = CreateAdapter(nullptr, work_);
  ShellWindow* window = first->GetShellWindow();
  AddTab(first, Page("a"), work_);
  ShellBrowserWindow* second = CreateAdapter(window, home_);
  AddTab(second, Page("b"), home_);
  RunUntilIdle();
  EXPECT_EQ(2u, window->browser_windows().size());
  EndShellSessionRestore();
  // Two requests before the loop runs give the same result as one.
  window->ScheduleBrowserMerge();
  window->ScheduleBrowserMerge();
  RunUntilIdle();
  ASSERT_EQ(std::vector<ShellBrowserWindow*>{first}, window->browser_windows());
  EXPECT_EQ((Hostnames{"a", "P", "b"}), Hosts(first));
}

TEST_F(ShellWindowMergeTest, MovingAllTabsRefusesOtherProfilesAndItself) {
  ShellBrowserWindow* mine = CreateAdapter(nullptr, work_);
  ShellWindow* window = mine->GetShellWindow();
  AddTab(mine, Page("a"), work_);
  ShellBrowserWindow* theirs = CreateAdapter(window, other_, OtherProfile());
  // Starts at -1 so that the 0 expected below can only come from MoveAllTabs writing it on a
  // refusal.
  int moved = -1;
  EXPECT_FALSE(window->MoveAllTabs(mine, mine, &moved));
  EXPECT_EQ(0, moved);
  EXPECT_FALSE(window->MoveAllTabs(mine, theirs, &moved));
  EXPECT_EQ((Hostnames{"a"}), Hosts(mine));
  // A lone placeholder stays behind.
  ShellBrowserWindow* spare = CreateAdapter(window, work_);
  AddTab(spare, Page("b"), work_);
  // RunUntilIdle is not called before these checks: spare and mine share a profile, and the posted
  // merge seen in ExtraBrowsersOfAProfileMergeIntoOne would move b by itself.
  EXPECT_TRUE(window->MoveAllTabs(spare, mine, &moved));
  EXPECT_EQ(1, moved);
  EXPECT_EQ((Hostnames{"P"}), Hosts(spare));
  EXPECT_EQ((Hostnames{"a", "b"}), Hosts(mine));
}

TEST_F(ShellWindowMergeTest, MergingIntoAnotherWindowEndToEnd) {
  ShellBrowserWindow* target = CreateAdapter(nullptr, work_);
  ShellWindow* target_window = target->GetShellWindow();
  AddTab(target, Page("a"), work_);
  ShellBrowserWindow* source = CreateAdapter(nullptr, home_);
  ShellWindow* window = source->GetShellWindow();
  ASSERT_NE(window, target_window);
  AddTab(source, Page("b"), home_);
  ShellBrowserWindow* theirs = CreateAdapter(window, other_, OtherProfile());
  AddTab(theirs, Page("x"), other_);
  target->Show();
  source->Show();
  // The target is made inactive here, so its being active at the end is the work of the merge.
  target_window->widget()->Deactivate();
  RunUntilIdle();
  ASSERT_FALSE(target_window->widget()->IsActive());
  overlay()->set_confirm_shown(true);

  window->TryCloseWindow();
  ASSERT_EQ(u"Merge into Another Window", overlay()->last_confirm().merge);
  // b and x are counted together although they sit in browsers of different profiles.
  EXPECT_EQ(0u, overlay()->last_confirm().message.find(u"2 open tabs "));
  window->OnDownloadsConfirmMerge();
  // The other profile's browser opens in the target once its profile is
  // there; then this window closes without asking again.
  RunUntilIdle();
  EXPECT_TRUE(window->browser_windows().empty());
  EXPECT_TRUE(window->closing());
  EXPECT_EQ(1u, log_.Matching("page_overlay.ConfirmDownloads").size());
  ASSERT_EQ(2u, target_window->browser_windows().size());
  EXPECT_EQ((Hostnames{"a", "P", "b"}), Hosts(target));
  // The target's first browser took b, which shares its profile; x needed a browser of its own
  // profile, which joined as the second.
  ShellBrowserWindow* opened = target_window->browser_windows()[1];
  EXPECT_EQ("Profile 1", ShellWindow::ProfileNameOf(opened->browser()));
  EXPECT_EQ((Hostnames{"P", "x"}), Hosts(opened));
  EXPECT_TRUE(target_window->widget()->IsActive());
}

TEST_F(ShellWindowMergeTest, APageThatRefusesToUnloadKeepsTheWindow) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  // As a favorite, f raises no close question, so the unload handler alone can hold the window.
  const std::string entry = library().AddEntry(work_, u"F", Page("f"), "", -1);
  content::WebContents* page = AddTab(adapter, Page("f"), work_);
  SetTabEntryId(page, entry);
  // The flag is set by hand to make closing wait for a beforeunload answer, which the
  // BeforeUnloadFired calls below then give.
  static_cast<content::WebContentsImpl*>(page)->SetHasBeforeUnloadHandler(true);
  chrome::UnloadController* unload = adapter->browser()->unload_controller();

  window->TryCloseWindow();
  EXPECT_FALSE(window->closing());
  unload->BeforeUnloadFired(page, /*proceed=*/false);
  EXPECT_FALSE(window->closing());
  EXPECT_EQ(1u, window->browser_windows().size());
  // The window still works and can be closed again; this time the page
  // agrees.
  AddTab(adapter, Page("g"), work_);
  EXPECT_EQ((Hostnames{"f", "g"}), Hosts(adapter));
  // g is outside Favorites, so this attempt has a question to ask; with no panel shown it counts
  // as agreed, and only f's beforeunload answer is waited for.
  window->TryCloseWindow();
  EXPECT_FALSE(window->closing());
  unload->BeforeUnloadFired(page, /*proceed=*/true);
  EXPECT_TRUE(window->closing());
  EXPECT_TRUE(window->browser_windows().empty());
}

}  // namespace
}  // namespace halvex
