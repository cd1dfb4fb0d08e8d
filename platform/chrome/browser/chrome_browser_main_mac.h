// The Mac's steps of the browser's start-up: the application controller and
// the main menu exist before the main message loop.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_MAC_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_MAC_H_

#include <memory>

#include "chrome/browser/chrome_browser_main.h"

class AppController;

class ChromeBrowserMainPartsMac : public ChromeBrowserMainParts {
 public:
  ChromeBrowserMainPartsMac();
  ChromeBrowserMainPartsMac(const ChromeBrowserMainPartsMac&) = delete;
  ChromeBrowserMainPartsMac& operator=(const ChromeBrowserMainPartsMac&) =
      delete;
  ~ChromeBrowserMainPartsMac();

  // Creates the application controller, builds the main menu and tells the
  // controller that the main menu exists.
  void PreCreateMainMessageLoop();

  AppController* app_controller() const { return app_controller_.get(); }

 private:
  std::unique_ptr<AppController> app_controller_;
};

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_MAC_H_
