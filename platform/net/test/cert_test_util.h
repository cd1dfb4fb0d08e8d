// Certificates made for tests: self-signed DER with the given names.
#ifndef NET_TEST_CERT_TEST_UTIL_H_
#define NET_TEST_CERT_TEST_UTIL_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace net {

// Name entries as (short name, value), e.g. {"CN", "Ann"}, {"O", "Acme"}.
using CertNameEntries = std::vector<std::pair<std::string, std::string>>;

// Valid from now for |valid_seconds| (negative: expired that long ago).
std::vector<uint8_t> MakeTestCertificateDer(const CertNameEntries& subject,
                                            const CertNameEntries& issuer,
                                            long valid_seconds = 3600);

}  // namespace net

#endif  // NET_TEST_CERT_TEST_UTIL_H_
