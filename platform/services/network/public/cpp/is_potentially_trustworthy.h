// Whether content from an origin is delivered securely enough to be trusted
// with powerful features: https and wss, file, and the loopback hosts.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_

#include <string>

#include "url/origin.h"

namespace network {

inline bool IsOriginPotentiallyTrustworthy(const url::Origin& origin) {
  if (origin.opaque()) {
    return false;
  }
  const std::string& scheme = origin.scheme();
  if (scheme == "https" || scheme == "wss" || scheme == "file" ||
      scheme == "chrome") {
    return true;
  }
  const std::string& host = origin.host();
  return host == "localhost" || host.ends_with(".localhost") ||
         host.starts_with("127.") || host == "[::1]";
}

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_IS_POTENTIALLY_TRUSTWORTHY_H_
