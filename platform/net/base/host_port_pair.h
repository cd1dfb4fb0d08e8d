/*
 * Pairs a host with a 16-bit port and formats them as one text.
 */
#ifndef NET_BASE_HOST_PORT_PAIR_H_
#define NET_BASE_HOST_PORT_PAIR_H_

#include <cstdint>
#include <string>

namespace net {

class HostPortPair {
 public:
  HostPortPair() = default;
  HostPortPair(std::string host, uint16_t port)
      : host_(std::move(host)), port_(port) {}

  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  // "host:port" ("[v6]:port" for IPv6 literals).
  std::string ToString() const {
    // A colon marks an IPv6 literal, so host_ is expected without brackets: "::1" with port 80
    // gives "[::1]:80".
    const bool v6 = host_.find(':') != std::string::npos;
    return (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
  }

 private:
  std::string host_;
  uint16_t port_ = 0;
};

}  // namespace net

#endif  // NET_BASE_HOST_PORT_PAIR_H_
