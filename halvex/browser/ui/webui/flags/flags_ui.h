// The controller of halvex://flags: its data source, and the factory that
// makes the page's one handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/flags/flags.mojom.h"
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class FlagsUI : public ShellMojoPageUI,
                public flags::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "flags";

  explicit FlagsUI(content::WebUI* web_ui);
  FlagsUI(const FlagsUI&) = delete;
  FlagsUI& operator=(const FlagsUI&) = delete;
  ~FlagsUI() override;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<flags::mojom::PageHandlerFactory> receiver);

  // flags::mojom::PageHandlerFactory:
  // Stores a new handler (over the local state), then destroys the
  // previous one.
  void CreatePageHandler(
      mojo::PendingRemote<flags::mojom::Page> page,
      mojo::PendingReceiver<flags::mojom::PageHandler> handler) override;

  FlagsPageHandler* page_handler() const { return page_handler_.get(); }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<flags::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<FlagsPageHandler> page_handler_;
};

// The page's config: chrome://flags, on exactly while the one-window
// feature is.
using FlagsUIConfig = ShellPageUIConfigFor<FlagsUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_UI_H_
