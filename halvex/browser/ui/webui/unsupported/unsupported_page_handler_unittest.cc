/*
 * Checks the list of turned-away pages and the one-time opening of such a page against a real tab
 * whose redirect is active. Most tests call the handler directly with an empty pipe; the last one
 * goes through a bound pipe. Loads commit before the call returns, so the tests read the tab's
 * last committed entry straight away. After an opening they also check that the bypass has ended,
 * since a lasting one would switch the redirect off for that page.
 */
#include "halvex/browser/ui/webui/unsupported/unsupported_page_handler.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/ui/webui/display_scheme.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

using unsupported::mojom::BlockedPagePtr;

class UnsupportedPageHandlerTest : public testing::Test {
 protected:
  // The configs are registered before the tab is created, so its first load already finds them.
  // The map is shared by the process, hence the clearing here and in the destructor.
  UnsupportedPageHandlerTest() : state_(true) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    RegisterLocalState(local_state_.registry());
    process_->SetLocalState(&local_state_);
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  ~UnsupportedPageHandlerTest() override {
    // The tab goes while its context, the local state and the configs are all still in place.
    contents_.reset();
    process_->SetLocalState(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  std::vector<BlockedPagePtr> Blocked(UnsupportedPageHandler& handler) {
    std::vector<BlockedPagePtr> pages;
    // The lambda writes to a local by reference, which works because GetBlockedPages() runs its
    // callback before it returns.
    handler.GetBlockedPages(base::BindLambdaForTesting(
        [&pages](std::vector<BlockedPagePtr> got) { pages = std::move(got); }));
    return pages;
  }

  // Loads `typed` as the user would, and returns what the tab loaded.
  std::string Load(const std::string& typed) {
    contents_->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(typed)));
    return contents_->GetController().GetLastCommittedEntry()->GetURL().spec();
  }

  base::test::TaskEnvironment task_environment_;
  ScopedOneWindowState state_;
  ScopedTestingBrowserProcess process_;
  // Declared after `process_` and so destroyed before it; the destructor clears the process's
  // pointer to it for that reason.
  TestingPrefServiceSimple local_state_;
  content::TestBrowserContext context_;
  std::unique_ptr<content::WebContents> contents_;
};

TEST_F(UnsupportedPageHandlerTest, BlockedPagesInThePlatformsOrder) {
  UnsupportedPageHandler handler({}, contents_.get());
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    // The same handler sees both values, which shows that the pref is read on each call rather
    // than kept from construction.
    local_state_.SetBoolean("internal_only_uis_enabled", enabled);
    const std::vector<BlockedPagePtr> pages = Blocked(handler);
    std::vector<std::string> hosts;
    for (const BlockedPagePtr& page : pages) {
      hosts.push_back(page->host);
      // With the pref on, the expectation is false for every host; with it off, it is true for
      // names ending in "-internals" and the four others named here.
      EXPECT_EQ(!enabled &&
                    (page->host.ends_with("-internals") ||
                     page->host == "histograms" || page->host == "device-log" ||
                     page->host == "tracing" || page->host == "ukm"),
                page->internal_only)
          << page->host;
    }
    EXPECT_EQ(GetUnsupportedHosts(), hosts);
    // Guards against a host being listed twice, which the comparison with GetUnsupportedHosts()
    // could not reveal.
    EXPECT_EQ(1, std::count(hosts.begin(), hosts.end(), "omnibox"));
  }
}

TEST_F(UnsupportedPageHandlerTest,
       WithoutLocalStateTheDebuggingPagesAreMarked) {
  process_->SetLocalState(nullptr);
  UnsupportedPageHandler handler({}, contents_.get());
  const std::vector<BlockedPagePtr> pages = Blocked(handler);
  // Asserted, not expected, because indexes 0 and 69 are read below as the first and last of the
  // 70.
  ASSERT_EQ(70u, pages.size());
  EXPECT_EQ("actor-internals", pages[0]->host);
  EXPECT_TRUE(pages[0]->internal_only);
  EXPECT_EQ("webui-browser", pages[69]->host);
  EXPECT_FALSE(pages[69]->internal_only);
}

