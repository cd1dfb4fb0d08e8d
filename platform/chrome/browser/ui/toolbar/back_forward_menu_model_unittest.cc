/*
 * Checks the menu against histories built by loading numbered pages in a browser's tab. Page n
 * becomes entry n, so expected labels can be worked out from entry indexes alone. The pages have
 * no titles unless a test sets one, and their addresses serve as labels that show the order. The
 * tests cover the layout, the limit of entries, empty menus, titles and icons, activation, and a
 * page that has gone.
 */
#include "chrome/browser/ui/toolbar/back_forward_menu_model.h"

#include <memory>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/events/event_constants.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace {

GURL Page(int n) {
  return GURL("https://site" + base::NumberToString(n) + ".test/");
}

class BackForwardMenuModelTest : public testing::Test {
 protected:
  void SetUp() override {
    browser_ = Browser::Create(
        Browser::CreateParams(Browser::TYPE_NORMAL, &profile_, true));
  }
  // Closes the window while the profile and the task environment still exist, as members are
  // destroyed only after TearDown.
  void TearDown() override { browser_->window()->Close(); }

  // A tab that visited pages 0 to `count` - 1 and went back `back` times.
  content::WebContents* TabWithHistory(int count, int back) {
    content::WebContents* contents =
        chrome::AddTabAt(browser_, Page(0), -1, /*foreground=*/true);
    // Starts at 1 because the tab was opened on page 0.
    for (int i = 1; i < count; ++i) {
      contents->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(Page(i)));
    }
    // Going back keeps the entries ahead: a count of 4 with one step back leaves entry 2 current,
    // 0 and 1 behind it and 3 ahead.
    for (int i = 0; i < back; ++i) {
      contents->GetController().GoBack();
    }
    return contents;
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  Browser* browser_ = nullptr;
};

TEST_F(BackForwardMenuModelTest, ListsTheNearestEntriesThenTheHistoryPage) {
  content::WebContents* contents = TabWithHistory(4, 1);
  BackForwardMenuModel back(
      browser_, BackForwardMenuModel::ModelType::kBackward, contents);
  // Entries 1 and 0, a separator, the history page.
  ASSERT_EQ(back.GetItemCount(), 4u);
  EXPECT_EQ(back.GetLabelAt(0), u"https://site1.test");
  EXPECT_EQ(back.GetLabelAt(1), u"https://site0.test");
  EXPECT_EQ(back.GetTypeAt(2), BackForwardMenuModel::ItemType::kSeparator);
  EXPECT_EQ(back.GetLabelAt(3), u"Show Full History");

  BackForwardMenuModel forward(
      browser_, BackForwardMenuModel::ModelType::kForward, contents);
  // One entry ahead, the separator and the history page.
  ASSERT_EQ(forward.GetItemCount(), 3u);
  EXPECT_EQ(forward.GetLabelAt(0), u"https://site3.test");
}

TEST_F(BackForwardMenuModelTest, KeepsTwelveEntriesAtMost) {
  // Entry 19 is current, so 19 entries lie behind it and the limit of 12 applies.
  content::WebContents* contents = TabWithHistory(20, 0);
  BackForwardMenuModel back(
      browser_, BackForwardMenuModel::ModelType::kBackward, contents);
  EXPECT_EQ(back.GetItemCount(),
            static_cast<size_t>(BackForwardMenuModel::kMaxHistoryItems) + 2);
  // The last listed entry is the farthest one: 19 - (11 + 1) = 7.
  EXPECT_EQ(back.GetLabelAt(11), u"https://site7.test");
}

TEST_F(BackForwardMenuModelTest, NoHistoryThatWayGivesAnEmptyMenu) {
  content::WebContents* contents = TabWithHistory(3, 0);
  BackForwardMenuModel forward(
      browser_, BackForwardMenuModel::ModelType::kForward, contents);
  // Entry 2 is the newest, leaving 3 - 2 - 1 = 0 ahead; the separator and the history page are
  // then left out too.
  EXPECT_EQ(forward.GetItemCount(), 0u);
}

TEST_F(BackForwardMenuModelTest, TitlesAndIconsComeFromTheEntries) {
  content::WebContents* contents = TabWithHistory(1, 0);
  // The title and the favicon are set while page 0 is current, so they belong to its entry and
  // must still be found there after page 1 loads.
  contents->UpdateTitleForEntry(nullptr, u"First page");
  favicon::ContentFaviconDriver::CreateForWebContents(contents);
  gfx::Image icon = gfx::Image::CreateFromRGBA(1, 1, {1, 2, 3, 255});
  favicon::ContentFaviconDriver::FromWebContents(contents)->SetFavicon(icon);
  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(Page(1)));
  BackForwardMenuModel back(
      browser_, BackForwardMenuModel::ModelType::kBackward, contents);
  EXPECT_EQ(back.GetLabelAt(0), u"First page");
  // Checks that the menu hands out the very image that was set, not merely one with equal pixels.
  EXPECT_TRUE(back.GetIconAt(0).SharesRepresentationWith(icon));
  // With a single entry, index 1 is the separator, which has no icon.
  EXPECT_TRUE(back.GetIconAt(1).IsEmpty());
}

TEST_F(BackForwardMenuModelTest, ActivatingGoesThereOrOpensATab) {
  content::WebContents* contents = TabWithHistory(4, 0);
  BackForwardMenuModel back(
      browser_, BackForwardMenuModel::ModelType::kBackward, contents);
  // From entry 3, index 1 leads to 3 - 2 = 1.
  back.ActivatedAt(1, ui::EF_NONE);
  EXPECT_EQ(contents->GetVisibleURL(), Page(1));

  // Entry 1 is current by now, so this menu lists entries 2 and 3.
  BackForwardMenuModel forward(
      browser_, BackForwardMenuModel::ModelType::kForward, contents);
  forward.ActivatedAt(0, ui::EF_COMMAND_DOWN);
  // A background tab for entry 2; the page stays.
  ASSERT_EQ(browser_->tab_strip_model()->count(), 2);
  EXPECT_EQ(browser_->tab_strip_model()->GetWebContentsAt(1)->GetVisibleURL(),
            Page(2));
  EXPECT_EQ(browser_->tab_strip_model()->GetActiveWebContents(), contents);

  // The separator does nothing; the last item opens the history page.
  forward.ActivatedAt(forward.GetItemCount() - 2, ui::EF_NONE);
  EXPECT_EQ(browser_->tab_strip_model()->count(), 2);
  forward.ActivatedAt(forward.GetItemCount() - 1, ui::EF_NONE);
  // Looking at the active page also shows that the history page opened in front.
  EXPECT_EQ(browser_->tab_strip_model()
                ->GetActiveWebContents()
                ->GetVisibleURL()
                .host(),
            "history");
}

TEST_F(BackForwardMenuModelTest, AGonePageLeavesAnEmptyMenu) {
  content::WebContents* contents = TabWithHistory(3, 0);
  BackForwardMenuModel back(
      browser_, BackForwardMenuModel::ModelType::kBackward, contents);
  // Makes sure the menu had items first, so that the zero below comes from closing the page.
  ASSERT_GT(back.GetItemCount(), 0u);
  browser_->tab_strip_model()->CloseAllTabs();
  EXPECT_EQ(back.GetItemCount(), 0u);
  // Must return at the range check, before the page that no longer exists is used.
  back.ActivatedAt(0, ui::EF_NONE);
  EXPECT_EQ(back.GetLabelAt(0), u"");
}

}  // namespace
