#include "halvex/browser/window/shell_link_queue.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/test_future.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_links.h"
#include "halvex/browser/window/shell_routing.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Link(int n) {
  return GURL("https://l" + base::NumberToString(n) + ".test/");
}

class ShellLinkQueueTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    ShellLinkQueue::ClearForTesting();
    ShellTips::StartNewRunForTesting();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
  }
  void TearDown() override {
    ShellLinkQueue::ClearForTesting();
    ShellWindowTestBase::TearDown();
  }

  // The box pages of the first window, by address, in tab order.
  std::vector<GURL> BoxLinks(ShellBrowserWindow* adapter) {
    std::vector<GURL> links;
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* page = tabs->GetWebContentsAt(i);
      if (IsTabInBox(page)) {
        links.push_back(page->GetVisibleURL());
      }
    }
    return links;
  }

  std::string space_;
};

TEST_F(ShellLinkQueueTest, LinksWaitForAReadyWindowAndOpenOnce) {
  // At launch, before any window: the links wait.
  EXPECT_FALSE(HasShellWindow());
  EXPECT_TRUE(QueueLinksForBox(profile(), {Link(1), Link(2)}));
  EXPECT_TRUE(QueueLinksForBox(profile(), {Link(3)}));
  EXPECT_EQ(3u, ShellLinkQueue::GetWaitingForTesting().size());

  // A window adopts its browser while a session restore runs: still
  // waiting after the posted attempt.
  BeginShellSessionRestore();
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  EXPECT_TRUE(HasShellWindow());
  EXPECT_EQ(3u, ShellLinkQueue::GetWaitingForTesting().size());
  EXPECT_TRUE(BoxLinks(adapter).empty());

  // The restore ends: the window asks soon, several times; the links open
  // once, in arrival order, followed by the tip.
  EndShellSessionRestore();
  adapter->GetShellWindow()->OpenWaitingLinksSoon();
  adapter->GetShellWindow()->OpenWaitingLinksSoon();
  EXPECT_EQ(3u, ShellLinkQueue::GetWaitingForTesting().size());
  RunUntilIdle();
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
  EXPECT_EQ((std::vector<GURL>{Link(1), Link(2), Link(3)}), BoxLinks(adapter));
  EXPECT_EQ(kBoxOpen, adapter->GetShellWindow()->box_state());
  EXPECT_FALSE(ShellTips::IsPending(profile(), kTipBox));

  // A ready window takes new links at once.
  EXPECT_TRUE(QueueLinksForBox(profile(), {Link(4)}));
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
  EXPECT_EQ(4u, BoxLinks(adapter).size());
  RunUntilIdle();
  EXPECT_EQ(4u, BoxLinks(adapter).size());
}

TEST_F(ShellLinkQueueTest, LinksWaitForTheLibraryAndAnOpenWindow) {
  BeginShellSessionRestore();
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  EXPECT_TRUE(QueueLinksForBox(profile(), {Link(1)}));
  // The restore ends before the library is there: the links wait.
  neighbours_->set_library_available(false);
  EndShellSessionRestore();
  RunUntilIdle();
  EXPECT_EQ(1u, ShellLinkQueue::GetWaitingForTesting().size());
  // A closing window takes none.
  neighbours_->set_library_available(true);
  adapter->GetShellWindow()->SetClosingForTesting(true);
  adapter->GetShellWindow()->OpenWaitingLinksSoon();
  RunUntilIdle();
  EXPECT_EQ(1u, ShellLinkQueue::GetWaitingForTesting().size());
  adapter->GetShellWindow()->SetClosingForTesting(false);
  // The library changes: the window asks again and the links open.
  library().CreateSpace(u"Home", "Default", "", "");
  RunUntilIdle();
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
  EXPECT_EQ(std::vector<GURL>{Link(1)}, BoxLinks(adapter));
}

