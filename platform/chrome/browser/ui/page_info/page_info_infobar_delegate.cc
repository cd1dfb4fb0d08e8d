/*
 * Offers a reload through an infobar on the tab. Create hands the delegate to an infobar and the
 * infobar to the tab's manager, and accepting it reloads the page.
 */
#include "chrome/browser/ui/page_info/page_info_infobar_delegate.h"

#include <memory>

#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/infobar.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

// static
void PageInfoInfoBarDelegate::Create(content::WebContents* web_contents) {
  infobars::ContentInfoBarManager* manager =
      infobars::ContentInfoBarManager::FromWebContents(web_contents);
  // A tab without a manager gets no infobar, and the caller is not told.
  if (!manager) {
    return;
  }
  // The constructor is private, so make_unique cannot build the delegate and plain new is used.
  // The infobar then owns it.
  manager->AddInfoBar(std::make_unique<infobars::InfoBar>(
      std::unique_ptr<ConfirmInfoBarDelegate>(
          new PageInfoInfoBarDelegate(web_contents))));
}

PageInfoInfoBarDelegate::PageInfoInfoBarDelegate(
    content::WebContents* web_contents)
    : web_contents_(web_contents) {}

PageInfoInfoBarDelegate::~PageInfoInfoBarDelegate() = default;

infobars::InfoBarDelegate::InfoBarIdentifier
PageInfoInfoBarDelegate::GetIdentifier() const {
  return PAGE_INFO_INFOBAR_DELEGATE;
}

std::u16string PageInfoInfoBarDelegate::GetMessageText() const {
  return u"To apply your updated settings to this site, reload this page";
}

int PageInfoInfoBarDelegate::GetButtons() const {
  return BUTTON_OK;
}

// The button argument is ignored because GetButtons offers only OK.
std::u16string PageInfoInfoBarDelegate::GetButtonLabel(InfoBarButton) const {
  return u"Reload";
}

bool PageInfoInfoBarDelegate::Accept() {
  // The true argument asks for a repost check, so a page that came from a form post is not
  // silently sent again.
  web_contents_->GetController().Reload(content::ReloadType::NORMAL, true);
  // True lets the infobar close.
  return true;
}
