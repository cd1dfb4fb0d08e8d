// A server's request for a client certificate.
#ifndef NET_SSL_SSL_CERT_REQUEST_INFO_H_
#define NET_SSL_SSL_CERT_REQUEST_INFO_H_

#include "base/memory/ref_counted.h"
#include "net/base/host_port_pair.h"

namespace net {

class SSLCertRequestInfo
    : public base::RefCountedThreadSafe<SSLCertRequestInfo> {
 public:
  SSLCertRequestInfo() = default;
  HostPortPair host_and_port;

 private:
  friend class base::RefCountedThreadSafe<SSLCertRequestInfo>;
  ~SSLCertRequestInfo() = default;
};

}  // namespace net

#endif  // NET_SSL_SSL_CERT_REQUEST_INFO_H_
