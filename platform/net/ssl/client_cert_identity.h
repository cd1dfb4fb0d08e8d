// A client certificate together with the way to its private key, which is
// fetched asynchronously (the keychain may ask the user).
#ifndef NET_SSL_CLIENT_CERT_IDENTITY_H_
#define NET_SSL_CLIENT_CERT_IDENTITY_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"
#include "net/ssl/ssl_private_key.h"

namespace net {

class ClientCertIdentity {
 public:
  using PrivateKeyCallback =
      base::OnceCallback<void(scoped_refptr<SSLPrivateKey>)>;

  explicit ClientCertIdentity(scoped_refptr<X509Certificate> certificate)
      : certificate_(std::move(certificate)) {}
  virtual ~ClientCertIdentity() = default;

  X509Certificate* certificate() const { return certificate_.get(); }
  // Answers later on the current sequence (null when the key is gone).
  virtual void AcquirePrivateKey(PrivateKeyCallback callback) = 0;

 private:
  scoped_refptr<X509Certificate> certificate_;
};

using ClientCertIdentityList = std::vector<std::unique_ptr<ClientCertIdentity>>;

}  // namespace net

#endif  // NET_SSL_CLIENT_CERT_IDENTITY_H_
