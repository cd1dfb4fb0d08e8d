/*
 * Decides whether a URL points at the local machine, by name or by loopback address, without any
 * DNS lookup.
 */
#include "net/base/url_util.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace net {

namespace {

bool IsLoopbackAddress(const std::string& host) {
  in_addr v4 = {};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6 = {};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) {
      return true;
    }
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace

bool IsLocalHostname(std::string_view host) {
  std::string name = base::ToLowerASCII(host);
  if (!name.empty() && name.back() == '.') {
    name.pop_back();
  }
  // The dot in the suffix keeps "notlocalhost" out while "a.localhost" matches.
  return name == "localhost" || name.ends_with(".localhost");
}

bool IsLocalhost(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  const std::string host = url.HostNoBrackets();
  return IsLocalHostname(host) ||
         (url.HostIsIPAddress() && IsLoopbackAddress(host));
}

}  // namespace net
