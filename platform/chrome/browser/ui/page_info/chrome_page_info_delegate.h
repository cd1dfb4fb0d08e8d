// The browser's answers to a tab's page info: the tab's security state,
// the profile's settings, cookie rules and chosen objects, the profile's
// certificate decisions, the certificate viewer and the reload prompt.
#ifndef CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_DELEGATE_H_
#define CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_DELEGATE_H_

#include <string>

#include "components/page_info/page_info_delegate.h"

class Profile;

namespace content {
class WebContents;
}

class ChromePageInfoDelegate : public PageInfoDelegate {
 public:
  explicit ChromePageInfoDelegate(content::WebContents* web_contents);
  ~ChromePageInfoDelegate() override;

  // PageInfoDelegate:
  security_state::VisibleSecurityState GetVisibleSecurityState() override;
  HostContentSettingsMap* GetContentSettings() override;
  content_settings::CookieSettings* GetCookieSettings() override;
  content_settings::PageSpecificContentSettings*
  GetPageSpecificContentSettings() override;
  permissions::ObjectPermissionContextBase* GetChooserContext(
      ContentSettingsType data_type) override;
  bool HasCertificateErrorBypass(const std::string& host) override;
  void RevokeCertificateErrorBypass(const std::string& host) override;
  void ShowCertificateViewer(net::X509Certificate* certificate) override;
  void ShowReloadPrompt() override;

 private:
  Profile* GetProfile() const;

  content::WebContents* const web_contents_;
};

#endif  // CHROME_BROWSER_UI_PAGE_INFO_CHROME_PAGE_INFO_DELEGATE_H_
