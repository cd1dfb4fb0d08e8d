// Halvex shows, takes and stores the platform's internal chrome:// pages
// under its display scheme: halvex://<host>/<path> names the same page as
// chrome://<host>/<path>. Also the table of internal hosts Halvex supports
// and the wrapping of other internal addresses into the unsupported page's
// address. Pure functions; safe on any thread.
#ifndef HALVEX_BROWSER_CORE_INTERNAL_URL_H_
#define HALVEX_BROWSER_CORE_INTERNAL_URL_H_

#include <array>
#include <string>
#include <string_view>

#include "url/gurl.h"

namespace halvex {

inline constexpr char kInternalScheme[] = "chrome";
inline constexpr char kDisplayScheme[] = "halvex";
inline constexpr char kUnsupportedPageHost[] = "unsupported";
inline constexpr char kUnsupportedPageAddressKey[] = "address=";

// The hosts of Halvex's own pages.
inline constexpr std::array<std::string_view, 10> kInternalPageHosts = {
    "settings",  "extensions", "favorites", "footprints", "sites",
    "developer", "version",    "flags",     "components", "credits",
};

// Further internal hosts that Halvex supports.
inline constexpr std::array<std::string_view, 10> kOtherInternalHosts = {
    "chrome-urls", "about",        "history", "downloads", "bookmarks",
    "newtab",      "new-tab-page", "print",   "inspect",   "unsupported",
};

// Supported only where the caller allows hidden pages.
inline constexpr std::array<std::string_view, 2> kHiddenInternalHosts = {
    "accessibility",
    "lab",
};

// True when the URL's scheme is "chrome" or "halvex"; it need not be valid.
bool IsInternalUrl(const GURL& url);

// A valid chrome:// URL becomes halvex://; anything else is unchanged.
GURL ToDisplayUrl(const GURL& url);

// A valid halvex:// URL becomes chrome://; anything else is unchanged.
GURL ToInternalUrl(const GURL& url);

// True when the specs are equal, or the specs of their display forms are.
bool InternalUrlsEqual(const GURL& a, const GURL& b);

// halvex://<host><path>; `path` begins with "/".
GURL MakeDisplayUrl(std::string_view host, std::string_view path);

// Text that begins with "chrome:" (ASCII case ignored) gets "halvex:" in
// its place, and the reverse; other text is returned unchanged.
std::u16string ToDisplayText(const std::u16string& text);
std::u16string ToInternalText(const std::u16string& text);

// Whether Halvex serves or allows the internal page of `host` (exact,
// case-sensitive). The hidden hosts count only when `allow_hidden`.
bool IsSupportedInternalHost(std::string_view host, bool allow_hidden);

// chrome://unsupported/?address=<escaped display form of url>.
GURL MakeUnsupportedPageUrl(const GURL& url);

// The display address carried by an unsupported-page address, when it is a
// halvex:// address of a host that is not supported; else an empty URL.
GURL GetUnsupportedPageAddress(const GURL& url, bool allow_hidden);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_INTERNAL_URL_H_
