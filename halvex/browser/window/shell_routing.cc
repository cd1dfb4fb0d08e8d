#include "halvex/browser/window/shell_routing.h"

#include "content/public/browser/page_navigator.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_link_queue.h"
#include "halvex/browser/window/shell_private_space.h"

namespace halvex {

namespace {

ShellRoutingHandler* g_handler_for_testing = nullptr;

// Whether the request is the shell window's: the feature is on and the
// browser shows in a shell window.
bool IsShellBrowser(Browser* browser) {
  return IsOneWindowEnabled() && ShellBrowserWindow::FromBrowser(browser);
}

// The handler that answers for |browser|, or null when the request is not
// the shell window's or no test handler is installed.
ShellRoutingHandler* HandlerFor(Browser* browser) {
  return IsShellBrowser(browser) ? g_handler_for_testing : nullptr;
}

}  // namespace

bool KeepProfileAlive(Profile* profile) {
  if (!IsOneWindowEnabled() || !profile) {
    return false;
  }
  if (g_handler_for_testing) {
    return g_handler_for_testing->KeepProfileAlive(profile);
  }
  return ShellPrivateSpace::KeepProfileAlive(profile);
}

bool OpenNewWindowFromPage(Browser* browser,
                           const content::OpenURLParams& params) {
  // A request with a body stays with the platform, which sends the body.
  if (!IsShellBrowser(browser) || params.post_data) {
    return false;
  }
  if (g_handler_for_testing) {
    return g_handler_for_testing->OpenNewWindowFromPage(browser, params);
  }
  return ShellLinkQueue::OpenNewWindow(browser, params);
}

void ActivateShellContents(Browser* browser, content::WebContents* contents) {
  if (!IsShellBrowser(browser)) {
    return;
  }
  if (g_handler_for_testing) {
    g_handler_for_testing->ActivateShellContents(browser, contents);
    return;
  }
  ShellLinkQueue::ActivateContents(browser, contents);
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
