// The browser side of the customize side panel: here, its part in the
// new-tab footer.
#ifndef CHROME_BROWSER_UI_WEBUI_SIDE_PANEL_CUSTOMIZE_CHROME_CUSTOMIZE_CHROME_PAGE_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_SIDE_PANEL_CUSTOMIZE_CHROME_CUSTOMIZE_CHROME_PAGE_HANDLER_H_

#include "chrome/browser/ui/views/new_tab_footer/footer_controller.h"

class Browser;

class CustomizeChromePageHandler
    : public new_tab_footer::NewTabFooterController::Observer {
 public:
  explicit CustomizeChromePageHandler(Browser* browser);
  CustomizeChromePageHandler(const CustomizeChromePageHandler&) = delete;
  CustomizeChromePageHandler& operator=(const CustomizeChromePageHandler&) =
      delete;
  ~CustomizeChromePageHandler() override;

  // Starts observing the window's footer controller, which it must have.
  void ObserveFooterController();
  bool observing() const { return observed_ != nullptr; }

  void OnFooterVisibilityUpdated(bool visible) override {}

 private:
  Browser* const browser_;
  new_tab_footer::NewTabFooterController* observed_ = nullptr;
};

#endif  // CHROME_BROWSER_UI_WEBUI_SIDE_PANEL_CUSTOMIZE_CHROME_CUSTOMIZE_CHROME_PAGE_HANDLER_H_
