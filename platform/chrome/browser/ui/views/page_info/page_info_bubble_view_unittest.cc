/*
 * Checks the page information bubble on a real widget: where it hangs, how large it is, and how
 * its pages replace each other. The fixture builds a parent window and the bubble before each
 * test. The tests never call Show, so bounds are read from a widget that has only been laid out. A
 * recorder watching the page container notes the order in which pages leave and arrive.
 */
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"

#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/ui/views/page_info/page_info_view_factory.h"
#include "gtest/gtest.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/label.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

// Records what the page container hears as the pages take turns.
class ContainerRecorder : public views::ViewObserver {
 public:
  void OnChildViewAdded(views::View*, views::View* child) override {
    // The lookup runs during the notification, so a page must already hold its back button when it
    // is added; one given its button later would be logged as the main page.
    log.push_back(
        child->GetViewByID(PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON)
            ? "added:subpage"
            : "added:main");
  }
  void OnChildViewRemoved(views::View*, views::View*) override {
    log.push_back("removed");
  }
  std::vector<std::string> log;
};

class PageInfoBubbleViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The parent is a plain member of the fixture, so the widget must not be deleted by anything
    // else when its window closes.
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_WINDOW);
    params.bounds = gfx::Rect(0, 0, 800, 600);
    parent_.Init(std::move(params));
    widget_ = PageInfoBubbleView::CreatePageInfoBubble(
        gfx::Rect(100, 40, 24, 24), &parent_, nullptr,
        GURL("https://a.test/path"));
  }

  PageInfoBubbleView* bubble() const {
    return static_cast<PageInfoBubbleView*>(widget_->GetContentsView());
  }

  // Declared before `widget_`: members are destroyed in reverse order, so the bubble goes before
  // the parent it hangs from.
  views::Widget parent_;
  std::unique_ptr<views::Widget> widget_;
};

TEST_F(PageInfoBubbleViewTest, BubbleHangsUnderTheAnchorSizedToItsMainPage) {
  EXPECT_EQ(PageInfoBubbleView::kWidgetName, widget_->GetName());
  EXPECT_EQ(&parent_, widget_->parent());
  EXPECT_FALSE(widget_->IsVisible());
  ASSERT_TRUE(views::IsViewClass<PageInfoBubbleView>(bubble()));
  const gfx::Rect bounds = widget_->GetWindowBoundsInScreen();
  // The anchor starts at y 40 and is 24 high, so its bottom edge is 40 + 24 = 64; the left edges
  // line up at 100.
  EXPECT_EQ(gfx::Point(100, 64), bounds.origin());
  // The short address needs less room than the minimum, so the width is the floor of 320.
  EXPECT_EQ(PageInfoBubbleView::kMinBubbleWidth, bounds.width());
  EXPECT_GT(bounds.height(), 0);
  EXPECT_EQ(bubble()->GetPreferredSize().height(), bounds.height());

  // The page container is the first child and holds the main page.
  ASSERT_EQ(1u, bubble()->children().size());
  views::View* container = bubble()->children().front();
  EXPECT_EQ(bubble()->page_container(), container);
  ASSERT_EQ(1u, container->children().size());
  const views::View* page = container->children().front();
  ASSERT_FALSE(page->children().empty());
  ASSERT_TRUE(views::IsViewClass<views::Label>(page->children().front()));
  EXPECT_EQ(
      u"a.test",
      static_cast<const views::Label*>(page->children().front())->GetText());
  EXPECT_FALSE(bubble()->GetViewByID(
      PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON));
}

TEST_F(PageInfoBubbleViewTest, SubpageReplacesTheMainPageUntilItsBackButton) {
  ContainerRecorder recorder;
  bubble()->page_container()->AddObserver(&recorder);
  const int main_height = widget_->GetWindowBoundsInScreen().height();

  bubble()->OpenSecurityPage();
  ASSERT_EQ(1u, bubble()->page_container()->children().size());
  views::View* back =
      bubble()->GetViewByID(PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON);
  ASSERT_TRUE(views::IsViewClass<views::Button>(back));
  // The subpage is taller (its back button over the address): the bubble
  // follows it.
  EXPECT_GT(widget_->GetWindowBoundsInScreen().height(), main_height);

  // The click takes away the page that holds `back`, so the pointer must not be used after this
  // call.
  static_cast<views::Button*>(back)->NotifyClick();
  EXPECT_FALSE(bubble()->GetViewByID(
      PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON));
  EXPECT_EQ(main_height, widget_->GetWindowBoundsInScreen().height());
  // Each switch removes the old page before adding the new one. The first main page is not in the
  // log because it was added before the recorder was attached.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"removed", "added:subpage",
                                                    "removed", "added:main"}));
  // The recorder is a local that dies before the fixture's widget, so the container must forget it
  // here.
  bubble()->page_container()->RemoveObserver(&recorder);
}

}  // namespace
