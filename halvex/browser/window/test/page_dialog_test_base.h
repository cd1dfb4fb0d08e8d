// The fixture of page-dialog tests: mock time, a browser context, the tab
// registry with two shell windows, pages made on demand and the answers a
// family receives.
#ifndef HALVEX_BROWSER_WINDOW_TEST_PAGE_DIALOG_TEST_BASE_H_
#define HALVEX_BROWSER_WINDOW_TEST_PAGE_DIALOG_TEST_BASE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"

namespace halvex {

class PageDialogTestBase : public testing::Test {
 protected:
  PageDialogTestBase();
  ~PageDialogTestBase() override;
  void TearDown() override;

  // A page at `url` with its view at `bounds`, in a tab of `window` (null:
  // no tab at all).
  content::WebContents* AddPage(
      const std::string& url,
      FakeShellPageDialogWindow* window,
      const gfx::Rect& bounds = gfx::Rect(0, 0, 800, 600));
  // Destroys a page made by AddPage.
  void DestroyPage(content::WebContents* page);
  void Navigate(content::WebContents* page, const std::string& url);
  void SetBounds(content::WebContents* page, const gfx::Rect& bounds);
  int TabId(content::WebContents* page) { return windows_.tab_id(page); }
  FakeShellPageDialogsBridge* bridge(FakeShellPageDialogWindow* window) {
    return window->bridge();
  }
  // The one card of `window`'s bridge for `page`, or null.
  const FakeShellPageDialogsBridge::Card* CardOf(
      FakeShellPageDialogWindow* window,
      content::WebContents* page);
  void RunUntilIdle() { task_environment_.RunUntilIdle(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingProfile profile_;
  FakeShellPageDialogWindows windows_;
  std::unique_ptr<FakeShellPageDialogWindow> window_;
  std::unique_ptr<FakeShellPageDialogWindow> other_window_;
  std::vector<std::unique_ptr<content::WebContents>> pages_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_PAGE_DIALOG_TEST_BASE_H_
