#include "chrome/browser/chrome_browser_main_mac.h"

#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/ui/cocoa/main_menu_builder.h"
#include "mac/appkit/ns_application.h"
// Product hooks: the product's main menu.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_main_menu.h"

ChromeBrowserMainPartsMac::ChromeBrowserMainPartsMac() = default;
ChromeBrowserMainPartsMac::~ChromeBrowserMainPartsMac() = default;

void ChromeBrowserMainPartsMac::PreCreateMainMessageLoop() {
  app_controller_ = std::make_unique<AppController>();
  NSApplication::sharedApplication()->setMainMenu(chrome::BuildMainMenu());
  // Product hook: the product's main menu replaces the platform's before
  // the controller learns that the main menu exists.
  if (halvex::IsOneWindowEnabled()) {
    halvex::InstallShellMainMenu();
  }
  app_controller_->mainMenuCreated();
}
