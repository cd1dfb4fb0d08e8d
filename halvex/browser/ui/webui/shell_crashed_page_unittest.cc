#include "halvex/browser/ui/webui/shell_crashed_page.h"

#include <memory>

#include "base/test/task_environment.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"

namespace halvex {
namespace {

ShellCrashedPageTexts MakeTexts() {
  ShellCrashedPageTexts texts;
  texts.title = u"Crashed";
  texts.message = u"The page <stopped>";
  texts.sub_messages = {u"Reload", u"Close other tabs"};
  texts.error_code = u"Error code: 5";
  texts.button_title = u"Reload";
  return texts;
}

class ShellCrashedPageTest : public testing::Test {
 protected:
  std::unique_ptr<content::WebContents> MakeContents() {
    return content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }

  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
};

TEST_F(ShellCrashedPageTest, ShownOnTheUISequenceAfterward) {
  ScopedOneWindowState state(true);
  auto contents = MakeContents();
  ShowCrashedPage(contents.get(), MakeTexts());
  EXPECT_FALSE(ShellCrashedPage::FromWebContents(contents.get()));
  task_environment_.RunUntilIdle();
  const ShellCrashedPage* page =
      ShellCrashedPage::FromWebContents(contents.get());
  ASSERT_TRUE(page);
  EXPECT_EQ(u"Error code: 5", page->texts().error_code);
  EXPECT_EQ(2u, page->texts().sub_messages.size());
  EXPECT_NE(std::string::npos, page->html().find("Close other tabs"));
  // Page texts cannot end the script they are in.
  EXPECT_EQ(std::string::npos, page->html().find("<stopped>"));
}

TEST_F(ShellCrashedPageTest, ContentsClosedBeforeTheTaskRuns) {
  ScopedOneWindowState state(true);
  auto contents = MakeContents();
  ShowCrashedPage(contents.get(), MakeTexts());
  contents.reset();
  task_environment_.RunUntilIdle();  // Nothing to show it in; no crash.
}

TEST_F(ShellCrashedPageTest, NothingWithTheFeatureOff) {
  ScopedOneWindowState state(false);
  auto contents = MakeContents();
  ShowCrashedPage(contents.get(), MakeTexts());
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ShellCrashedPage::FromWebContents(contents.get()));
}

}  // namespace
}  // namespace halvex
