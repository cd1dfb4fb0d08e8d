// The controller of halvex://welcome: its data source (the page's files and
// the settings interface's page script) and the two factories the page
// binds, its own and the settings page's, so that the page can change
// settings without leaving the card.
#ifndef HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/welcome/welcome.mojom.h"
#include "halvex/browser/ui/webui/welcome/welcome_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class WelcomeUI : public ShellMojoPageUI,
                  public welcome::mojom::PageHandlerFactory,
                  public settings::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "welcome";

  explicit WelcomeUI(content::WebUI* web_ui);
  WelcomeUI(const WelcomeUI&) = delete;
  WelcomeUI& operator=(const WelcomeUI&) = delete;
  ~WelcomeUI() override;

  // Each drops the previous pipe of its factory and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<welcome::mojom::PageHandlerFactory> receiver);
  void BindSettingsInterface(
      mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver);
  // The binder of the settings interface reaches BindSettingsInterface.
  void BindInterface(
      mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver) {
    BindSettingsInterface(std::move(receiver));
  }

  // welcome::mojom::PageHandlerFactory:
  // Replaces the page's handler.
  void CreatePageHandler(
      mojo::PendingReceiver<welcome::mojom::PageHandler> handler) override;
  // settings::mojom::PageHandlerFactory:
  // Stores a new settings handler, then destroys the previous one.
  void CreatePageHandler(
      mojo::PendingRemote<settings::mojom::Page> page,
      mojo::PendingReceiver<settings::mojom::PageHandler> handler) override;

  WelcomePageHandler* page_handler() const { return handler_.get(); }
  SettingsPageHandler* settings_handler() const {
    return settings_handler_.get();
  }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<welcome::mojom::PageHandlerFactory> factory_receiver_{this};
  mojo::Receiver<settings::mojom::PageHandlerFactory> settings_receiver_{this};
  std::unique_ptr<WelcomePageHandler> handler_;
  std::unique_ptr<SettingsPageHandler> settings_handler_;
};

// The page's config: chrome://welcome, on exactly while the one-window
// feature is.
using WelcomeUIConfig = ShellPageUIConfigFor<WelcomeUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_WELCOME_WELCOME_UI_H_
