// Questions about URLs that the network stack answers.
#ifndef NET_BASE_URL_UTIL_H_
#define NET_BASE_URL_UTIL_H_

#include <string_view>

class GURL;

namespace net {

// True for the host "localhost" or a name ending in ".localhost" (without
// case, a trailing dot ignored) and for a loopback IP address (127.0.0.0/8,
// ::1, and ::ffff:127.x.y.z).
bool IsLocalHostname(std::string_view host);
bool IsLocalhost(const GURL& url);

}  // namespace net

#endif  // NET_BASE_URL_UTIL_H_