TEST_F(UnsupportedPageHandlerTest, OpensATurnedAwayPageOnceInPlaceOfTheNotice) {
  // Puts a page behind the notice, so that the test can tell whether the history before it
  // survives.
  Load("https://a.com/");
  const std::string notice =
      "chrome://unsupported/?address=halvex%3A%2F%2Fnet-internals%2F";
  ASSERT_EQ(notice, Load("halvex://net-internals"));
  const int entries = contents_->GetController().GetEntryCount();
  UnsupportedPageHandler handler({}, contents_.get());
  handler.OpenBlockedPage("halvex://net-internals/");
  content::NavigationController& controller = contents_->GetController();
  EXPECT_EQ(entries, controller.GetEntryCount());
  EXPECT_EQ("chrome://net-internals/",
            controller.GetLastCommittedEntry()->GetURL().spec());
  // The opened page took the notice's place at `entries - 1`, so the page before the notice is
  // still at `entries - 2`.
  EXPECT_EQ("https://a.com/",
            controller.GetEntryAtIndex(entries - 2)->GetURL().spec());
  EXPECT_FALSE(IsUnsupportedPageBypassed(GURL("chrome://net-internals/")));
  // Asked again, the page is turned away again.
  EXPECT_EQ(notice, Load("halvex://net-internals"));
}

TEST_F(UnsupportedPageHandlerTest, OpensOnlyTurnedAwayPages) {
  struct Case {
    const char* url;
    // What the tab loads; empty when the call is ignored.
    const char* loaded;
  } cases[] = {
      {"chrome://net-internals/", "chrome://net-internals/"},
      {"CHROME://NET-INTERNALS/", "chrome://net-internals/"},
      {"halvex://net-internals/dns", "chrome://net-internals/dns"},
      // The address is read as the platform reads it: a port is dropped and
      // "../" resolved inside the page.
      {"halvex://net-internals:99/", "chrome://net-internals/"},
      {"chrome://net-internals/../settings", "chrome://net-internals/settings"},
      {"net-internals", ""},
      {"halvex://settings/", ""},
      {"https://example.com/", ""},
      {"", ""},
      {"javascript:alert(1)", ""},
      {"halvex://tab-search.top-chrome/", ""},
      {"chrome://kill/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Each case starts from the same ordinary page, so an ignored call shows as this address
    // staying put and no case depends on the one before.
    Load("https://a.com/");
    UnsupportedPageHandler handler({}, contents_.get());
    handler.OpenBlockedPage(c.url);
    const GURL& shown =
        contents_->GetController().GetLastCommittedEntry()->GetURL();
    // An empty `loaded` means that a.com must still be showing.
    EXPECT_EQ(*c.loaded ? c.loaded : "https://a.com/", shown.spec());
    EXPECT_FALSE(IsUnsupportedPageBypassed(shown));
  }
}

// Drops the handler when the tab commits its next page, as the platform
// drops the notice's controller.
class DropHandlerOnCommit : public content::WebContentsObserver {
 public:
  // `handler` is the address of the test's own unique_ptr, which must outlive this observer. A
  // further navigation resets an empty pointer, which does nothing.
  DropHandlerOnCommit(content::WebContents* contents,
                      std::unique_ptr<UnsupportedPageHandler>* handler)
      : content::WebContentsObserver(contents), handler_(handler) {}
  void DidFinishNavigation(content::NavigationHandle*) override {
    handler_->reset();
  }

 private:
  std::unique_ptr<UnsupportedPageHandler>* handler_;
};

TEST_F(UnsupportedPageHandlerTest, TheHandlerMayGoInsideItsOwnLoad) {
  Load("https://a.com/");
  auto handler = std::make_unique<UnsupportedPageHandler>(
      mojo::PendingReceiver<unsupported::mojom::PageHandler>(),
      contents_.get());
  // The call goes through a raw pointer because the unique_ptr becomes null while the call is
  // still running.
  UnsupportedPageHandler* raw = handler.get();
  // Attached after the first load, so the commit it reacts to is the one made by
  // OpenBlockedPage().
  DropHandlerOnCommit drop(contents_.get(), &handler);
  raw->OpenBlockedPage("halvex://gpu/");
  // Shows that the handler really was destroyed by the load; the next check shows that the bypass
  // ended all the same.
  EXPECT_FALSE(handler);
  EXPECT_FALSE(IsUnsupportedPageBypassed(GURL("chrome://gpu/")));
  EXPECT_EQ(
      "chrome://gpu/",
      contents_->GetController().GetLastCommittedEntry()->GetURL().spec());
}

TEST_F(UnsupportedPageHandlerTest, AnswersOverItsPipe) {
  mojo::Remote<unsupported::mojom::PageHandler> remote;
  UnsupportedPageHandler handler(remote.BindNewPipeAndPassReceiver(),
                                 contents_.get());
  // Starts at 0, so a reply that never arrives fails the test. The call returns at once, and the
  // reply comes while the loop runs.
  size_t count = 0;
  remote->GetBlockedPages(base::BindLambdaForTesting(
      [&count](std::vector<BlockedPagePtr> pages) { count = pages.size(); }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(70u, count);
}

}  // namespace
}  // namespace halvex
