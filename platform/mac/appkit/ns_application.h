// The Mac's application object, as far as the browser's application
// controller uses it: the menu bar's main menu.
#ifndef MAC_APPKIT_NS_APPLICATION_H_
#define MAC_APPKIT_NS_APPLICATION_H_

#include <memory>

class NSMenu;

class NSApplication {
 public:
  // The one application object (NSApp).
  static NSApplication* sharedApplication();

  NSApplication(const NSApplication&) = delete;
  NSApplication& operator=(const NSApplication&) = delete;

  // Null until one is set.
  NSMenu* mainMenu() const { return main_menu_.get(); }
  // The application keeps `menu`; the menu it replaces is destroyed.
  void setMainMenu(std::unique_ptr<NSMenu> menu);

  // Back to the state of a new application.
  void ResetForTesting();

 private:
  NSApplication();
  ~NSApplication();

  std::unique_ptr<NSMenu> main_menu_;
};

#endif  // MAC_APPKIT_NS_APPLICATION_H_
