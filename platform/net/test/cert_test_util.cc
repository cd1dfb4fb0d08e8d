/*
 * Builds a throwaway X.509 certificate with OpenSSL and returns its DER bytes. A fresh P-256 key
 * is both the certified key and the signing key, whatever issuer name is given, and it is freed at
 * the end, so the caller gets no private key.
 */
#include "net/test/cert_test_util.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace net {

namespace {

void AddEntries(X509_NAME* name, const CertNameEntries& entries) {
  for (const auto& [field, value] : entries) {
    X509_NAME_add_entry_by_txt(
        name, field.c_str(), MBSTRING_UTF8,
        reinterpret_cast<const unsigned char*>(value.data()),
        static_cast<int>(value.size()), -1, 0);
  }
}

}  // namespace

std::vector<uint8_t> MakeTestCertificateDer(const CertNameEntries& subject,
                                            const CertNameEntries& issuer,
                                            long valid_seconds) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* x509 = X509_new();
  // Versions count from zero, so 2 means X.509 v3.
  X509_set_version(x509, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
  // For -3600 the validity runs from 7200 to 3600 seconds ago, so the start still precedes the
  // end.
  X509_gmtime_adj(X509_getm_notBefore(x509),
                  valid_seconds < 0 ? 2 * valid_seconds : 0);
  X509_gmtime_adj(X509_getm_notAfter(x509), valid_seconds);
  AddEntries(X509_get_subject_name(x509), subject);
  AddEntries(X509_get_issuer_name(x509), issuer);
  X509_set_pubkey(x509, key);
  // The signature covers the fields set above, so signing has to come last.
  X509_sign(x509, key, EVP_sha256());
  unsigned char* der = nullptr;
  int length = i2d_X509(x509, &der);
  std::vector<uint8_t> bytes;
  if (length > 0) {
    bytes.assign(der, der + length);
  }
  OPENSSL_free(der);
  X509_free(x509);
  EVP_PKEY_free(key);
  return bytes;
}

}  // namespace net
