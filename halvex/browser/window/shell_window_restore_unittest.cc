#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using ShellWindowRestoreTest = ShellAdapterTest;

TEST_F(ShellWindowRestoreTest, TheEndOfARestoreFixesEveryWindow) {
  LibraryModel* library = neighbours_->library();
  ASSERT_TRUE(library && library->loaded());
  const std::string work = library->CreateSpace(u"Work", "Default", "", "");
  const std::string home = library->CreateSpace(u"Home", "Default", "", "");

  BeginShellSessionRestore();
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  ShellBrowserWindow* unknown = CreateAdapter();
  ShellBrowserWindow* popup = CreateAdapter(Browser::TYPE_POPUP);
  ShellWindow* window = first->GetShellWindow();
  ASSERT_EQ(second->GetShellWindow(), window);
  content::WebContents* work_page =
      env_->AddTab(first->browser(), GURL("https://work.example/"));
  SetTabSpaceId(work_page, work);
  content::WebContents* work_behind =
      env_->AddTab(first->browser(), GURL("https://behind.example/"));
  SetTabSpaceId(work_behind, work);
  first->browser()->tab_strip_model()->ActivateTabAt(0);
  content::WebContents* home_page =
      env_->AddTab(second->browser(), GURL("https://home.example/"));
  SetTabSpaceId(home_page, home);
  content::WebContents* lost_page =
      env_->AddTab(unknown->browser(), GURL("https://lost.example/"));
  SetTabSpaceId(lost_page, "sp_gone");
  unknown->SetSpaceId("sp_kept");
  content::WebContents* popup_page =
      env_->AddTab(popup->browser(), GURL("https://popup.example/"));
  // The restored pages all think they are shown.
  for (content::WebContents* page :
       {work_page, work_behind, home_page, lost_page, popup_page}) {
    page->WasShown();
  }
  // A nested restore ending does not fix anything yet.
  BeginShellSessionRestore();
  EndShellSessionRestore();
  EXPECT_EQ(first->space_id(), "sp_new");
  EXPECT_EQ(window->left_page_view()->GetWebContents(), nullptr);

  stub_log_.Clear();
  EndShellSessionRestore();
  // The restored tabs decide the spaces; a browser whose tabs name no known
  // space gets the library's active space of its profile.
  EXPECT_EQ(first->space_id(), work);
  EXPECT_EQ(second->space_id(), home);
  EXPECT_EQ(unknown->space_id(), library->active_space());
  // The active browser shows its page and its space; the others park.
  EXPECT_EQ(window->active_browser_window(), first);
  EXPECT_EQ(window->left_page_view()->GetWebContents(), work_page);
  EXPECT_EQ(library->active_space(), work);
  EXPECT_TRUE(IsShellEmptyTab(
      second->browser()->tab_strip_model()->GetActiveWebContents()));
  EXPECT_EQ(window->last_tab_per_space().at(home),
            ShellWindow::TabIdOf(home_page));
  // Only what is on screen stays visible.
  EXPECT_EQ(work_page->GetVisibility(), content::Visibility::VISIBLE);
  for (content::WebContents* page : {work_behind, home_page, lost_page}) {
    EXPECT_EQ(page->GetVisibility(), content::Visibility::HIDDEN);
  }
  EXPECT_EQ(popup->GetShellWindow()->left_page_view()->GetWebContents(),
            popup_page);
  EXPECT_EQ(stub_log_.Matching("OpenWaitingLinksSoon"),
            Entries{"OpenWaitingLinksSoon()"});
  // The merge held back during the restore runs now: one browser of the
  // profile is left, its tabs keeping their spaces, the tab of a deleted
  // space gone.
  env_->task_environment().RunUntilIdle();
  ASSERT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{first});
  TabStripModel* tabs = first->browser()->tab_strip_model();
  EXPECT_NE(tabs->GetIndexOfWebContents(home_page), TabStripModel::kNoTab);
  EXPECT_EQ(GetTabSpaceIdOrEmpty(home_page), home);
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_NE(GetTabSpaceIdOrEmpty(tabs->GetWebContentsAt(i)), "sp_gone");
  }

  // An unbalanced end is logged and changes nothing.
  stub_log_.Clear();
  EndShellSessionRestore();
  EXPECT_TRUE(stub_log_.Matching("OpenWaitingLinksSoon").empty());
}

TEST_F(ShellWindowRestoreTest, ThePrivateBrowserKeepsItsSpace) {
  LibraryModel* library = neighbours_->library();
  const std::string work = library->CreateSpace(u"Work", "Default", "", "");
  BeginShellSessionRestore();
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  adapter->SetSpaceId(ShellWindow::kPrivateSpaceId);
  content::WebContents* page =
      env_->AddTab(adapter->browser(), GURL("https://a.example/"));
  SetTabSpaceId(page, work);
  const std::string before = library->active_space();
  EndShellSessionRestore();
  EXPECT_EQ(adapter->space_id(), ShellWindow::kPrivateSpaceId);
  EXPECT_EQ(library->active_space(), before);
  EXPECT_EQ(adapter->GetShellWindow()->left_page_view()->GetWebContents(),
            page);
}

}  // namespace
}  // namespace halvex
