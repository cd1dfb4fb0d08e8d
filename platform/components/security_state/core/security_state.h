// How secure the page shown in a tab is: what the connection and the
// safe-browsing checks reported for it, and the level that follows.
#ifndef COMPONENTS_SECURITY_STATE_CORE_SECURITY_STATE_H_
#define COMPONENTS_SECURITY_STATE_CORE_SECURITY_STATE_H_

#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"
#include "url/gurl.h"

namespace security_state {

enum SecurityLevel {
  NONE = 0,
  WARNING = 1,
  SECURE = 3,
  DANGEROUS = 5,
};

// What safe browsing found on the page.
enum MaliciousContentStatus {
  MALICIOUS_CONTENT_STATUS_NONE = 0,
  MALICIOUS_CONTENT_STATUS_MALWARE = 1,
  MALICIOUS_CONTENT_STATUS_SOCIAL_ENGINEERING = 2,
  MALICIOUS_CONTENT_STATUS_UNWANTED_SOFTWARE = 3,
  // A safety tip: the site looks like another one.
  MALICIOUS_CONTENT_STATUS_SAFETY_TIP = 4,
};

struct VisibleSecurityState {
  VisibleSecurityState();
  VisibleSecurityState(const VisibleSecurityState&);
  VisibleSecurityState& operator=(const VisibleSecurityState&);
  ~VisibleSecurityState();

  GURL url;
  // The server's certificate; null without a secure connection.
  scoped_refptr<net::X509Certificate> certificate;
  // The certificate did not verify (the user went on anyway).
  bool cert_error = false;
  MaliciousContentStatus malicious_content_status =
      MALICIOUS_CONTENT_STATUS_NONE;
};

SecurityLevel GetSecurityLevel(const VisibleSecurityState& state);

}  // namespace security_state

#endif  // COMPONENTS_SECURITY_STATE_CORE_SECURITY_STATE_H_
