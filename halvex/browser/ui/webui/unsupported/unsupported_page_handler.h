// The unsupported page's handler: the platform pages Halvex turns away, and
// opening one of them once, in place of the notice.
#ifndef HALVEX_BROWSER_UI_WEBUI_UNSUPPORTED_UNSUPPORTED_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_UNSUPPORTED_UNSUPPORTED_PAGE_HANDLER_H_

#include <string>

#include "halvex/browser/ui/webui/unsupported/unsupported.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace content {
class WebContents;
}

namespace halvex {

class UnsupportedPageHandler : public unsupported::mojom::PageHandler {
 public:
  // `contents`: the tab that shows the notice.
  UnsupportedPageHandler(
      mojo::PendingReceiver<unsupported::mojom::PageHandler> receiver,
      content::WebContents* contents);
  UnsupportedPageHandler(const UnsupportedPageHandler&) = delete;
  UnsupportedPageHandler& operator=(const UnsupportedPageHandler&) = delete;
  ~UnsupportedPageHandler() override;

  // unsupported::mojom::PageHandler:
  // The turned-away hosts in the platform's order; an entry is
  // internal-only when it is a debugging page and the local state does not
  // allow those.
  void GetBlockedPages(GetBlockedPagesCallback callback) override;
  // Opens `url` (display or internal form) in the notice's tab in place of
  // the notice, past the redirect, when it names a turned-away page;
  // anything else is ignored.
  void OpenBlockedPage(const std::string& url) override;

 private:
  mojo::Receiver<unsupported::mojom::PageHandler> receiver_;
  content::WebContents* const contents_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_UNSUPPORTED_UNSUPPORTED_PAGE_HANDLER_H_
