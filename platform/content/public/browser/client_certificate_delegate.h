// The answer to one client certificate request: a certificate with its key,
// or none. Destroying the delegate unanswered abandons the request.
#ifndef CONTENT_PUBLIC_BROWSER_CLIENT_CERTIFICATE_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_CLIENT_CERTIFICATE_DELEGATE_H_

#include "base/memory/scoped_refptr.h"

namespace net {
class SSLPrivateKey;
class X509Certificate;
}  // namespace net

namespace content {

class ClientCertificateDelegate {
 public:
  virtual ~ClientCertificateDelegate() = default;
  // Null `cert` continues without a certificate.
  virtual void ContinueWithCertificate(
      scoped_refptr<net::X509Certificate> cert,
      scoped_refptr<net::SSLPrivateKey> key) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CLIENT_CERTIFICATE_DELEGATE_H_
