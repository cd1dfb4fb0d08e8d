// The platform's own page information bubble: a small widget hung under an
// anchor rectangle that names the page's address and its security state.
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
 public:
  static constexpr char kWidgetName[] = "PageInfoBubble";

  PageInfoBubbleView(content::WebContents* contents, const GURL& url);
  ~PageInfoBubbleView() override;

  // The bubble's widget for `contents` showing `url`, below
  // `anchor_in_screen`, a child of `parent`; not shown yet.
  static std::unique_ptr<views::Widget> CreatePageInfoBubble(
      const gfx::Rect& anchor_in_screen,
      views::Widget* parent,
      content::WebContents* contents,
      const GURL& url);

  content::WebContents* web_contents() const { return contents_; }
  const GURL& url() const { return url_; }

 private:
  content::WebContents* const contents_;
  const GURL url_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_
