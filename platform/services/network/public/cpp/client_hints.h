// The client hints a browser sends, by their number as settings store
// them, with their header names.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CLIENT_HINTS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CLIENT_HINTS_H_

#include <span>
#include <string_view>

namespace network {

struct ClientHintName {
  int value;
  std::string_view name;
};

// Every hint, sorted by number.
std::span<const ClientHintName> GetClientHintNameTable();

// The header name of hint `value` (a binary search of the table); empty
// for a number that is no hint.
std::string_view FindClientHintName(int value);

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CLIENT_HINTS_H_
