#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"

#include <utility>

#include "ui/views/widget/widget.h"

namespace {

constexpr int kBubbleWidth = 320;
constexpr int kBubbleHeight = 160;

}  // namespace

PageInfoBubbleView::PageInfoBubbleView(content::WebContents* contents,
                                       const GURL& url)
    : contents_(contents), url_(url) {}

PageInfoBubbleView::~PageInfoBubbleView() = default;

// static
std::unique_ptr<views::Widget> PageInfoBubbleView::CreatePageInfoBubble(
    const gfx::Rect& anchor_in_screen,
    views::Widget* parent,
    content::WebContents* contents,
    const GURL& url) {
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.name = kWidgetName;
  params.parent = parent;
  params.bounds = gfx::Rect(anchor_in_screen.x(), anchor_in_screen.bottom(),
                            kBubbleWidth, kBubbleHeight);
  widget->Init(std::move(params));
  widget->SetContentsView(std::make_unique<PageInfoBubbleView>(contents, url));
  return widget;
}
