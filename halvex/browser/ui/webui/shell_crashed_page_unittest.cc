/*
 * Checks the crashed page at two levels. The fixture's tests crash a tab, call ShowCrashedPage and
 * then run the queued tasks, reading the tab's post-commit error HTML to see whether a page came.
 * The plain test calls MakeCrashedPageData directly and compares the dictionary for several
 * addresses. Both take their texts from MakeTexts, whose values the expectations repeat, so the
 * two have to change together.
 */
#include "halvex/browser/ui/webui/shell_crashed_page.h"

#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"

namespace halvex {
namespace {

CrashedPageTexts MakeTexts() {
  CrashedPageTexts texts;
  texts.title = u"Aw, Snap!";
  // The angle brackets are there on purpose: they show whether the text is escaped on its way into
  // the page.
  texts.message = u"The page <stopped>";
  texts.sub_messages = {u"Reload", u"Close other tabs"};
  texts.error_code = u"Error code: 5";
  texts.button = u"Reload";
  return texts;
}

class ShellCrashedPageTest : public testing::Test {
 protected:
  // The load comes before the crash, so the tab has a committed address whose host can become the
  // page's title.
  std::unique_ptr<content::WebContents> MakeCrashedContents() {
    auto contents = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
    contents->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL("https://a.com/")));
    contents->RenderProcessGone();
    return contents;
  }

  // Declared before the context, so tasks can still be posted while the context is being
  // destroyed.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
};

TEST_F(ShellCrashedPageTest, ShownInALaterTask) {
  ScopedOneWindowState state(true);
  auto contents = MakeCrashedContents();
  ShowCrashedPage(contents.get(), MakeTexts());
  // The task is queued but has not run, so there is no page yet.
  EXPECT_EQ("", contents->GetPostCommitErrorPageHtml());
  task_environment_.RunUntilIdle();
  const std::string& html = contents->GetPostCommitErrorPageHtml();
  EXPECT_NE(std::string::npos, html.find("halvex-error"));
  EXPECT_NE(std::string::npos, html.find("Close other tabs"));
  EXPECT_NE(std::string::npos, html.find("icon-crashed"));
  // The title of the page is the tab's host; texts cannot end the script.
  EXPECT_NE(std::string::npos, html.find("<title>a.com</title>"));
  // The message is in the data, yet its raw bracketed word must not appear in the HTML.
  EXPECT_EQ(std::string::npos, html.find("<stopped>"));
  // The error page is loaded under the tab's own address, so the committed address stays what it
  // was.
  EXPECT_EQ("https://a.com/", contents->GetLastCommittedURL().spec());
}

TEST_F(ShellCrashedPageTest, NoPageWhenTheTabIsGoneOrWellAgain) {
  ScopedOneWindowState state(true);
  {
    auto closed = MakeCrashedContents();
    ShowCrashedPage(closed.get(), MakeTexts());
    // The tab dies between the post and the run, so the task finds a null weak pointer and must
    // not touch the tab.
    closed.reset();
    task_environment_.RunUntilIdle();
  }
  auto reloaded = MakeCrashedContents();
  ShowCrashedPage(reloaded.get(), MakeTexts());
  // Here the tab survives, but a new load ends its crashed state before the task runs. The pointer
  // is valid, and only the IsCrashed check holds the page back.
  reloaded->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.com/")));
  EXPECT_FALSE(reloaded->IsCrashed());
  task_environment_.RunUntilIdle();
  EXPECT_EQ("", reloaded->GetPostCommitErrorPageHtml());
}

TEST_F(ShellCrashedPageTest, NothingWithTheFeatureOff) {
  // With the feature off, ShowCrashedPage returns before posting, so running the tasks changes
  // nothing.
  ScopedOneWindowState state(false);
  auto contents = MakeCrashedContents();
  ShowCrashedPage(contents.get(), MakeTexts());
  task_environment_.RunUntilIdle();
  EXPECT_EQ("", contents->GetPostCommitErrorPageHtml());
}

TEST(CrashedPageDataTest, TheDictionary) {
  // The first address has a host and a path and gives the host alone. The other three have no host
  // and give the sad tab's title; the last one also drops the suggestions.
  struct Case {
    GURL url;
    const char* title;
    size_t suggestions;
  } cases[] = {
      {GURL("https://a.com/x"), "a.com", 2},
      {GURL(), "Aw, Snap!", 2},
      {GURL("about:blank"), "Aw, Snap!", 2},
      {GURL("data:text/html,x"), "Aw, Snap!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.possibly_invalid_spec());
    CrashedPageTexts texts = MakeTexts();
    if (c.suggestions == 0) {
      texts.sub_messages.clear();
    }
    const base::Value::Dict data = MakeCrashedPageData(c.url, texts);
    EXPECT_EQ(c.title, *data.FindString("title"));
    EXPECT_EQ("Aw, Snap!", *data.FindDict("heading")->FindString("msg"));
    EXPECT_EQ("The page <stopped>",
              *data.FindDict("summary")->FindString("msg"));
    // The list is expected even without suggestions: it is then empty, not absent.
    const base::Value::List& list = *data.FindList("suggestionsSummaryList");
    ASSERT_EQ(c.suggestions, list.size());
    if (c.suggestions) {
      EXPECT_EQ("Close other tabs", *list[1].GetDict().FindString("summary"));
    }
    EXPECT_EQ("Error code: 5", *data.FindString("errorCode"));
    EXPECT_EQ("Reload", *data.FindDict("reloadButton")->FindString("msg"));
    EXPECT_EQ("icon-crashed", *data.FindString("iconClass"));
    EXPECT_EQ("mac", *data.FindString("platform"));
    // For language and accent only the presence of a string is checked, not its value.
    EXPECT_TRUE(data.FindString("language"));
    EXPECT_TRUE(data.FindString("accent"));
  }
}

}  // namespace
}  // namespace halvex
