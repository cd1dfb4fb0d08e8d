// The URL handlers that let the platform load halvex:// addresses as the
// chrome:// pages they name, send platform pages Halvex does not serve to
// its unsupported page, and show every loaded chrome:// address in display
// form.
#ifndef HALVEX_BROWSER_UI_WEBUI_DISPLAY_SCHEME_H_
#define HALVEX_BROWSER_UI_WEBUI_DISPLAY_SCHEME_H_

#include <string>
#include <vector>

#include "url/gurl.h"

namespace content {
class BrowserContext;
class BrowserURLHandler;
}  // namespace content

namespace halvex {

// Adds RewriteDisplaySchemeUrl as a forward-only pair.
void AddDisplaySchemeRewriter(content::BrowserURLHandler* handler);
// Adds ReverseDisplaySchemeUrl as a reverse-only pair.
void AddDisplaySchemeReverser(content::BrowserURLHandler* handler);

// Forward handler: halvex:// becomes chrome://, then an unsupported
// platform page becomes the unsupported page's address. Always false, so
// the handlers after it run on the result. Nothing with the feature off.
bool RewriteDisplaySchemeUrl(GURL* url, content::BrowserContext* context);

// Reverse handler: a loaded chrome:// URL is shown as the address the
// unsupported page carries, or in display form. True for every chrome://
// URL with the feature on, which ends the reverse pass.
bool ReverseDisplaySchemeUrl(GURL* url, content::BrowserContext* context);

// The feature is on, the URL is an unsupported platform page and the
// unsupported page is not opening exactly it.
bool ShouldRedirectToUnsupported(const GURL& url);

// A valid chrome:// URL of one of the platform's own hosts that Halvex
// does not serve (hidden pages allowed), not ending with ".top-chrome".
bool IsUnsupportedChromeUrl(const GURL& url);

// The platform's hosts that Halvex turns away, in the platform list's
// order: each entry cut at its first "/", without the supported hosts
// (hidden pages allowed), ".top-chrome" hosts and repeats.
std::vector<std::string> GetUnsupportedHosts();

// True only while a pass is stored and its whole text equals `url`'s.
bool IsUnsupportedPageBypassed(const GURL& url);

// Stores `url` as the one-time pass, replacing a stored one.
void SetUnsupportedPageBypass(const GURL& url);
// Empties the pass.
void ClearUnsupportedPageBypass();

// Stores the pass for the length of the unsupported page's navigation to
// the address it carries, and empties it afterwards.
class ScopedUnsupportedPageBypass {
 public:
  explicit ScopedUnsupportedPageBypass(const GURL& url);
  ScopedUnsupportedPageBypass(const ScopedUnsupportedPageBypass&) = delete;
  ScopedUnsupportedPageBypass& operator=(const ScopedUnsupportedPageBypass&) =
      delete;
  ~ScopedUnsupportedPageBypass();
};

// Halvex's hidden internal pages are reachable.
bool AreHiddenInternalPagesEnabled();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_DISPLAY_SCHEME_H_
