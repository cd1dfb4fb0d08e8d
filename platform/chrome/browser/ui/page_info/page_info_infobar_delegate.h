// The infobar that asks to reload a page after its site settings changed
// in the page info.
#ifndef CHROME_BROWSER_UI_PAGE_INFO_PAGE_INFO_INFOBAR_DELEGATE_H_
#define CHROME_BROWSER_UI_PAGE_INFO_PAGE_INFO_INFOBAR_DELEGATE_H_

#include "components/infobars/core/confirm_infobar_delegate.h"

namespace content {
class WebContents;
}

class PageInfoInfoBarDelegate : public ConfirmInfoBarDelegate {
 public:
  // Adds the infobar to the tab (which must have an infobar manager).
  static void Create(content::WebContents* web_contents);

  ~PageInfoInfoBarDelegate() override;

  // ConfirmInfoBarDelegate:
  InfoBarIdentifier GetIdentifier() const override;
  std::u16string GetMessageText() const override;
  int GetButtons() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool Accept() override;

 private:
  explicit PageInfoInfoBarDelegate(content::WebContents* web_contents);

  content::WebContents* const web_contents_;
};

#endif  // CHROME_BROWSER_UI_PAGE_INFO_PAGE_INFO_INFOBAR_DELEGATE_H_
