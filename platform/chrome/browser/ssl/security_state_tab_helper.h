// The security state of a tab's page: the connection's certificate and
// whether it verified, and what safe browsing found. A new page starts
// with nothing known.
#ifndef CHROME_BROWSER_SSL_SECURITY_STATE_TAB_HELPER_H_
#define CHROME_BROWSER_SSL_SECURITY_STATE_TAB_HELPER_H_

#include "components/security_state/core/security_state.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class SecurityStateTabHelper
    : public content::WebContentsObserver,
      public content::WebContentsUserData<SecurityStateTabHelper> {
 public:
  ~SecurityStateTabHelper() override;

  security_state::VisibleSecurityState GetVisibleSecurityState();
  security_state::SecurityLevel GetSecurityLevel();

  // What the network stack and safe browsing report for the current page.
  void SetCertificate(scoped_refptr<net::X509Certificate> certificate,
                      bool cert_error);
  void SetMaliciousContentStatus(security_state::MaliciousContentStatus status);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  friend class content::WebContentsUserData<SecurityStateTabHelper>;
  explicit SecurityStateTabHelper(content::WebContents* contents);

  scoped_refptr<net::X509Certificate> certificate_;
  bool cert_error_ = false;
  security_state::MaliciousContentStatus malicious_ =
      security_state::MALICIOUS_CONTENT_STATUS_NONE;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_SSL_SECURITY_STATE_TAB_HELPER_H_
