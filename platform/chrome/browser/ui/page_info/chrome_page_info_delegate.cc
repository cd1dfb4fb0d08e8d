/*
 * Answers page info's questions about one tab by passing them to the services that hold the data.
 * Security state and page-specific settings hang on the tab itself, while content settings, cookie
 * rules, chosen objects and certificate exceptions belong to its profile and are shared with the
 * profile's other tabs. Nothing is cached here, so each call asks the service afresh.
 */
#include "chrome/browser/ui/page_info/chrome_page_info_delegate.h"

#include "chrome/browser/certificate_viewer.h"
#include "chrome/browser/content_settings/cookie_settings_factory.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/permissions/chooser_context_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/ssl/stateful_ssl_host_state_delegate.h"
#include "chrome/browser/ui/page_info/page_info_infobar_delegate.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "content/public/browser/web_contents.h"

// The tab is held by a bare pointer and used without a null check, so it must be non-null and
// outlive this delegate.
ChromePageInfoDelegate::ChromePageInfoDelegate(
    content::WebContents* web_contents)
    : web_contents_(web_contents) {}

ChromePageInfoDelegate::~ChromePageInfoDelegate() = default;

Profile* ChromePageInfoDelegate::GetProfile() const {
  return Profile::FromBrowserContext(web_contents_->GetBrowserContext());
}

security_state::VisibleSecurityState
ChromePageInfoDelegate::GetVisibleSecurityState() {
  // The helper is made on first use, so a tab that has none yet still gets an answer.
  return SecurityStateTabHelper::GetOrCreateForWebContents(web_contents_)
      ->GetVisibleSecurityState();
}

HostContentSettingsMap* ChromePageInfoDelegate::GetContentSettings() {
  return HostContentSettingsMapFactory::GetForProfile(GetProfile());
}

content_settings::CookieSettings* ChromePageInfoDelegate::GetCookieSettings() {
  return CookieSettingsFactory::GetForProfile(GetProfile());
}

content_settings::PageSpecificContentSettings*
ChromePageInfoDelegate::GetPageSpecificContentSettings() {
  return content_settings::PageSpecificContentSettings::
      GetOrCreateForWebContents(web_contents_);
}

permissions::ObjectPermissionContextBase*
ChromePageInfoDelegate::GetChooserContext(ContentSettingsType data_type) {
  return ChooserContextFactory::GetForProfile(GetProfile(), data_type);
}

bool ChromePageInfoDelegate::HasCertificateErrorBypass(
    const std::string& host) {
  // Only the host is passed, so the answer does not depend on the port or path of the page.
  return StatefulSSLHostStateDelegate::ForBrowserContext(
             web_contents_->GetBrowserContext())
      ->HasAllowException(host);
}

void ChromePageInfoDelegate::RevokeCertificateErrorBypass(
    const std::string& host) {
  // Acts on the same store that HasCertificateErrorBypass reads, so the revocation reaches beyond
  // this tab to the whole browser context.
  StatefulSSLHostStateDelegate::ForBrowserContext(
      web_contents_->GetBrowserContext())
      ->RevokeUserAllowExceptions(host);
}

void ChromePageInfoDelegate::ShowCertificateViewer(
    net::X509Certificate* certificate) {
  ::ShowCertificateViewer(web_contents_, nullptr, certificate);
}

void ChromePageInfoDelegate::ShowReloadPrompt() {
  // Only offers the reload; the page is reloaded when the user accepts the infobar.
  PageInfoInfoBarDelegate::Create(web_contents_);
}
