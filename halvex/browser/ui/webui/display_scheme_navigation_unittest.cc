// Loads in a tab: what commits and what the tab shows, what a page may
// open, and what a restored tab loads.
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/test_future.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/test_browser_environment.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/webui_config_map.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "url/origin.h"

namespace halvex {
namespace {

class DisplaySchemeNavigationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // The map is one instance for the whole process, so whatever was registered before this test
    // is dropped before the configs are added again.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
  }
  void TearDown() override {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  // Starts a navigation from a document of `initiator`.
  static bool LoadFromPage(content::WebContents* contents,
                           const GURL& url,
                           const GURL& initiator) {
    // The renderer flag and the initiator's origin together make this a page's request instead of
    // a typed address; the result tells whether the load was let through.
    content::NavigationController::LoadURLParams params(url);
    params.is_renderer_initiated = true;
    params.initiator_origin = url::Origin::Create(initiator);
    return contents->GetController().LoadURLWithParams(params);
  }

  // Built with the fixture, so the feature is already on when SetUp registers the configs.
  ScopedOneWindowState state_{true};
  base::ScopedTempDir temp_dir_;
};

TEST_F(DisplaySchemeNavigationTest, TypedAddressCommitsInternalShowsDisplay) {
  TestBrowserEnvironment env(temp_dir_.GetPath());
  Browser* browser = env.CreateBrowser();
  content::WebContents* tab = env.AddTab(browser, GURL("halvex://settings"));
  EXPECT_EQ("chrome://settings/", tab->GetLastCommittedURL().spec());
  EXPECT_EQ("halvex://settings/", tab->GetVisibleURL().spec());

  tab->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("chrome://gpu")));
  EXPECT_EQ("chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F",
            tab->GetLastCommittedURL().spec());
  EXPECT_EQ("halvex://gpu/", tab->GetVisibleURL().spec());
}

TEST_F(DisplaySchemeNavigationTest, CommandLineAddressOpensInternalPage) {
  TestBrowserEnvironment env(temp_dir_.GetPath());
  base::CommandLine command_line(base::FilePath("halvex"));
  command_line.AppendArg("halvex://settings");
  std::vector<GURL> urls =
      StartupBrowserCreator::GetURLsFromCommandLine(command_line);
  ASSERT_EQ(1u, urls.size());
  EXPECT_EQ("halvex://settings/", urls[0].spec());

  base::test::TestFuture<const std::vector<Browser*>&> launched;
  StartupBrowserCreator::LaunchBrowser(command_line, env.profile(),
                                       launched.GetCallback());
  // Get waits for the launch to report back. The reference points into the future's stored value,
  // so the future has to outlive its use.
  const std::vector<Browser*>& browsers = launched.Get();
  ASSERT_FALSE(browsers.empty());
  content::WebContents* tab =
      browsers.back()->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(tab);
  EXPECT_EQ("chrome://settings/", tab->GetLastCommittedURL().spec());
  EXPECT_EQ("halvex://settings/", tab->GetVisibleURL().spec());
}

TEST_F(DisplaySchemeNavigationTest, WebPageMayNotOpenInternalPages) {
  TestBrowserEnvironment env(temp_dir_.GetPath());
  Browser* browser = env.CreateBrowser();
  content::WebContents* tab = env.AddTab(browser, GURL("https://a.com/"));
  const GURL web_page("https://a.com/");
  // The display scheme does not get a web page to chrome:// either.
  EXPECT_FALSE(LoadFromPage(tab, GURL("halvex://settings"), web_page));
  EXPECT_FALSE(LoadFromPage(tab, GURL("chrome://settings"), web_page));
  // A data: document has an opaque origin, which gains no more access than the web page's.
  EXPECT_FALSE(LoadFromPage(tab, GURL("halvex://settings"), GURL("data:,x")));
  EXPECT_EQ("https://a.com/", tab->GetLastCommittedURL().spec());
  // A refused load adds no history entry, so only the first page is counted.
  EXPECT_EQ(1, tab->GetController().GetEntryCount());

  // The same page may still go to another web site, so the refusals above come from the target and
  // not from how the load is set up.
  EXPECT_TRUE(LoadFromPage(tab, GURL("https://b.com/"), web_page));
  // One of the platform's own pages may link to Halvex's.
  EXPECT_TRUE(
      LoadFromPage(tab, GURL("halvex://favorites"), GURL("chrome://settings")));
  EXPECT_EQ("chrome://favorites/", tab->GetLastCommittedURL().spec());
  EXPECT_EQ("halvex://favorites/", tab->GetVisibleURL().spec());
}