TEST_F(ShellLinkQueueTest, LinksOutliveAWindowThatClosed) {
  BeginShellSessionRestore();
  ShellBrowserWindow* first = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  EXPECT_TRUE(QueueLinksForBox(profile(), {Link(1)}));
  first->GetShellWindow()->OpenWaitingLinksSoon();
  // The window goes before the posted attempt runs.
  CloseAlone(first);
  EndShellSessionRestore();
  RunUntilIdle();
  EXPECT_FALSE(HasShellWindow());
  EXPECT_EQ(1u, ShellLinkQueue::GetWaitingForTesting().size());

  // The next window takes them.
  ShellBrowserWindow* second = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  EXPECT_EQ(std::vector<GURL>{Link(1)}, BoxLinks(second));
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
}

TEST_F(ShellLinkQueueTest, BadInputKeepsEveryValidLink) {
  BeginShellSessionRestore();
  // Nothing to queue: the caller opens nothing of it.
  EXPECT_FALSE(QueueLinksForBox(profile(), {}));
  EXPECT_FALSE(QueueLinksForBox(profile(), {GURL("not a url"), GURL()}));
  EXPECT_FALSE(ShellLinkQueue::Queue({}));
  // Invalid links among valid ones are dropped, the rest kept.
  EXPECT_TRUE(
      QueueLinksForBox(profile(), {GURL("::"), Link(0), GURL("javascript:1")}));
  // A 2 MB data: address is a link like any other.
  const GURL big("data:text/plain," + std::string(2 * 1024 * 1024, 'a'));
  ASSERT_TRUE(big.is_valid());
  EXPECT_TRUE(QueueLinksForBox(profile(), {big}));
  // 10k links at once: no limit.
  std::vector<GURL> many;
  for (int i = 1; i <= 10000; ++i) {
    many.push_back(Link(i));
  }
  EXPECT_TRUE(QueueLinksForBox(profile(), many));
  const std::vector<GURL>& waiting = ShellLinkQueue::GetWaitingForTesting();
  ASSERT_EQ(10002u, waiting.size());
  EXPECT_EQ(Link(0), waiting[0]);
  EXPECT_EQ(big, waiting[1]);
  EXPECT_EQ(Link(10000), waiting.back());
  EndShellSessionRestore();
}

TEST_F(ShellLinkQueueTest, NothingIsTakenWhenNoWindowCanCome) {
  // The running program without shell windows: the platform opens the
  // links as tabs, none waits for ever.
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  EXPECT_FALSE(QueueLinksForBox(profile(), {Link(1)}));
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
}

TEST_F(ShellLinkQueueTest, LinksWaitOnlyOnceShellWindowsCanBeMade) {
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  struct Case {
    bool started;
    bool taken;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.started);
    if (c.started) {
      StartShellBrowserWindows();
    }
    EXPECT_EQ(c.taken, CanCreateShellBrowserWindows());
    EXPECT_EQ(c.taken, QueueLinksForBox(profile(), {Link(1)}));
    EXPECT_EQ(c.taken ? 1u : 0u, ShellLinkQueue::GetWaitingForTesting().size());
  }
  StopShellBrowserWindowsForTesting();
}

