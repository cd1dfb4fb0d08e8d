// The browser side of the new-tab page: here, its part in the new-tab
// footer.
#ifndef CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_HANDLER_H_

#include <vector>

#include "chrome/browser/ui/views/new_tab_footer/footer_controller.h"

class Browser;

class NewTabPageHandler
    : public new_tab_footer::NewTabFooterController::Observer {
 public:
  // `browser` shows the page.
  explicit NewTabPageHandler(Browser* browser);
  NewTabPageHandler(const NewTabPageHandler&) = delete;
  NewTabPageHandler& operator=(const NewTabPageHandler&) = delete;
  ~NewTabPageHandler() override;

  // Starts observing the window's footer controller, which a window that
  // shows new-tab pages must have.
  void ObserveFooterController();
  // Tells the page whether the footer is shown.
  void UpdateFooterVisibility();

  // What the page was told, in order.
  const std::vector<bool>& reported_footer_visibility() const {
    return reported_footer_visibility_;
  }

  void OnFooterVisibilityUpdated(bool visible) override;

 private:
  // Whether the window has the footer this handler works with.
  static bool WindowHasNoFooter();

  Browser* const browser_;
  new_tab_footer::NewTabFooterController* observed_ = nullptr;
  std::vector<bool> reported_footer_visibility_;
};

#endif  // CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_HANDLER_H_
