#include "halvex/browser/window/shell_browser_window.h"

#include <map>

#include "base/no_destructor.h"

namespace halvex {
namespace {

std::map<const Browser*, ShellBrowserWindow*>& Adapters() {
  static base::NoDestructor<std::map<const Browser*, ShellBrowserWindow*>>
      adapters;
  return *adapters;
}

}  // namespace

ShellBrowserWindow::ShellBrowserWindow(ShellWindow* window, Browser* browser)
    : window_(window), browser_(browser) {
  Adapters()[browser] = this;
}

ShellBrowserWindow::~ShellBrowserWindow() {
  auto it = Adapters().find(browser_);
  if (it != Adapters().end() && it->second == this) {
    Adapters().erase(it);
  }
}

// static
ShellBrowserWindow* ShellBrowserWindow::FromBrowser(const Browser* browser) {
  auto it = Adapters().find(browser);
  return it == Adapters().end() ? nullptr : it->second;
}

}  // namespace halvex
