// An HTTP authentication challenge and the credentials that answer it.
#ifndef NET_BASE_AUTH_H_
#define NET_BASE_AUTH_H_

#include <string>

#include "url/origin.h"

namespace net {

struct AuthChallengeInfo {
  // The challenge came from a proxy, not from the server.
  bool is_proxy = false;
  // Who asked: scheme, host and port.
  url::Origin challenger;
  // The authentication scheme ("basic", "digest") and the realm.
  std::string scheme;
  std::string realm;
};

struct AuthCredentials {
  std::u16string username;
  std::u16string password;
};

}  // namespace net

#endif  // NET_BASE_AUTH_H_
