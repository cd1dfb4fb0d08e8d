// The hosts of the platform's own internal (chrome://) pages.
#ifndef CHROME_COMMON_WEBUI_URL_CONSTANTS_H_
#define CHROME_COMMON_WEBUI_URL_CONSTANTS_H_

#include <array>
#include <string_view>

namespace chrome {

inline constexpr char kChromeUIAboutHost[] = "about";
inline constexpr char kChromeUIAccessibilityHost[] = "accessibility";
inline constexpr char kChromeUIChromeURLsHost[] = "chrome-urls";
inline constexpr char kChromeUINewTabHost[] = "newtab";
inline constexpr char kChromeUINewTabPageHost[] = "new-tab-page";
inline constexpr char kChromeUINewTabURL[] = "chrome://newtab/";
inline constexpr char kChromeUINewTabPageURL[] = "chrome://new-tab-page/";
inline constexpr char kChromeUIPrintHost[] = "print";
inline constexpr char kChromeUISyncHost[] = "sync";
inline constexpr char kChromeUISyncInternalsHost[] = "sync-internals";
// Hosts of the browser's own window parts drawn as pages end with this.
inline constexpr char kChromeUITopChromeDomain[] = ".top-chrome";

// Every host the platform serves a chrome:// page for.
inline constexpr std::array<std::string_view, 31> kChromeHostURLs = {
    "about",
    "accessibility",
    "bookmarks",
    "chrome-urls",
    "components",
    "crashes",
    "credits",
    "device-log",
    "downloads",
    "extensions",
    "flags",
    "gpu",
    "help",
    "history",
    "inspect",
    "management",
    "media-internals",
    "net-internals",
    "new-tab-page",
    "newtab",
    "password-manager",
    "policy",
    "print",
    "settings",
    "sync-internals",
    "system",
    "tab-search.top-chrome",
    "version",
    "webrtc-internals",
    "welcome",
    "whats-new",
};

}  // namespace chrome

#endif  // CHROME_COMMON_WEBUI_URL_CONSTANTS_H_
