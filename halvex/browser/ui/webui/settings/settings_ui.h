// The controller of halvex://settings: its data source, and the factory
// that makes the page's one handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class SettingsUI : public ShellMojoPageUI,
                   public settings::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "settings";

  explicit SettingsUI(content::WebUI* web_ui);
  SettingsUI(const SettingsUI&) = delete;
  SettingsUI& operator=(const SettingsUI&) = delete;
  ~SettingsUI() override;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver);

  // settings::mojom::PageHandlerFactory:
  // Stores a new handler, then destroys the previous one.
  void CreatePageHandler(
      mojo::PendingRemote<settings::mojom::Page> page,
      mojo::PendingReceiver<settings::mojom::PageHandler> handler) override;

  SettingsPageHandler* page_handler() const { return page_handler_.get(); }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<settings::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<SettingsPageHandler> page_handler_;
};

// The page's config: chrome://settings, on exactly while the one-window
// feature is.
using SettingsUIConfig = ShellPageUIConfigFor<SettingsUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
