// The hosts that told the browser, over a secure connection, to be reached
// only over HTTPS (their dynamic HSTS entries): each with the entry's
// expiry and whether it covers subdomains, taken from the
// Strict-Transport-Security headers of responses.
#ifndef NET_HTTP_TRANSPORT_SECURITY_STATE_H_
#define NET_HTTP_TRANSPORT_SECURITY_STATE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/time/time.h"
#include "url/gurl.h"

namespace net {

class TransportSecurityState {
 public:
  struct STSState {
    base::Time last_observed;
    base::Time expiry;
    bool include_subdomains = false;
  };

  TransportSecurityState();
  TransportSecurityState(const TransportSecurityState&) = delete;
  TransportSecurityState& operator=(const TransportSecurityState&) = delete;
  ~TransportSecurityState();

  // Reads the header's value ("max-age=31536000; includeSubDomains") that
  // a response of `url` carried, at `now`. Only a response over https from
  // a host name (not an IP address) counts; a max-age of 0 deletes the
  // host's entry. False when the header is ignored: a non-secure URL, an
  // IP address, a value that is not well formed (no max-age, a directive
  // twice, a bad number).
  bool AddHSTSHeader(const GURL& url, std::string_view value, base::Time now);
  // Adds an entry directly.
  void AddHSTS(std::string_view host,
               base::Time expiry,
               bool include_subdomains,
               base::Time now);

  // The entry of exactly `host` (lower case), while it has not expired.
  std::optional<STSState> GetDynamicSTSState(std::string_view host,
                                             base::Time now) const;
  // Whether `host` is to be reached over HTTPS: an entry of its own, or
  // one of a parent domain that covers subdomains.
  bool ShouldUpgradeToSSL(std::string_view host, base::Time now) const;
  // Deletes the host's entry; true when there was one.
  bool DeleteDynamicDataForHost(std::string_view host);

 private:
  std::map<std::string, STSState, std::less<>> entries_;
};

// Parses a Strict-Transport-Security value; false when it is malformed.
bool ParseHSTSHeader(std::string_view value,
                     base::TimeDelta* max_age,
                     bool* include_subdomains);

}  // namespace net

#endif  // NET_HTTP_TRANSPORT_SECURITY_STATE_H_
