/*
 * Keeps what was reported about a tab's current page and combines it with the visible URL into a
 * snapshot, from which the security level is computed on each request. Reports come in through the
 * setters and hold until a new document commits in the main frame. A report for a new page
 * therefore has to arrive after that navigation has finished here, or it is wiped with the old
 * ones.
 */
#include "chrome/browser/ssl/security_state_tab_helper.h"

#include <utility>

#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(SecurityStateTabHelper);

SecurityStateTabHelper::SecurityStateTabHelper(content::WebContents* contents)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<SecurityStateTabHelper>(*contents) {}

SecurityStateTabHelper::~SecurityStateTabHelper() = default;

security_state::VisibleSecurityState
SecurityStateTabHelper::GetVisibleSecurityState() {
  security_state::VisibleSecurityState state;
  state.url = GetWebContents().GetVisibleURL();
  state.certificate = certificate_;
  state.cert_error = cert_error_;
  state.malicious_content_status = malicious_;
  return state;
}

security_state::SecurityLevel SecurityStateTabHelper::GetSecurityLevel() {
  // Nothing is cached, so a setter call shows in the very next level.
  return security_state::GetSecurityLevel(GetVisibleSecurityState());
}

void SecurityStateTabHelper::SetCertificate(
    scoped_refptr<net::X509Certificate> certificate,
    bool cert_error) {
  certificate_ = std::move(certificate);
  cert_error_ = cert_error;
}

void SecurityStateTabHelper::SetMaliciousContentStatus(
    security_state::MaliciousContentStatus status) {
  malicious_ = status;
}

void SecurityStateTabHelper::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Subframe loads, navigations that did not commit and same-document moves leave the page in
  // place, so its findings stay. Without the last test a jump to a fragment would drop the
  // certificate of a page that is still showing.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument()) {
    certificate_ = nullptr;
    cert_error_ = false;
    malicious_ = security_state::MALICIOUS_CONTENT_STATUS_NONE;
  }
}
