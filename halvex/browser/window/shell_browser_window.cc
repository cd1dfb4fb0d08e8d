#include "halvex/browser/window/shell_browser_window.h"

#include <map>
#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/core/halvex_features.h"

namespace halvex {

namespace {

std::map<const Browser*, ShellBrowserWindow*>& Adapters() {
  static base::NoDestructor<std::map<const Browser*, ShellBrowserWindow*>>
      adapters;
  return *adapters;
}

ShellBrowserWindowFactory& FactoryForTesting() {
  static base::NoDestructor<ShellBrowserWindowFactory> factory;
  return *factory;
}

}  // namespace

// static
ShellBrowserWindow* ShellBrowserWindow::FromBrowser(const Browser* browser) {
  if (!browser) {
    return nullptr;
  }
  auto it = Adapters().find(browser);
  return it == Adapters().end() ? nullptr : it->second;
}

ShellBrowserWindow::ShellBrowserWindow(Browser* browser) : browser_(browser) {
  CHECK(browser_);
  CHECK(Adapters().emplace(browser_, this).second)
      << "a browser has one shell window adapter";
}

ShellToastHook* ShellBrowserWindow::GetToastHook() {
  return nullptr;
}

ShellBrowserWindow::~ShellBrowserWindow() {
  Unregister();
}

void ShellBrowserWindow::Unregister() {
  if (registered_) {
    Adapters().erase(browser_);
    registered_ = false;
  }
}

bool IsInMainShellWindow(const Browser* browser) {
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  return adapter && !adapter->IsInPopupWindow();
}

ShellBrowserWindow* CreateShellBrowserWindow(
    std::unique_ptr<Browser>& browser) {
  if (!IsOneWindowEnabled() || !browser) {
    return nullptr;
  }
  switch (browser->type()) {
    case Browser::TYPE_NORMAL:
    case Browser::TYPE_POPUP:
    // The stand-in has no web-app controllers: every app popup qualifies.
    case Browser::TYPE_APP_POPUP:
      break;
    default:
      return nullptr;
  }
  const ShellBrowserWindowFactory& factory = FactoryForTesting();
  // No shell window exists yet: the platform builds its own window.
  return factory ? factory.Run(browser) : nullptr;
}

void SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory factory) {
  FactoryForTesting() = std::move(factory);
}

}  // namespace halvex
