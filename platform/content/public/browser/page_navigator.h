// A request to open an address from a page or the browser.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_NAVIGATOR_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_NAVIGATOR_H_

#include <optional>
#include <string>

#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

struct OpenURLParams {
  OpenURLParams(const GURL& url,
                WindowOpenDisposition disposition,
                bool is_renderer_initiated)
      : url(url),
        disposition(disposition),
        is_renderer_initiated(is_renderer_initiated) {}

  GURL url;
  WindowOpenDisposition disposition;
  // The page itself started the navigation (not the browser).
  bool is_renderer_initiated;
  // The origin of the document that started it, for a page's request.
  std::optional<url::Origin> initiator_origin;
  // The request came with a user gesture.
  bool user_gesture = false;
  // How the navigation came to be, kept with its entry.
  ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
  // The body of a POST request; none for other requests.
  std::optional<std::string> post_data;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_NAVIGATOR_H_
