// The private key of a client certificate. Signing happens where the key
// lives (the keychain); here the key is a handle with a name.
#ifndef NET_SSL_SSL_PRIVATE_KEY_H_
#define NET_SSL_SSL_PRIVATE_KEY_H_

#include <string>

#include "base/memory/ref_counted.h"

namespace net {

class SSLPrivateKey : public base::RefCountedThreadSafe<SSLPrivateKey> {
 public:
  explicit SSLPrivateKey(std::string provider_name)
      : provider_name_(std::move(provider_name)) {}
  const std::string& GetProviderName() const { return provider_name_; }

 private:
  friend class base::RefCountedThreadSafe<SSLPrivateKey>;
  ~SSLPrivateKey() = default;
  const std::string provider_name_;
};

}  // namespace net

#endif  // NET_SSL_SSL_PRIVATE_KEY_H_
