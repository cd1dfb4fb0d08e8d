// What the internal pages ask of the system: the platform name, the accent
// colour, pictures of the space symbols and the system's version text.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_HELPERS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_HELPERS_MAC_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvex {

// "mac".
std::string GetPlatformName();

// The system accent colour in sRGB as "#rrggbb" (lower case), or "unset"
// when it has no sRGB form.
std::string GetAccentColorHex();

// A `size` x `size` transparent PNG with the system symbol `name` drawn in
// black at medium weight, fitted into 80% of the size and centred ("sun"
// draws "sun.max"); nothing for a name the system cannot draw or a size
// outside 1 to 512.
std::optional<std::vector<uint8_t>> RenderSpaceSymbolPng(
    const std::string& name,
    int size);

// "macOS " and the system's version text.
std::string GetOSVersionText();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_HELPERS_MAC_H_