// The running program's start: shell windows are started, then the launch
// with addresses on its command line makes the first browser.
TEST_F(ShellLinkQueueTest, AddressesGivenAtLaunchOpenInTheFirstWindowsBox) {
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  StartShellBrowserWindows();
  // No session to restore: the launch opens a new browser.
  profile()->GetPrefs()->SetInteger(prefs::kRestoreOnStartup, 5);
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendArg(Link(1).spec());
  command_line.AppendArg(Link(2).spec());
  base::test::TestFuture<std::vector<Browser*>> launched;
  StartupBrowserCreator::LaunchBrowser(
      command_line, profile(),
      base::BindOnce(
          [](base::OnceCallback<void(std::vector<Browser*>)> done,
             const std::vector<Browser*>& browsers) {
            std::move(done).Run(browsers);
          },
          launched.GetCallback()));
  std::vector<Browser*> browsers = launched.Take();
  RunUntilIdle();
  ASSERT_EQ(1u, browsers.size());
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browsers[0]);
  ASSERT_TRUE(adapter);
  EXPECT_EQ((std::vector<GURL>{Link(1), Link(2)}), BoxLinks(adapter));
  EXPECT_TRUE(ShellLinkQueue::GetWaitingForTesting().empty());
  // Only in the box: no plain tab shows them.
  TabStripModel* tabs = browsers[0]->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* page = tabs->GetWebContentsAt(i);
    EXPECT_TRUE(IsTabInBox(page) || (page->GetVisibleURL() != Link(1) &&
                                     page->GetVisibleURL() != Link(2)));
  }
  StopShellBrowserWindowsForTesting();
  // The window owns itself: it goes with its browser.
  base::WeakPtr<ShellWindow> window = adapter->GetShellWindow()->GetWeakPtr();
  CloseAlone(adapter);
  RunUntilIdle();
  EXPECT_FALSE(window);
}

TEST_F(ShellLinkQueueTest, ManyLinksOpenEachOnce) {
  std::vector<GURL> many;
  for (int i = 1; i <= 300; ++i) {
    many.push_back(Link(i));
  }
  EXPECT_TRUE(QueueLinksForBox(profile(), many));
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  EXPECT_EQ(many, BoxLinks(adapter));
  // The box shows the last link (the strip's placeholder aside).
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  int last = tabs->count() - 1;
  while (last > 0 && IsShellEmptyTab(tabs->GetWebContentsAt(last))) {
    --last;
  }
  EXPECT_EQ(ShellWindow::TabIdOf(tabs->GetWebContentsAt(last)),
            adapter->GetShellWindow()->box_tab());
}

TEST_F(ShellLinkQueueTest, ActivatingABoxPage) {
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, space_);
  RunUntilIdle();
  ShellWindow* window = adapter->GetShellWindow();
  window->OpenInBox({Link(1), Link(2)});
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  content::WebContents* first = nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->GetWebContentsAt(i)->GetVisibleURL() == Link(1)) {
      first = tabs->GetWebContentsAt(i);
    }
  }
  ASSERT_TRUE(first);
  // Outside picture-in-picture the box keeps its page.
  ActivateShellContents(adapter->browser(), first);
  EXPECT_NE(ShellWindow::TabIdOf(first), window->box_tab());
  // Shown in picture-in-picture: it becomes the box's page.
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      first, nullptr, std::nullopt);
  ActivateShellContents(adapter->browser(), first);
  EXPECT_EQ(ShellWindow::TabIdOf(first), window->box_tab());
  PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();

  // Within a second after leaving picture-in-picture the page still counts
  // as coming from it; a second later it does not.
  content::WebContents* second = nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->GetWebContentsAt(i)->GetVisibleURL() == Link(2)) {
      second = tabs->GetWebContentsAt(i);
    }
  }
  ASSERT_TRUE(second);
  struct Case {
    int after_ms;
    bool comes_forward;
  } cases[] = {{0, true}, {999, true}, {1000, false}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_ms);
    window->ShowBoxPageForContents(first);
    PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
        second, nullptr, std::nullopt);
    PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
    task_environment().FastForwardBy(base::Milliseconds(c.after_ms));
    ActivateShellContents(adapter->browser(), second);
    EXPECT_EQ(c.comes_forward ? ShellWindow::TabIdOf(second)
                              : ShellWindow::TabIdOf(first),
              window->box_tab());
  }
  // Only the remembered page gets the grace.
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      second, nullptr, std::nullopt);
  PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
  window->ShowBoxPageForContents(second);
  ActivateShellContents(adapter->browser(), first);
  EXPECT_EQ(ShellWindow::TabIdOf(second), window->box_tab());
}

}  // namespace
}  // namespace halvex
