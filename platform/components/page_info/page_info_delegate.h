// What the page info asks of the browser that shows it: the page's
// security state, the profile's settings and chosen objects, the user's
// certificate decisions and the certificate viewer.
#ifndef COMPONENTS_PAGE_INFO_PAGE_INFO_DELEGATE_H_
#define COMPONENTS_PAGE_INFO_PAGE_INFO_DELEGATE_H_

#include <string>

#include "components/content_settings/core/common/content_settings_types.h"
#include "components/security_state/core/security_state.h"

class HostContentSettingsMap;

namespace content_settings {
class CookieSettings;
class PageSpecificContentSettings;
}  // namespace content_settings

namespace net {
class X509Certificate;
}

namespace permissions {
class ObjectPermissionContextBase;
}

class PageInfoDelegate {
 public:
  virtual ~PageInfoDelegate() = default;

  virtual security_state::VisibleSecurityState GetVisibleSecurityState() = 0;
  virtual HostContentSettingsMap* GetContentSettings() = 0;
  virtual content_settings::CookieSettings* GetCookieSettings() = 0;
  // The page's record of site data; null when it has none.
  virtual content_settings::PageSpecificContentSettings*
  GetPageSpecificContentSettings() = 0;
  // The chosen objects of |data_type|; null when the profile keeps none.
  virtual permissions::ObjectPermissionContextBase* GetChooserContext(
      ContentSettingsType data_type) = 0;
  virtual bool HasCertificateErrorBypass(const std::string& host) = 0;
  virtual void RevokeCertificateErrorBypass(const std::string& host) = 0;
  virtual void ShowCertificateViewer(net::X509Certificate* certificate) = 0;
  // Asks the user to reload the page so that changed settings apply.
  virtual void ShowReloadPrompt() = 0;
};

#endif  // COMPONENTS_PAGE_INFO_PAGE_INFO_DELEGATE_H_