TEST_F(DisplaySchemeNavigationTest, PageRequestsForInternalPagesOpenNothing) {
  TestBrowserEnvironment env(temp_dir_.GetPath());
  const GURL web_page("https://a.com/");
  // Seven dispositions with five requests each make 35 combinations, so no way of opening a page
  // is left as a detour to an internal one.
  const WindowOpenDisposition kDispositions[] = {
      WindowOpenDisposition::CURRENT_TAB,
      WindowOpenDisposition::NEW_FOREGROUND_TAB,
      WindowOpenDisposition::NEW_BACKGROUND_TAB,
      WindowOpenDisposition::SINGLETON_TAB,
      WindowOpenDisposition::NEW_WINDOW,
      WindowOpenDisposition::NEW_POPUP,
      WindowOpenDisposition::OFF_THE_RECORD,
  };
  // What the opened page commits; null when nothing opens.
  const struct {
    const char* url;
    bool from_page;
    const char* commits;
  } kRequests[] = {
      {"halvex://settings", true, nullptr},
      {"chrome://settings", true, nullptr},
      {"halvex://settings", false, "chrome://settings/"},
      {"chrome://settings", false, "chrome://settings/"},
      {"https://b.com/", true, "https://b.com/"},
  };
  for (WindowOpenDisposition disposition : kDispositions) {
    for (const auto& r : kRequests) {
      SCOPED_TRACE(testing::Message()
                   << "disposition " << static_cast<int>(disposition) << ", "
                   << r.url << (r.from_page ? " from the page" : ""));
      // A new window for each combination makes the tab and entry counts below start from one.
      Browser* browser = env.CreateBrowser();
      content::WebContents* source = env.AddTab(browser, web_page);
      // Counted after this round's own window exists, so only a window opened by the request can
      // change the number.
      const size_t browsers = BrowserList::GetInstance()->size();
      content::OpenURLParams params(GURL(r.url), disposition, r.from_page);
      if (r.from_page) {
        params.initiator_origin = url::Origin::Create(web_page);
        // With a user gesture present, a popup that fails to open can't be put down to the lack of
        // one.
        params.user_gesture = true;
      }

      content::WebContents* opened = browser->OpenURLFromTab(source, params);

      if (r.commits) {
        // A fatal check, because the next line reads through the pointer.
        ASSERT_TRUE(opened);
        EXPECT_EQ(r.commits, opened->GetLastCommittedURL().spec());
        continue;
      }
      EXPECT_FALSE(opened);
      EXPECT_EQ(browsers, BrowserList::GetInstance()->size());
      EXPECT_EQ(1, browser->tab_strip_model()->count());
      EXPECT_EQ(web_page, source->GetLastCommittedURL());
      EXPECT_EQ(1, source->GetController().GetEntryCount());
    }
  }
}

TEST_F(DisplaySchemeNavigationTest, RestoredTabLoadsTheInternalPage) {
  {
    // The first environment must quit and be destroyed before the second opens the same directory,
    // from which the session is restored.
    TestBrowserEnvironment env(temp_dir_.GetPath());
    env.AddTab(env.CreateBrowser(), GURL("halvex://version"));
    env.Quit();
  }
  TestBrowserEnvironment env(temp_dir_.GetPath());
  std::vector<Browser*> browsers = env.RestoreLastSession();
  ASSERT_EQ(1u, browsers.size());
  content::WebContents* tab =
      browsers[0]->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(tab);
  EXPECT_EQ("chrome://version/", tab->GetLastCommittedURL().spec());
  EXPECT_EQ("halvex://version/", tab->GetVisibleURL().spec());
}

}  // namespace
}  // namespace halvex
