// The hosts of the platform's own internal (chrome://) pages.
#ifndef CHROME_COMMON_WEBUI_URL_CONSTANTS_H_
#define CHROME_COMMON_WEBUI_URL_CONSTANTS_H_

#include <array>
#include <string_view>

namespace chrome {

// Holds the hosts of internal pages as compile-time constants, along with a fixed table of the
// hosts to list. The table spells its hosts out and is not tied to the constants, so renaming a
// host means changing both. Its size is written out too: one entry beyond 91 does not compile,
// while one fewer leaves an empty view at the end. Once paths are cut off, "history" and "omnibox"
// each occur twice, so code that needs distinct hosts has to drop the repeats.
inline constexpr char kChromeUIAboutHost[] = "about";
inline constexpr char kChromeUIAccessibilityHost[] = "accessibility";
inline constexpr char kChromeUIChromeURLsHost[] = "chrome-urls";
inline constexpr char kChromeUINewTabHost[] = "newtab";
inline constexpr char kChromeUINewTabPageHost[] = "new-tab-page";
// A whole address, unlike the host constants; it repeats kChromeUINewTabHost and must change with
// it. The final "/" matches the form a parsed standard URL has, so the two can be compared as
// strings.
inline constexpr char kChromeUINewTabURL[] = "chrome://newtab/";
inline constexpr char kChromeUINewTabPageURL[] = "chrome://new-tab-page/";
inline constexpr char kChromeUIPrintHost[] = "print";
// Not in kChromeHostURLs, although "sync-internals" is: having a constant does not put a host on
// the list.
inline constexpr char kChromeUISyncHost[] = "sync";
inline constexpr char kChromeUISyncInternalsHost[] = "sync-internals";
// Hosts of the browser's own window parts drawn as pages end with this.
inline constexpr char kChromeUIWelcomeHost[] = "welcome";
// The leading dot makes this a suffix for whole labels: "tab-search.top-chrome" ends with it, a
// bare "top-chrome" does not. Three entries of the table below have it.
inline constexpr char kChromeUITopChromeDomain[] = ".top-chrome";

// The hosts the platform lists on its chrome://chrome-urls page. An entry
// may carry a path after its host; the host is the part before the first
// "/".
inline constexpr std::array<std::string_view, 91> kChromeHostURLs = {
    "about",
    "accessibility",
    "actor-internals",
    "app-service-internals",
    "bookmarks",
    "autofill-internals",
    "bluetooth-internals",
    "chrome-urls",
    "components",
    "commerce-internals",
    "connectors-internals",
    "contextual-cueing-internals",
    "credits",
    "crashes",
    "critical-actions-internals",
    "cross-device-signin-qr-bubble",
    "downloads",
    "device-log",
    "download-internals",
    "extensions",
    "flags",
    "family-link-user-internals",
    "gcm-internals",
    "history",
    "history/syncedTabs",
    "history-clusters-internals",
    "inspect",
    "interstitials",
    "iwa-dev",
    "local-state",
    "management",
    "media-engagement",
    "metrics-internals",
    "newtab",
    "net-export",
    "net-internals",
    "omnibox",
    "omnibox/aim-eligibility",
    "on-device-internals",
    "optimization-guide-internals",
    "password-manager-internals",
    "password-manager",
    "policy",
    "print",
    "predictors",
    "prefs-internals",
    "profile-internals",
    "quota-internals",
    "signin-internals",
    "settings",
    "site-engagement",
    "skills",
    "subresource-filter-internals",
    "suggest-internals",
    "ntp-tiles-internals",
    "safe-browsing",
    "sync-internals",
    "terms",
    "translate-internals",
    "tab-search.top-chrome",
    "read-later.top-chrome",
    "updater",
    "usb-internals",
    "user-actions",
    "version",
    "web-app-internals",
    "blob-internals",
    "dino",
    "gpu",
    "histograms",
    "indexeddb-internals",
    "media-internals",
    "network-errors",
    "process-internals",
    "serviceworker-internals",
    "tracing",
    "ukm",
    "webrtc-internals",
    "new-tab-page",
    "apps",
    "help",
    "new-tab-page-third-party",
    "system",
    "whats-new",
    "history-side-panel.top-chrome",
    "discards",
    "app-settings",
    "extensions-internals",
    "webrtc-logs",
    "webnn-internals",
    "webui-browser",
};

}  // namespace chrome

#endif  // CHROME_COMMON_WEBUI_URL_CONSTANTS_H_
