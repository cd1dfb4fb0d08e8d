/*
 * Derives a page's security level from its visible state. The safe-browsing status comes first,
 * then the scheme and certificate.
 */
#include "components/security_state/core/security_state.h"

namespace security_state {

VisibleSecurityState::VisibleSecurityState() = default;
VisibleSecurityState::VisibleSecurityState(const VisibleSecurityState&) =
    default;
VisibleSecurityState& VisibleSecurityState::operator=(
    const VisibleSecurityState&) = default;
VisibleSecurityState::~VisibleSecurityState() = default;

SecurityLevel GetSecurityLevel(const VisibleSecurityState& state) {
  // A safety tip alone does not make a page dangerous: over https with a verified certificate it
  // is still SECURE.
  if (state.malicious_content_status != MALICIOUS_CONTENT_STATUS_NONE &&
      state.malicious_content_status != MALICIOUS_CONTENT_STATUS_SAFETY_TIP) {
    return DANGEROUS;
  }
  if (state.url.SchemeIs("https") || state.url.SchemeIs("wss")) {
    // Without a certificate, nothing vouches for the connection yet.
    if (!state.certificate) {
      return NONE;
    }
    return state.cert_error ? DANGEROUS : SECURE;
  }
  return state.url.SchemeIs("http") ? WARNING : NONE;
}

}  // namespace security_state
