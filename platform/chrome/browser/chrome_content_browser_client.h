// The browser layer's client of the content layer's browser process.
#ifndef CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
#define CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "chrome/browser/chrome_content_browser_client_parts.h"
#include "content/public/browser/content_browser_client.h"

// Holds what feature areas and tests plug into the browser client. Both hooks are consulted at
// call time, so they must be set before the call they are meant to affect.
class ChromeContentBrowserClient : public content::ContentBrowserClient {
 public:
  // The first alternative to a failed navigation's error page that the
  // browser asks (a test or policy may set it); null declines.
  using EarlyErrorPageOverride = base::RepeatingCallback<
      std::unique_ptr<content::AlternativeErrorPageOverrideInfo>(
          content::NavigationHandle* navigation,
          int32_t error_code)>;

  ChromeContentBrowserClient();
  ~ChromeContentBrowserClient() override;

  // Takes ownership; there is no way to remove a part again. A part added after
  // BrowserURLHandlerCreated has run adds nothing to that handler.
  void AddExtraPart(std::unique_ptr<ChromeContentBrowserClientParts> part);
  // One slot, not a list: a second call discards the first override.
  void SetEarlyErrorPageOverride(EarlyErrorPageOverride early_override);

  // The order in which this adds handlers is part of its behaviour; a new pair must be placed with
  // regard to which earlier handlers accept the same URLs.
  void BrowserURLHandlerCreated(content::BrowserURLHandler* handler) override;
  void GetAdditionalViewSourceSchemes(
      std::vector<std::string>* additional_schemes) override;
  std::vector<std::unique_ptr<blink::URLLoaderThrottle>>
  CreateURLLoaderThrottles(const network::ResourceRequest& request,
                           content::BrowserContext* browser_context,
                           int frame_tree_node_id,
                           std::optional<int64_t> navigation_id) override;
  // Asks its sources from the most specific to the most general and returns the first non-null
  // answer. The early override is not given the browser context.
  std::unique_ptr<content::AlternativeErrorPageOverrideInfo>
  GetAlternativeErrorPageOverrideInfo(content::NavigationHandle* navigation,
                                      content::BrowserContext* browser_context,
                                      int32_t error_code) override;
  void RegisterBrowserInterfaceBindersForFrame(
      content::RenderFrameHost* render_frame_host,
      mojo::BinderMapWithContext<content::RenderFrameHost*>* map) override;

  // The platform's URL handlers, by name.
  static bool HandleNewTabPageLocationOverride(
      GURL* url,
      content::BrowserContext* browser_context);
  // The handlers share one contract: true means the URL is settled and the pass stops, false means
  // it was left unchanged for the next handler.
  static bool HandleNewTabURLRewrite(GURL* url,
                                     content::BrowserContext* browser_context);
  static bool HandleNewTabURLReverseRewrite(
      GURL* url,
      content::BrowserContext* browser_context);
  static bool HandleWebUI(GURL* url, content::BrowserContext* browser_context);
  // Accepts by scheme alone, while HandleWebUI needs a registered config for the URL.
  static bool HandleWebUIReverse(GURL* url,
                                 content::BrowserContext* browser_context);

 private:
  // Kept in the order added, which is also the order they are called in.
  std::vector<std::unique_ptr<ChromeContentBrowserClientParts>> extra_parts_;
  // Null until set, and then skipped.
  EarlyErrorPageOverride early_error_page_override_;
};

#endif  // CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
