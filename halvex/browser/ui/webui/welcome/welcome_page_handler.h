// The welcome page's handler: the page's state (the keys of the new-tab
// shortcut, the import offer, whether this is the run's first welcome
// card) and the page's requests to end the welcome or open the import,
// which go to the card hosting the page. A page opened in a tab has no
// card: its requests do nothing.
#ifndef HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_PAGE_HANDLER_H_

#include "halvex/browser/ui/webui/welcome/welcome.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace content {
class WebContents;
}

namespace halvex {

class ShellWelcomeCard;

class WelcomePageHandler : public welcome::mojom::PageHandler {
 public:
  // `web_contents` is the page's; it outlives the handler.
  WelcomePageHandler(
      content::WebContents* web_contents,
      mojo::PendingReceiver<welcome::mojom::PageHandler> receiver);
  WelcomePageHandler(const WelcomePageHandler&) = delete;
  WelcomePageHandler& operator=(const WelcomePageHandler&) = delete;
  ~WelcomePageHandler() override;

  // welcome::mojom::PageHandler:
  void GetState(GetStateCallback callback) override;
  void FinishAndOpenCommandBar() override;
  void Finish() override;
  void OpenImport() override;

 private:
  // The card hosting the page, or null.
  ShellWelcomeCard* card() const;

  content::WebContents* const web_contents_;
  mojo::Receiver<welcome::mojom::PageHandler> receiver_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_PAGE_HANDLER_H_
