// The browser's answers to the page info's texts for one tab and address.
#ifndef CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_UI_DELEGATE_H_
#define CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_UI_DELEGATE_H_

#include "components/page_info/page_info_ui_delegate.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

class ChromePageInfoUiDelegate : public PageInfoUiDelegate {
 public:
  ChromePageInfoUiDelegate(content::WebContents* web_contents,
                           const GURL& site_url);
  ~ChromePageInfoUiDelegate() override;

  // PageInfoUiDelegate: the system's own permission settings decide.
  bool IsBlockedBySystem(ContentSettingsType type) override;

 private:
  content::WebContents* const web_contents_;
  const GURL site_url_;
};

#endif  // CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_UI_DELEGATE_H_
