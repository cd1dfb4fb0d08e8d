// A fixture for tests of the window's row actions: a window on the Work
// space of the main profile (its strip holding the page "k"), the spaces Home
// (same profile), Free (no profile of its own) and Theirs (another profile),
// helpers that make the sidebar's rows for pages and favorites, and a text
// picture of a strip.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_ROW_ACTIONS_TEST_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_ROW_ACTIONS_TEST_H_

#include <string>

#include "chrome/test/base/testing_browser_process.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"

class GURL;
class Profile;

namespace content {
class WebContents;
}

namespace halvex {

// https://<name>.test/
GURL RowPage(const std::string& name);

class ShellRowActionsTest : public ShellWindowTestBase {
 protected:
  ShellRowActionsTest();
  ~ShellRowActionsTest() override;

  void SetUp() override;
  void TearDown() override;

  // The strip as names, one per tab: the host's first label ("a" for
  // https://a.test/), "P" for the placeholder, "-" for a page without an
  // address; a box page ends in "~", the active tab in "*", and a split
  // pair is bracketed: "a [b c*] P".
  static std::string Strip(const ShellBrowserWindow* adapter);
  static std::string NameOf(content::WebContents* page);

  // A page of the main browser in `space` (Work when empty).
  content::WebContents* Open(const std::string& name,
                             const std::string& space = std::string());
  // The page of a live tab id, or null.
  static content::WebContents* PageOf(int tab_id);
  // Rows as the sidebar sends them.
  static ShellRow TabRow(content::WebContents* page);
  static ShellRow SplitRow(content::WebContents* left,
                           content::WebContents* right);
  ShellRow FavoriteRow(const std::string& name,
                       content::WebContents* page = nullptr,
                       const std::string& parent = std::string());
  ShellRow FolderRow(const std::string& name,
                     const std::string& parent = std::string());
  // Makes a split of two pages of one strip, `left` first.
  static void Pair(content::WebContents* left, content::WebContents* right);
  // The browser of the other profile, made in the window when asked.
  ShellBrowserWindow* TheirBrowser();
  // A browser of the main profile that shows Free, made when asked.
  ShellBrowserWindow* FreeBrowser();
  Profile* OtherProfile();
  // The text of the toast shown last; empty when none.
  std::u16string ToastText();

  ScopedTestingBrowserProcess process_;
  test::ScopedUiLocale ui_locale_{"en-US"};
  std::string work_;
  std::string home_;
  std::string free_;
  std::string theirs_;
  ShellBrowserWindow* main_ = nullptr;
  ShellWindow* window_ = nullptr;

 private:
  ShellBrowserWindow* their_browser_ = nullptr;
  ShellBrowserWindow* free_browser_ = nullptr;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_ROW_ACTIONS_TEST_H_
