#include "halvex/browser/window/shell_routing.h"

#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_browser_window.h"

namespace halvex {

namespace {

ShellRoutingHandler* g_handler_for_testing = nullptr;

// The handler that answers for |browser|, or null when the request is not
// the shell window's.
ShellRoutingHandler* HandlerFor(Browser* browser) {
  if (!IsOneWindowEnabled() || !ShellBrowserWindow::FromBrowser(browser)) {
    return nullptr;
  }
  return g_handler_for_testing;
}

}  // namespace

bool KeepProfileAlive(Profile* profile) {
  if (!IsOneWindowEnabled() || !profile || !g_handler_for_testing) {
    return false;
  }
  return g_handler_for_testing->KeepProfileAlive(profile);
}

bool OpenNewWindowFromPage(Browser* browser,
                           const content::OpenURLParams& params) {
  ShellRoutingHandler* handler = HandlerFor(browser);
  return handler && handler->OpenNewWindowFromPage(browser, params);
}

void ActivateShellContents(Browser* browser, content::WebContents* contents) {
  if (ShellRoutingHandler* handler = HandlerFor(browser)) {
    handler->ActivateShellContents(browser, contents);
  }
}

bool HandleShellBoxPageCommand(Browser* browser, int command_id) {
  ShellRoutingHandler* handler = HandlerFor(browser);
  return handler && handler->HandleShellBoxPageCommand(browser, command_id);
}

bool HandleShellBrowserCommand(Browser* browser, int command_id) {
  ShellRoutingHandler* handler = HandlerFor(browser);
  return handler && handler->HandleShellBrowserCommand(browser, command_id);
}

void SetShellRoutingHandlerForTesting(ShellRoutingHandler* handler) {
  g_handler_for_testing = handler;
}

}  // namespace halvex
