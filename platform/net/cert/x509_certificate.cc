/*
 * Turns DER bytes into a certificate object by letting OpenSSL parse them and copying out the
 * names and the expiry. CreateFromBytes holds the X509 only for the length of the call, so nothing
 * in the result points into OpenSSL memory. Bytes that do not parse give null, while an unreadable
 * name entry or date only leaves that value out.
 */
#include "net/cert/x509_certificate.h"

#include <openssl/x509.h>

#include <ctime>
#include <memory>

namespace net {

namespace {

struct X509Deleter {
  void operator()(X509* x509) const { X509_free(x509); }
};

std::vector<std::string> Entries(X509_NAME* name, int nid) {
  std::vector<std::string> values;
  // The search starts after the index it is given, so -1 begins at the first entry and passing
  // back the last hit moves on to the next.
  int index = -1;
  while ((index = X509_NAME_get_index_by_NID(name, nid, index)) >= 0) {
    X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, index);
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
    unsigned char* utf8 = nullptr;
    int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length >= 0 && utf8) {
      values.emplace_back(reinterpret_cast<char*>(utf8),
                          static_cast<size_t>(length));
    }
    OPENSSL_free(utf8);
  }
  return values;
}

CertPrincipal ReadPrincipal(X509_NAME* name) {
  CertPrincipal principal;
  if (!name) {
    return principal;
  }
  std::vector<std::string> common_names = Entries(name, NID_commonName);
  if (!common_names.empty()) {
    principal.common_name = common_names.front();
  }
  principal.organization_names = Entries(name, NID_organizationName);
  principal.organization_unit_names = Entries(name, NID_organizationalUnitName);
  return principal;
}

base::Time ReadTime(const ASN1_TIME* time) {
  struct tm parts = {};
  // The null check matters: OpenSSL takes a null time to mean the current time.
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) {
    return base::Time();
  }
  // timegm reads the fields as UTC; mktime would shift them by the local zone.
  return base::Time::FromSecondsSinceUnixEpoch(
      static_cast<double>(timegm(&parts)));
}

}  // namespace

std::string CertPrincipal::GetDisplayName() const {
  if (!common_name.empty()) {
    return common_name;
  }
  if (!organization_names.empty()) {
    return organization_names.front();
  }
  if (!organization_unit_names.empty()) {
    return organization_unit_names.front();
  }
  return std::string();
}

// static
scoped_refptr<X509Certificate> X509Certificate::CreateFromBytes(
    const std::vector<uint8_t>& der) {
  if (der.empty()) {
    return nullptr;
  }
  const unsigned char* cursor = der.data();
  std::unique_ptr<X509, X509Deleter> x509(
      d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  // d2i_X509 moves the cursor past what it parsed, so a cursor short of the end means trailing
  // bytes.
  if (!x509 || cursor != der.data() + der.size()) {
    return nullptr;
  }
  scoped_refptr<X509Certificate> certificate(new X509Certificate());
  certificate->subject_ = ReadPrincipal(X509_get_subject_name(x509.get()));
  certificate->issuer_ = ReadPrincipal(X509_get_issuer_name(x509.get()));
  certificate->valid_expiry_ = ReadTime(X509_get0_notAfter(x509.get()));
  certificate->der_ = der;
  return certificate;
}

}  // namespace net
