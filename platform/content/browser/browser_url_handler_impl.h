/*
 * Declares the ordered list of URL handler pairs behind the BrowserURLHandler interface. Forward
 * functions run before a load and reverse functions afterwards, both in the order AddHandlerPair()
 * received them. The static view-source functions keep no state, so they can be called without a
 * list.
 */
#ifndef CONTENT_BROWSER_BROWSER_URL_HANDLER_IMPL_H_
#define CONTENT_BROWSER_BROWSER_URL_HANDLER_IMPL_H_

#include <memory>
#include <utility>
#include <vector>

#include "content/public/browser/browser_url_handler.h"

namespace content {

class BrowserURLHandlerImpl : public BrowserURLHandler {
 public:
  using HandlerPair = std::pair<URLHandler, URLHandler>;

  // Returns the concrete type, which hides the base class's function of the same name and gives
  // access to url_handlers().
  static BrowserURLHandlerImpl* GetInstance();

  // A list with the content layer's handlers only, and then the browser
  // client's when `with_browser_client`; for tests that build their own.
  explicit BrowserURLHandlerImpl(bool with_browser_client = true);
  BrowserURLHandlerImpl(const BrowserURLHandlerImpl&) = delete;
  BrowserURLHandlerImpl& operator=(const BrowserURLHandlerImpl&) = delete;
  ~BrowserURLHandlerImpl() override;

  void RewriteURLIfNecessary(GURL* url,
                             BrowserContext* browser_context,
                             bool* reverse_on_redirect) override;
  bool ReverseURLRewrite(GURL* url,
                         const GURL& original,
                         BrowserContext* browser_context) override;
  void AddHandlerPair(URLHandler handler, URLHandler reverse_handler) override;

  const std::vector<HandlerPair>& url_handlers() const { return url_handlers_; }

  // The content layer's own handlers.
  static bool HandleDebugURL(GURL* url, BrowserContext* browser_context);
  static bool HandleViewSource(GURL* url, BrowserContext* browser_context);
  static bool ReverseViewSource(GURL* url, BrowserContext* browser_context);

 private:
  // Order is precedence. Either half of a pair may be null: a null forward half makes the entry
  // reverse-only, a null reverse half forward-only.
  std::vector<HandlerPair> url_handlers_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSER_URL_HANDLER_IMPL_H_
