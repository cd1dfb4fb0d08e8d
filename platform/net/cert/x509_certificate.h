// A parsed X.509 certificate (DER, through OpenSSL): its subject, issuer,
// expiry and bytes.
#ifndef NET_CERT_X509_CERTIFICATE_H_
#define NET_CERT_X509_CERTIFICATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"

namespace net {

// The names of a certificate's subject or issuer.
struct CertPrincipal {
  std::string common_name;
  std::vector<std::string> organization_names;
  std::vector<std::string> organization_unit_names;

  // The common name, else the first organization, else the first unit;
  // empty when there is none.
  std::string GetDisplayName() const;
};

class X509Certificate : public base::RefCountedThreadSafe<X509Certificate> {
 public:
  // Null when `der` is not one whole DER certificate.
  static scoped_refptr<X509Certificate> CreateFromBytes(
      const std::vector<uint8_t>& der);

  const CertPrincipal& subject() const { return subject_; }
  const CertPrincipal& issuer() const { return issuer_; }
  const std::vector<uint8_t>& der() const { return der_; }
  // The end of the certificate's validity; null when it cannot be read.
  base::Time valid_expiry() const { return valid_expiry_; }

 private:
  friend class base::RefCountedThreadSafe<X509Certificate>;
  X509Certificate() = default;
  ~X509Certificate() = default;

  CertPrincipal subject_;
  CertPrincipal issuer_;
  std::vector<uint8_t> der_;
  base::Time valid_expiry_;
};

}  // namespace net

#endif  // NET_CERT_X509_CERTIFICATE_H_
