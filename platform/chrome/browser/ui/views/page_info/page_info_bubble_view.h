// The platform's own page information bubble: a small widget hung under an
// anchor rectangle that names the page's address. Its pages (the main page
// and the subpages, each subpage with a back button) take turns inside one
// page container, the bubble's first child.
#ifndef CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_

#include <memory>

#include "ui/gfx/geometry/rect.h"
#include "ui/views/view.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace views {
class Widget;
}

class PageInfoBubbleView : public views::View {
  METADATA_HEADER(PageInfoBubbleView, views::View)

 public:
  static constexpr char kWidgetName[] = "PageInfoBubble";
  // The bubble is never narrower than this.
  static constexpr int kMinBubbleWidth = 320;

  PageInfoBubbleView(content::WebContents* contents, const GURL& url);
  ~PageInfoBubbleView() override;

  // The bubble's widget for `contents` showing `url`, below
  // `anchor_in_screen`, a child of `parent`, sized to its contents; not
  // shown yet.
  static std::unique_ptr<views::Widget> CreatePageInfoBubble(
      const gfx::Rect& anchor_in_screen,
      views::Widget* parent,
      content::WebContents* contents,
      const GURL& url);

  content::WebContents* web_contents() const { return contents_; }
  const GURL& url() const { return url_; }
  views::View* page_container() const { return page_container_; }

  // Shows the main page, or the subpage about the connection's security,
  // in place of the page shown.
  void OpenMainPage();
  void OpenSecurityPage();

  // Gives the bubble's widget the bubble's preferred size; its origin stays.
  void SizeToContents();

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  void SwitchToPage(std::unique_ptr<views::View> page);

  content::WebContents* const contents_;
  const GURL url_;
  views::View* page_container_ = nullptr;
};

#endif  // CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_
