#include "ui/views/controls/webview/web_view.h"

#include <memory>
#include <string>
#include <utility>

#include "base/test/task_environment.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "url/gurl.h"

namespace views {
namespace {

class WebViewTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
};

// Watches one page and notes whether it went.
class GoneWatcher : public content::WebContentsObserver {
 public:
  explicit GoneWatcher(content::WebContents* contents) { Observe(contents); }
  void WebContentsDestroyed() override { gone = true; }
  bool gone = false;
};

TEST_F(WebViewTest, AskedWithALocationTheViewMakesAndOwnsItsPage) {
  auto view = std::make_unique<WebView>(&context_);
  // Asked without a location the view only answers what it shows.
  EXPECT_EQ(view->GetWebContents(), nullptr);
  content::WebContents* made = view->GetWebContents(FROM_HERE);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetBrowserContext(), &context_);
  EXPECT_EQ(view->GetWebContents(), made);
  EXPECT_EQ(std::string(view->creator_location().function_name()), "TestBody");
  // Asked again: the same page.
  EXPECT_EQ(view->GetWebContents(FROM_HERE), made);

  GoneWatcher watcher(made);
  view.reset();
  EXPECT_TRUE(watcher.gone);
}

TEST_F(WebViewTest, ShowingAnotherPageDropsTheOwnedOneButNotOthers) {
  WebView view(&context_);
  content::WebContents* made = view.GetWebContents(FROM_HERE);
  GoneWatcher made_watcher(made);
  std::unique_ptr<content::WebContents> other = content::WebContents::Create(
      content::WebContents::CreateParams(&context_));
  GoneWatcher other_watcher(other.get());
  view.SetWebContents(other.get());
  EXPECT_TRUE(made_watcher.gone);
  EXPECT_EQ(view.GetWebContents(), other.get());
  EXPECT_FALSE(view.creator_location().has_source_info());
  // A page shown but not owned stays when the view shows none.
  view.SetWebContents(nullptr);
  EXPECT_FALSE(other_watcher.gone);
  EXPECT_EQ(view.GetWebContents(), nullptr);
  // A page the view did not make is forgotten when it goes.
  view.SetWebContents(other.get());
  other.reset();
  EXPECT_EQ(view.GetWebContents(), nullptr);
}

TEST_F(WebViewTest, InitialAddressIsLoadedIntoAPageMadeForIt) {
  WebView view(&context_);
  view.LoadInitialURL(GURL("https://example.com/start"));
  ASSERT_TRUE(view.GetWebContents());
  EXPECT_EQ(view.GetWebContents()->GetLastCommittedURL(),
            GURL("https://example.com/start"));
  // Without a browser context there is no page to make.
  WebView empty(nullptr);
  EXPECT_EQ(empty.GetWebContents(FROM_HERE), nullptr);
  empty.LoadInitialURL(GURL("https://example.com/"));
  EXPECT_EQ(empty.GetWebContents(), nullptr);
}

TEST_F(WebViewTest, FocusRequestReachesThePageOnlyInsideAWidget) {
  WidgetDelegate delegate;
  WebView* view =
      delegate.SetContentsView(std::make_unique<WebView>(&context_));
  content::WebContents* page = view->GetWebContents(FROM_HERE);
  // Not in a widget yet: nothing takes the focus.
  view->RequestFocus();
  EXPECT_FALSE(page->GetRenderWidgetHostView()->HasFocus());

  Widget widget;
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_POPUP);
  params.bounds = gfx::Rect(0, 0, 300, 200);
  params.delegate = &delegate;
  widget.Init(std::move(params));
  widget.Show();
  view->RequestFocus();
  EXPECT_EQ(widget.GetFocusManager()->GetFocusedView(), view);
  EXPECT_TRUE(page->GetRenderWidgetHostView()->HasFocus());
  // A hidden view is not focusable.
  widget.GetFocusManager()->ClearFocus();
  page->GetRenderWidgetHostView()->Blur();
  view->SetVisible(false);
  view->RequestFocus();
  EXPECT_EQ(widget.GetFocusManager()->GetFocusedView(), nullptr);
  EXPECT_FALSE(page->GetRenderWidgetHostView()->HasFocus());
}

}  // namespace
}  // namespace views
