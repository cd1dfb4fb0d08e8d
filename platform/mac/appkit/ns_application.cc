#include "mac/appkit/ns_application.h"

#include <utility>

#include "mac/appkit/ns_menu.h"

// static
NSApplication* NSApplication::sharedApplication() {
  static NSApplication* const application = new NSApplication();
  return application;
}

NSApplication::NSApplication() = default;
NSApplication::~NSApplication() = default;

void NSApplication::setMainMenu(std::unique_ptr<NSMenu> menu) {
  main_menu_ = std::move(menu);
}

void NSApplication::ResetForTesting() {
  main_menu_.reset();
}
