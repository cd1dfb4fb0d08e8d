/*
 * Makes browsers and tabs from one-letter names and turns a strip back into the same names, so a
 * test can state its start and its expected end in one notation. Building "aPb" with
 * CreateBrowserWithTabs and describing it gives "a P b*". Browsers made here are closed in
 * TearDown, before the fixture's members go away.
 */
#include "halvex/browser/window/test/shell_tab_test_util.h"

#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "url/gurl.h"

namespace halvex {

GURL TabUrl(const std::string& name) {
  if (name == "P") {
    return GURL(kShellEmptyTabUrl);
  }
  return GURL("https://" + name + ".test/");
}

ShellTabTest::ShellTabTest() = default;
ShellTabTest::~ShellTabTest() = default;

void ShellTabTest::TearDown() {
  // Closing may leave work in the task queue, so the queue is run while the profile and the window
  // fakes still exist.
  chrome::CloseAllBrowsers();
  task_environment_.RunUntilIdle();
}

Browser* ShellTabTest::CreateBrowser(Browser::Type type, bool off_the_record) {
  Profile* profile =
      off_the_record ? profile_.GetPrimaryOTRProfile(/*create_if_needed=*/true)
                     : &profile_;
  Browser* browser =
      Browser::Create(Browser::CreateParams(type, profile, true));
  browser->window()->Show();
  return browser;
}

content::WebContents* ShellTabTest::AddTab(Browser* browser,
                                           const std::string& name,
                                           bool foreground,
                                           const std::string& space) {
  content::WebContents* contents =
      chrome::AddTabAt(browser, TabUrl(name), -1, foreground);
  // The id is set once the tab is in the strip, so code that reacts to the insertion does not see
  // it yet.
  if (!space.empty()) {
    SetTabSpaceId(contents, space);
  }
  return contents;
}

Browser* ShellTabTest::CreateBrowserWithTabs(const std::string& names,
                                             Browser::Type type) {
  Browser* browser = CreateBrowser(type);
  for (char name : names) {
    // AddTab opens in the foreground by default, which is why the last letter ends up active. An
    // empty string gives a browser without tabs.
    AddTab(browser, std::string(1, name));
  }
  return browser;
}

// static
std::string ShellTabTest::NameOf(content::WebContents* contents) {
  if (IsShellEmptyTab(contents)) {
    return "P";
  }
  const std::string host = contents->GetVisibleURL().host();
  return host.substr(0, host.find('.'));
}

// static
std::string ShellTabTest::Describe(const TabStripModel* tab_strip) {
  std::string text;
  for (int i = 0; i < tab_strip->count(); ++i) {
    if (!text.empty()) {
      text += " ";
    }
    text += NameOf(tab_strip->GetWebContentsAt(i));
    if (i == tab_strip->active_index()) {
      text += "*";
    }
  }
  return text;
}

}  // namespace halvex
