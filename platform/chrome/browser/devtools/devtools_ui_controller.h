// The browser's side of docked DevTools: told when the DevTools docked to
// one of the browser's pages come, go or move, it asks its delegate (the
// browser's window) to lay out again the dock that shows that page.
#ifndef CHROME_BROWSER_DEVTOOLS_DEVTOOLS_UI_CONTROLLER_H_
#define CHROME_BROWSER_DEVTOOLS_DEVTOOLS_UI_CONTROLLER_H_

#include "ui/base/unowned_user_data/unowned_user_data_host.h"

class Browser;

namespace content {
class WebContents;
}

class DevtoolsUIController {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // Lays out the dock that shows `contents` again; a non-zero
    // `update_contents` also lets the dock show the DevTools' own page.
    // Whether the dock's layout changed; false when no dock shows it.
    virtual bool UpdateDevtoolsForContents(content::WebContents* contents,
                                           int update_contents) = 0;
    // The controller goes; it asks nothing afterwards.
    virtual void OnDevtoolsUIControllerDestroying() = 0;
  };

  static const int kDataKeyImpl;
  static constexpr const int& kDataKey = kDataKeyImpl;

  DevtoolsUIController(Browser* browser, Delegate* delegate);
  DevtoolsUIController(const DevtoolsUIController&) = delete;
  DevtoolsUIController& operator=(const DevtoolsUIController&) = delete;
  ~DevtoolsUIController();

  // The controller of `browser`, or null.
  static DevtoolsUIController* FromBrowser(Browser* browser);

  // The DevTools docked to `inspected`, a page of this browser, changed;
  // whether its dock's layout changed.
  bool OnDockedDevtoolsChanged(content::WebContents* inspected);

 private:
  Delegate* const delegate_;
  ui::ScopedUnownedUserData<DevtoolsUIController> registration_;
};

#endif  // CHROME_BROWSER_DEVTOOLS_DEVTOOLS_UI_CONTROLLER_H_
