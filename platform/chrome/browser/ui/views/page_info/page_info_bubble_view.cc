/*
 * Shows a page's information in a popup whose content switches between a main page with the host
 * and a security page with the full URL. Both Open methods build a fresh page and hand it to
 * SwitchToPage, which replaces the one shown and resizes the widget. The bubble itself stays while
 * its pages come and go.
 */
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/views/page_info/page_info_view_factory.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

PageInfoBubbleView::PageInfoBubbleView(content::WebContents* contents,
                                       const GURL& url)
    : contents_(contents), url_(url) {
  SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  // Holds the one page shown now, so that switching pages leaves the bubble's own children alone.
  page_container_ = AddChildView(std::make_unique<views::View>());
  page_container_->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  // There is no widget yet, so the resize at the end of this call does nothing;
  // CreatePageInfoBubble sizes the bubble later.
  OpenMainPage();
}

PageInfoBubbleView::~PageInfoBubbleView() = default;

// static
std::unique_ptr<views::Widget> PageInfoBubbleView::CreatePageInfoBubble(
    const gfx::Rect& anchor_in_screen,
    views::Widget* parent,
    content::WebContents* contents,
    const GURL& url) {
  auto widget = std::make_unique<views::Widget>();
  // The caller owns the returned widget and decides how long the bubble lives.
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.name = kWidgetName;
  params.parent = parent;
  // Hangs the bubble from the anchor's lower left corner: an anchor at (10, 20) that is 30 high
  // puts it at (10, 50). The height of 0 lasts until SizeToContents below.
  params.bounds = gfx::Rect(anchor_in_screen.x(), anchor_in_screen.bottom(),
                            kMinBubbleWidth, 0);
  widget->Init(std::move(params));
  // Sized only now, because the view finds its widget only after becoming its contents.
  widget->SetContentsView(std::make_unique<PageInfoBubbleView>(contents, url))
      ->SizeToContents();
  return widget;
}

void PageInfoBubbleView::OpenMainPage() {
  auto page = std::make_unique<views::View>();
  page->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  page->AddChildView(
      std::make_unique<views::Label>(base::UTF8ToUTF16(url_.host())));
  SwitchToPage(std::move(page));
}

void PageInfoBubbleView::OpenSecurityPage() {
  auto page = std::make_unique<views::View>();
  page->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  // The back button replaces the subpage it sits on: the bubble outlives it.
  auto back = std::make_unique<views::Button>(base::BindRepeating(
      &PageInfoBubbleView::OpenMainPage, base::Unretained(this)));
  // The ID lets the button be found in the view tree, as it is rebuilt with each security page.
  back->SetID(PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON);
  back->SetPreferredSize(gfx::Size(PageInfoViewFactory::kIconSize,
                                   PageInfoViewFactory::kIconSize));
  page->AddChildView(std::move(back));
  page->AddChildView(
      std::make_unique<views::Label>(base::UTF8ToUTF16(url_.spec())));
  SwitchToPage(std::move(page));
}

void PageInfoBubbleView::SwitchToPage(std::unique_ptr<views::View> page) {
  while (!page_container_->children().empty()) {
    // RemoveChildViewT hands the old page back, and dropping the result destroys it with its
    // children.
    page_container_->RemoveChildViewT(page_container_->children().front());
  }
  page_container_->AddChildView(std::move(page));
  // Pages differ in height, so the widget is fitted again after each switch.
  SizeToContents();
}

void PageInfoBubbleView::SizeToContents() {
  views::Widget* widget = GetWidget();
  if (!widget) {
    return;
  }
  const gfx::Rect bounds = widget->GetWindowBoundsInScreen();
  // Keeps the origin, so the bubble stays at its anchor and grows or shrinks to the right and
  // downwards.
  widget->SetBounds(gfx::Rect(bounds.origin(), GetPreferredSize()));
}

gfx::Size PageInfoBubbleView::CalculatePreferredSize() const {
  const gfx::Size contents = views::View::CalculatePreferredSize();
  // Short contents keep the minimum width, while a longer host or URL widens the bubble; the
  // height has no minimum.
  return gfx::Size(std::max(kMinBubbleWidth, contents.width()),
                   contents.height());
}
