/*
 * Drives real zoom controllers on test pages and checks which changes reach the watcher's
 * callback, which appends each reported page to a list. The fixture's tests move the watch between
 * pages, to a page without a controller, to null, and through the destruction of a watched page.
 * The last test leaves the watcher out and pins how zoom levels map to percentages.
 */
#include "halvex/browser/window/shell_zoom_watcher.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zoom/zoom_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

class ShellZoomWatcherTest : public testing::Test {
 protected:
  std::unique_ptr<content::WebContents> MakePage(bool with_zoom) {
    auto page = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
    if (with_zoom) {
      zoom::ZoomController::CreateForWebContents(page.get());
    }
    return page;
  }

  // Members are destroyed in reverse order: the watcher before the list its callback points to,
  // the context before the task environment. Pages are locals of the tests, so they are gone
  // before the context.
  base::test::TaskEnvironment env_;
  content::TestBrowserContext context_;
  std::vector<content::WebContents*> changes_;
  ShellZoomWatcher watcher_{base::BindRepeating(
      [](std::vector<content::WebContents*>* out, content::WebContents* page) {
        out->push_back(page);
      },
      &changes_)};
};

TEST_F(ShellZoomWatcherTest, ReportsBubbleChangesOfTheWatchedPageOnly) {
  std::unique_ptr<content::WebContents> left = MakePage(true);
  std::unique_ptr<content::WebContents> right = MakePage(true);
  EXPECT_TRUE(watcher_.Observe(left.get()));
  EXPECT_FALSE(watcher_.Observe(left.get()));
  zoom::ZoomController::FromWebContents(left.get())->SetZoomLevel(1);
  // Neither this silent change nor the next one, on the unwatched page, is reported, so a single
  // entry remains.
  zoom::ZoomController::FromWebContents(left.get())->SetZoomLevelSilently(2);
  zoom::ZoomController::FromWebContents(right.get())->SetZoomLevel(1);
  EXPECT_EQ(changes_, std::vector<content::WebContents*>{left.get()});

  EXPECT_TRUE(watcher_.Observe(right.get()));
  zoom::ZoomController::FromWebContents(left.get())->SetZoomLevel(0);
  zoom::ZoomController::FromWebContents(right.get())->SetZoomLevel(-1);
  EXPECT_EQ(changes_,
            (std::vector<content::WebContents*>{left.get(), right.get()}));
  EXPECT_TRUE(watcher_.Observe(nullptr));
  zoom::ZoomController::FromWebContents(right.get())->SetZoomLevel(3);
  EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(ShellZoomWatcherTest, PagesWithoutControllerAndControllersThatGo) {
  std::unique_ptr<content::WebContents> plain = MakePage(false);
  // Counts as a change because page_ goes from null to this page, controller or not.
  EXPECT_TRUE(watcher_.Observe(plain.get()));
  EXPECT_EQ(watcher_.page(), plain.get());
  std::unique_ptr<content::WebContents> zoomed = MakePage(true);
  EXPECT_TRUE(watcher_.Observe(zoomed.get()));
  zoomed.reset();  // the controller goes with its page and tells first
  EXPECT_EQ(watcher_.page(), nullptr);
  EXPECT_TRUE(changes_.empty());
}

TEST(ZoomControllerTest, PercentFollowsTheLevel) {
  base::test::TaskEnvironment env;
  content::TestBrowserContext context;
  auto page = content::WebContents::Create(
      content::WebContents::CreateParams(&context));
  zoom::ZoomController::CreateForWebContents(page.get());
  zoom::ZoomController* zoom =
      zoom::ZoomController::FromWebContents(page.get());
  EXPECT_EQ(zoom->GetZoomPercent(), 100);
  EXPECT_TRUE(zoom->IsAtDefaultZoom());
  zoom->SetZoomLevel(1);
  // One level is a factor of 1.2: level 1 gives 120, and level -1 below gives 100 / 1.2 = 83.3,
  // reported as 83.
  EXPECT_EQ(zoom->GetZoomPercent(), 120);
  EXPECT_FALSE(zoom->IsAtDefaultZoom());
  zoom->SetZoomLevel(-1);
  EXPECT_EQ(zoom->GetZoomPercent(), 83);
}

}  // namespace
}  // namespace halvex
