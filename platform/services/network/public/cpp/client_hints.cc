/*
 * Turns a hint's number into its header name by binary search over one constant table that is
 * checked for order at compile time. Both public functions read that table, and the views they
 * return point at static storage.
 */
#include "services/network/public/cpp/client_hints.h"

#include <algorithm>
#include <iterator>

namespace network {

namespace {

// The numbers need not be contiguous: 7 is absent, so an entry's index is not its number and the
// table cannot be indexed by value.
constexpr ClientHintName kClientHints[] = {
    {0, "device-memory"},
    {1, "dpr"},
    {2, "width"},
    {3, "viewport-width"},
    {4, "rtt"},
    {5, "downlink"},
    {6, "ect"},
    {8, "sec-ch-ua-arch"},
    {9, "sec-ch-ua-platform-version"},
    {10, "sec-ch-ua-model"},
    {11, "sec-ch-ua"},
    {12, "sec-ch-ua-full-version"},
    {13, "sec-ch-ua-platform"},
    {14, "sec-ch-ua-mobile"},
    {15, "sec-ch-ua-full-version-list"},
    {16, "sec-ch-ua-bitness"},
    {17, "sec-ch-prefers-color-scheme"},
    {18, "sec-ch-viewport-height"},
    {19, "sec-ch-device-memory"},
    {20, "sec-ch-dpr"},
    {21, "sec-ch-width"},
    {22, "sec-ch-viewport-width"},
    {23, "sec-ch-ua-wow64"},
    {24, "save-data"},
    {25, "sec-ch-prefers-reduced-motion"},
    {26, "sec-ch-ua-form-factors"},
    {27, "sec-ch-prefers-reduced-transparency"},
};

// A row added out of order stops the build; otherwise the binary search could miss hints that are
// present.
static_assert(std::is_sorted(std::begin(kClientHints),
                             std::end(kClientHints),
                             [](const ClientHintName& a,
                                const ClientHintName& b) {
                               return a.value < b.value;
                             }));

}  // namespace

std::span<const ClientHintName> GetClientHintNameTable() {
  return kClientHints;
}

std::string_view FindClientHintName(int value) {
  // This finds the first entry not below the value, which still has to be compared: 7 lands on
  // entry 8 and gives an empty name, and 28 runs off the end.
  const auto found = std::lower_bound(
      std::begin(kClientHints), std::end(kClientHints), value,
      [](const ClientHintName& hint, int v) { return hint.value < v; });
  return found != std::end(kClientHints) && found->value == value
             ? found->name
             : std::string_view();
}

}  // namespace network
