#include "halvex/browser/ui/webui/display_scheme.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "chrome/browser/browser_about_handler.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/browser_url_handler.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/internal_url.h"

namespace halvex {

namespace {

// The address the unsupported page is opening right now; none otherwise.
// The URL handlers run on the UI thread only.
std::optional<GURL>& BypassedUrl() {
  static base::NoDestructor<std::optional<GURL>> url;
  return *url;
}

// A platform list entry's host: the part before its first "/".
std::string_view EntryHost(std::string_view entry) {
  return entry.substr(0, entry.find('/'));
}

bool IsTopChromeHost(std::string_view host) {
  return base::EndsWith(host, chrome::kChromeUITopChromeDomain);
}

// The address an unsupported-page address carries, when loading it leads
// back to exactly this unsupported-page address; else an empty URL. A
// hand-made address (escaped differently, or naming a page that is not
// redirected) is then shown as itself, so the address shown always loads
// the page shown.
GURL GetRoundTripUnsupportedAddress(const GURL& url) {
  GURL carried =
      GetUnsupportedPageAddress(url, AreHiddenInternalPagesEnabled());
  if (!carried.is_valid()) {
    return GURL();
  }
  GURL internal = ToInternalUrl(carried);
  if (!IsUnsupportedChromeUrl(internal) ||
      MakeUnsupportedPageUrl(internal) != url) {
    return GURL();
  }
  return carried;
}

bool IsPlatformChromeHost(std::string_view host) {
  return std::any_of(
      chrome::kChromeHostURLs.begin(), chrome::kChromeHostURLs.end(),
      [host](std::string_view entry) { return EntryHost(entry) == host; });
}

}  // namespace

void AddDisplaySchemeRewriter(content::BrowserURLHandler* handler) {
  handler->AddHandlerPair(&RewriteDisplaySchemeUrl,
                          content::BrowserURLHandler::null_handler());
}

void AddDisplaySchemeReverser(content::BrowserURLHandler* handler) {
  handler->AddHandlerPair(content::BrowserURLHandler::null_handler(),
                          &ReverseDisplaySchemeUrl);
}

bool RewriteDisplaySchemeUrl(GURL* url, content::BrowserContext* context) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  if (url->is_valid() && url->SchemeIs(kDisplayScheme)) {
    *url = ToInternalUrl(*url);
  }
  // The platform's about: and alias addresses (about:gpu, chrome://sync)
  // become internal pages only later in the chain; they are judged by the
  // page they name, so that no alias opens a page Halvex does not serve.
  GURL page = *url;
  WillHandleBrowserAboutURL(&page, context);
  if (ShouldRedirectToUnsupported(page)) {
    *url = MakeUnsupportedPageUrl(page);
  }
  return false;
}

bool ReverseDisplaySchemeUrl(GURL* url, content::BrowserContext*) {
  if (!IsOneWindowEnabled() || !url->SchemeIs(kInternalScheme)) {
    return false;
  }
  GURL carried = GetRoundTripUnsupportedAddress(*url);
  *url = carried.is_valid() ? carried : ToDisplayUrl(*url);
  return true;
}

bool ShouldRedirectToUnsupported(const GURL& url) {
  return IsOneWindowEnabled() && IsUnsupportedChromeUrl(url) &&
         !IsUnsupportedPageBypassed(url);
}

bool IsUnsupportedChromeUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs(kInternalScheme)) {
    return false;
  }
  std::string_view host = url.host_piece();
  return !IsSupportedInternalHost(host, /*allow_hidden=*/true) &&
         !IsTopChromeHost(host) && IsPlatformChromeHost(host);
}

std::vector<std::string> GetUnsupportedHosts() {
  std::vector<std::string> hosts;
  for (std::string_view entry : chrome::kChromeHostURLs) {
    const std::string_view host = EntryHost(entry);
    if (IsSupportedInternalHost(host, /*allow_hidden=*/true) ||
        IsTopChromeHost(host) ||
        std::find(hosts.begin(), hosts.end(), host) != hosts.end()) {
      continue;
    }
    hosts.emplace_back(host);
  }
  return hosts;
}

bool IsUnsupportedPageBypassed(const GURL& url) {
  const std::optional<GURL>& bypassed = BypassedUrl();
  return bypassed && bypassed->spec() == url.spec();
}

void SetUnsupportedPageBypass(const GURL& url) {
  BypassedUrl() = url;
}

void ClearUnsupportedPageBypass() {
  BypassedUrl().reset();
}

ScopedUnsupportedPageBypass::ScopedUnsupportedPageBypass(const GURL& url) {
  SetUnsupportedPageBypass(url);
}

ScopedUnsupportedPageBypass::~ScopedUnsupportedPageBypass() {
  ClearUnsupportedPageBypass();
}

bool AreHiddenInternalPagesEnabled() {
  return true;
}

}  // namespace halvex
