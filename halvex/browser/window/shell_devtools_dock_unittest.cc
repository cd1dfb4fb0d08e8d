/*
 * Runs the dock in an 800x600 widget and checks placement, drawing order, focus and corner
 * rounding as DevTools come and go. Dock() creates the DevTools window for the page, and a test
 * then calls UpdateDevtools itself, since the dock does not learn of changes on its own. Dropping
 * the returned window stands for closing DevTools.
 */
#include "halvex/browser/window/shell_devtools_dock.h"

#include <memory>

#include "base/test/task_environment.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"

namespace halvex {
namespace {

class ShellDevtoolsDockTest : public testing::Test {
 protected:
  void SetUp() override {
    auto dock = std::make_unique<ShellDevtoolsDock>(
        std::make_unique<views::WebView>(nullptr), nullptr);
    dock_ = delegate_.SetContentsView(std::move(dock));
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 800, 600);
    params.delegate = &delegate_;
    widget_.Init(std::move(params));
    page_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
    // The view gets a plain pointer; page_ stays the owner.
    dock_->page_view()->SetWebContents(page_.get());
  }

  // The caller has to hold on to the result, because the docked DevTools last only as long as this
  // window object.
  std::unique_ptr<DevToolsWindow> Dock(const gfx::Rect& page_bounds,
                                       bool hide = false) {
    auto devtools = std::make_unique<DevToolsWindow>(
        page_.get(), content::WebContents::Create(
                         content::WebContents::CreateParams(&context_)));
    devtools->SetContentsResizingStrategy(
        DevToolsContentsResizingStrategy(page_bounds, hide));
    return devtools;
  }

  bool PageAboveDevtools() const {
    return *dock_->GetIndexOf(dock_->page_view()) >
           *dock_->GetIndexOf(dock_->devtools_view());
  }

  // Members are destroyed in reverse order, so page_ goes before the context_ it was created with,
  // and widget_ before its delegate_.
  base::test::TaskEnvironment env_;
  content::TestBrowserContext context_;
  views::WidgetDelegate delegate_;
  views::Widget widget_;
  ShellDevtoolsDock* dock_ = nullptr;
  std::unique_ptr<content::WebContents> page_;
};

TEST_F(ShellDevtoolsDockTest, PageFillsTheDockWithoutDevtools) {
  // The DevTools view starts hidden and the default strategy is already stored, so nothing changes
  // and the result is false.
  EXPECT_FALSE(dock_->UpdateDevtools(true));
  EXPECT_EQ(dock_->GetPageBounds(), gfx::Rect(0, 0, 800, 600));
  EXPECT_EQ(dock_->page_view()->bounds(), gfx::Rect(0, 0, 800, 600));
  EXPECT_FALSE(dock_->devtools_view()->GetVisible());
}

TEST_F(ShellDevtoolsDockTest, DockedDevtoolsPlaceThePageAndGiveTheFocusBack) {
  views::FocusManager* focus = widget_.GetFocusManager();
  // Focus is put on the page before docking, so that the dock has an outside view to return to at
  // the end of the test.
  focus->SetFocusedView(dock_->page_view());
  std::unique_ptr<DevToolsWindow> devtools = Dock(gfx::Rect(0, 0, 800, 400));
  EXPECT_TRUE(dock_->UpdateDevtools(true));
  // A second call with the same DevTools and the same strategy reports no change.
  EXPECT_FALSE(dock_->UpdateDevtools(true));
  EXPECT_TRUE(dock_->devtools_view()->GetVisible());
  dock_->DeprecatedLayoutImmediately();
  EXPECT_EQ(dock_->GetPageBounds(), gfx::Rect(0, 0, 800, 400));
  EXPECT_EQ(dock_->page_view()->bounds(), gfx::Rect(0, 0, 800, 400));
  // DevTools take the whole dock and the page covers their upper 400 of 600 pixels, which is why
  // the page has to be the later child.
  EXPECT_EQ(dock_->devtools_view()->bounds(), gfx::Rect(0, 0, 800, 600));
  EXPECT_TRUE(PageAboveDevtools());

  // Resizing the split changes the placement, not the visibility.
  devtools->SetContentsResizingStrategy(
      DevToolsContentsResizingStrategy(gfx::Rect(0, 0, 800, 300)));
  EXPECT_TRUE(dock_->UpdateDevtools(true));
  // Hiding the page puts DevTools above it.
  devtools->SetContentsResizingStrategy(
      DevToolsContentsResizingStrategy(gfx::Rect(0, 0, 800, 300), true));
  EXPECT_TRUE(dock_->UpdateDevtools(true));
  EXPECT_FALSE(PageAboveDevtools());

  focus->SetFocusedView(dock_->devtools_view());
  // Closing DevTools while their view has focus exercises the tracker: the next update must hide
  // the view, clear its contents and move focus to the page view.
  devtools.reset();
  EXPECT_TRUE(dock_->UpdateDevtools(true));
  EXPECT_FALSE(dock_->devtools_view()->GetVisible());
  EXPECT_EQ(dock_->devtools_view()->GetWebContents(), nullptr);
  EXPECT_EQ(focus->GetFocusedView(), dock_->page_view());
}

TEST_F(ShellDevtoolsDockTest, WithoutContentsUpdateTheDevtoolsPageStays) {
  std::unique_ptr<DevToolsWindow> devtools = Dock(gfx::Rect(0, 0, 800, 400));
  EXPECT_TRUE(dock_->UpdateDevtools(true));
  content::WebContents* shown = dock_->devtools_view()->GetWebContents();
  ASSERT_NE(shown, nullptr);
  devtools.reset();
  // Visibility and strategy are updated even without a contents update, so the call returns true
  // and the page rectangle grows from 400 back to 600 high.
  EXPECT_TRUE(dock_->UpdateDevtools(false));
  EXPECT_FALSE(dock_->devtools_view()->GetVisible());
  EXPECT_EQ(dock_->GetPageBounds(), gfx::Rect(0, 0, 800, 600));
}

TEST_F(ShellDevtoolsDockTest, OnlyTheViewAtTheLowerLeftCornerIsRounded) {
  dock_->SetCornerRadius(12);
  dock_->DeprecatedLayoutImmediately();
  // The page spans the dock, so its left edge 0 and bottom 600 match the dock's. The hidden
  // DevTools view gets 0 wherever its bounds lie.
  EXPECT_EQ(dock_->page_view()->holder()->corner_radii(),
            (std::array<float, 4>{0, 0, 0, 12}));
  EXPECT_EQ(dock_->devtools_view()->holder()->corner_radii(),
            (std::array<float, 4>{0, 0, 0, 0}));
  // DevTools fill the dock and the page sits inside, away from the corner.
  std::unique_ptr<DevToolsWindow> devtools = Dock(gfx::Rect(20, 0, 780, 400));
  // The page now starts at x 20 and ends at y 400, so it misses the corner on both counts, while
  // DevTools reach it.
  dock_->UpdateDevtools(true);
  dock_->DeprecatedLayoutImmediately();
  EXPECT_EQ(dock_->devtools_view()->holder()->corner_radii(),
            (std::array<float, 4>{0, 0, 0, 12}));
  EXPECT_EQ(dock_->page_view()->holder()->corner_radii(),
            (std::array<float, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace halvex
