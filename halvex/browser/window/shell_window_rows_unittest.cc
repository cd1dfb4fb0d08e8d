/*
 * Checks how a shell window fills its sidebar with entry and tab rows and how it fetches their
 * icons. Each test starts with one space, an adapter in that space and the window behind it.
 * FaviconForUrl answers at once from what the window holds and starts a lookup on a miss, so a
 * test asks, runs the loop or moves the mock clock, and asks again. What reached the sidebar is
 * read from the fake bridge and from the call log.
 */
#include <memory>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "components/favicon/core/favicon_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

gfx::Image Icon(uint8_t shade) {
  return gfx::Image::CreateFromRGBA(1, 1, {shade, shade, shade, 255});
}

GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

class ShellWindowRowsTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  favicon::FaviconService* service() {
    return FaviconServiceFactory::GetForProfile(
        profile(), ServiceAccessType::EXPLICIT_ACCESS);
  }

  // Counts rebuilds by their trace in the log, so a test that clears log_ starts again from zero.
  size_t RowBuilds() const {
    return log_.Matching("sidebar.SetEntryRows").size();
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowRowsTest, RowsOfTheActiveSpaceReachTheSidebar) {
  const std::string entry =
      library().AddEntry(space_, u"Docs", GURL("https://docs.test/"), "", -1);
  // Stored before the rows are built, so the lookup which the first build starts has something to
  // find.
  service()->SetFavicons(GURL("https://docs.test/"), GURL(), Icon(3));
  content::WebContents* plain = AddTab(adapter_, Page(1), space_);
  // Belongs to another space: two tabs exist, yet one tab row is expected below.
  AddTab(adapter_, Page(2), "sp_elsewhere");
  window_->UpdateSidebarRows();

  ASSERT_EQ(1u, window_->entry_rows().size());
  EXPECT_EQ(entry, window_->entry_rows()[0].entry_id);
  ASSERT_EQ(1u, window_->tab_rows().size());
  EXPECT_EQ(ShellWindow::TabIdOf(plain), window_->tab_rows()[0].tab_id);
  EXPECT_EQ(bridges_.sidebar->entry_rows().size(), 1u);
  EXPECT_EQ(bridges_.sidebar->tab_rows().size(), 1u);
  // The icon arrives later and rebuilds the rows with it.
  EXPECT_FALSE(bridges_.sidebar->favicons().contains("e:" + entry));
  // Longer than the rebuild delay, which the burst test pins between 49 and 51 milliseconds.
  task_environment().FastForwardBy(base::Milliseconds(60));
  EXPECT_TRUE(bridges_.sidebar->favicons().contains("e:" + entry));
}

TEST_F(ShellWindowRowsTest, WithoutAnActiveBrowserTheListsEmpty) {
  AddTab(adapter_, Page(1), space_);
  window_->UpdateSidebarRows();
  ASSERT_FALSE(window_->tab_rows().empty());
  CloseAlone(adapter_);
  log_.Clear();
  window_->UpdateSidebarRows();
  EXPECT_TRUE(window_->tab_rows().empty());
  EXPECT_TRUE(window_->entry_rows().empty());
  // Comparing the whole list proves two things: the empty rows were pushed to the sidebar, and in
  // a single call.
  EXPECT_EQ(std::vector<std::string>{"sidebar.SetEntryRows(0, 0)"},
            log_.Matching("sidebar.SetEntryRows"));
}

TEST_F(ShellWindowRowsTest, EachProfileAndInternalPageIsAskedForOnce) {
  Profile* otr = profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  const GURL display("halvex://settings/");
  const GURL internal("chrome://settings/");
  service()->SetFavicons(internal, GURL(), Icon(5));

  EXPECT_TRUE(window_->FaviconForUrl(profile(), display).IsEmpty());
  EXPECT_TRUE(window_->FaviconForUrl(profile(), internal).IsEmpty());
  EXPECT_TRUE(window_->FaviconForUrl(otr, internal).IsEmpty());
  // A null profile starts no lookup. The four calls make two: one shared by the regular profile's
  // two addresses, one for the private profile.
  EXPECT_TRUE(window_->FaviconForUrl(nullptr, internal).IsEmpty());
  // Both forms of the page share one entry; the private profile has its
  // own.
  EXPECT_EQ(2, service()->lookup_count_for_testing(internal));
  EXPECT_EQ(0, service()->lookup_count_for_testing(display));
  RunUntilIdle();
  // The shade given to Icon comes back as the red channel, which tells icons apart.
  EXPECT_EQ(5, window_->FaviconForUrl(profile(), display).rgba()[0]);
  EXPECT_EQ(5, window_->FaviconForUrl(otr, internal).rgba()[0]);

  // A page without an icon stays empty and is not asked for again.
  EXPECT_TRUE(window_->FaviconForUrl(profile(), Page(9)).IsEmpty());
  RunUntilIdle();
  // The icon turns up after the empty reply. The window remembers that reply, so the count below
  // stays at 1.
  service()->SetFavicons(Page(9), GURL(), Icon(6));
  EXPECT_TRUE(window_->FaviconForUrl(profile(), Page(9)).IsEmpty());
  RunUntilIdle();
  EXPECT_EQ(1, service()->lookup_count_for_testing(Page(9)));
  EXPECT_EQ(2, service()->lookup_count_for_testing(internal));
}

TEST_F(ShellWindowRowsTest, ABurstOfArrivalsRebuildsTheRowsOnce) {
  for (int i = 0; i < 200; ++i) {
    service()->SetFavicons(Page(i), GURL(), Icon(1));
    window_->FaviconForUrl(profile(), Page(i));
  }
  // Drops whatever was logged while the lookups were started; the counts below cover the replies
  // alone.
  log_.Clear();
  RunUntilIdle();
  // RunUntilIdle delivers the replies without moving the mock clock, so the rebuild is still
  // waiting on its timer.
  EXPECT_EQ(0u, RowBuilds());
  task_environment().FastForwardBy(base::Milliseconds(49));
  EXPECT_EQ(0u, RowBuilds());
  // 49 + 2 = 51 milliseconds, just past the delay.
  task_environment().FastForwardBy(base::Milliseconds(2));
  EXPECT_EQ(1u, RowBuilds());
  // Arrivals with nothing in them cause no rebuild.
  window_->FaviconForUrl(profile(), Page(1000));
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_EQ(1u, RowBuilds());
}

TEST_F(ShellWindowRowsTest, LookupsEndWithTheWindow) {
  ShellBrowserWindow* second = CreateAdapter(nullptr, space_);
  ShellWindow* other = second->GetShellWindow();
  ASSERT_NE(other, window_);
  service()->SetFavicons(Page(1), GURL(), Icon(1));
  other->FaviconForUrl(profile(), Page(1));
  CloseAlone(second);
  // windows_ owns the windows, so this destroys the second one while its lookup is still
  // unanswered. From here on the pointer may be compared but not followed.
  std::erase_if(windows_, [other](const std::unique_ptr<ShellWindow>& w) {
    return w.get() == other;
  });
  // The reply finds no window and the timer never starts.
  RunUntilIdle();
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_EQ(1, service()->lookup_count_for_testing(Page(1)));
}

}  // namespace
}  // namespace halvex
