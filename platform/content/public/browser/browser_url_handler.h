// The ordered list of URL handlers that rewrite an address before it loads
// and that give the address shown for a loaded one.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_

#include "url/gurl.h"

namespace content {

class BrowserContext;

class BrowserURLHandler {
 public:
  // Rewrites `url` in place; true when the handler claims the URL (a
  // forward pass stops there, a reverse pass ends there).
  using URLHandler = bool (*)(GURL* url, BrowserContext* browser_context);

  // The process's handler, made on first use: the content layer's own
  // handlers first, then the ones the browser client adds.
  static BrowserURLHandler* GetInstance();

  // The empty side of a forward-only or reverse-only pair.
  static URLHandler null_handler() { return nullptr; }

  virtual ~BrowserURLHandler() = default;

  // The forward pass, for a valid URL: the forward handlers in order until
  // one returns true. `reverse_on_redirect` tells whether that handler's
  // pair has a reverse side.
  virtual void RewriteURLIfNecessary(GURL* url,
                                     BrowserContext* browser_context,
                                     bool* reverse_on_redirect) = 0;

  // The reverse pass: `url` is what was loaded, `original` what was asked
  // for before the forward pass. True when a reverse handler changed or
  // claimed `url`.
  virtual bool ReverseURLRewrite(GURL* url,
                                 const GURL& original,
                                 BrowserContext* browser_context) = 0;

  // Appends a (forward, reverse) pair; either side may be null_handler().
  virtual void AddHandlerPair(URLHandler handler,
                              URLHandler reverse_handler) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_
