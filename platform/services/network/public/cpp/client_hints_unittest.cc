#include "services/network/public/cpp/client_hints.h"

#include "gtest/gtest.h"

namespace network {
namespace {

TEST(ClientHintsTest, NamesKnownHintsOnly) {
  struct Case {
    int value;
    std::string_view name;
  } cases[] = {
      {0, "device-memory"},
      {13, "sec-ch-ua-platform"},
      {27, "sec-ch-prefers-reduced-transparency"},
      {7, ""},
      {-1, ""},
      {28, ""},
      {1 << 30, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindClientHintName(c.value), c.name) << c.value;
  }
  // Every entry of the table is found by its own number.
  for (const ClientHintName& hint : GetClientHintNameTable()) {
    EXPECT_EQ(FindClientHintName(hint.value), hint.name);
  }
}

}  // namespace
}  // namespace network
