/*
 * Writes each request down before answering it, so refused requests appear in the list too.
 * Answers come from public fields that the test sets, except for keeping a profile, which depends
 * on its real downloads.
 */
#include "halvex/browser/window/test/fake_shell_routing_handler.h"

#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/page_navigator.h"

namespace halvex {

FakeShellRoutingHandler::FakeShellRoutingHandler() {
  SetShellRoutingHandlerForTesting(this);
}

FakeShellRoutingHandler::~FakeShellRoutingHandler() {
  SetShellRoutingHandlerForTesting(nullptr);
}

bool FakeShellRoutingHandler::KeepProfileAlive(Profile* profile) {
  calls_.push_back("KeepProfileAlive");
  // Looks up the manager without creating one, so a profile that never had one is answered with
  // false.
  content::DownloadManager* downloads =
      content::DownloadManager::GetForBrowserContextIfExists(profile);
  return downloads && downloads->BlockingShutdownCount() > 0;
}

bool FakeShellRoutingHandler::OpenNewWindowFromPage(
    Browser* browser,
    const content::OpenURLParams& params) {
  calls_.push_back("OpenNewWindowFromPage " + params.url.spec());
  // The answer is the same for every page and browser; no window is opened.
  return opens_new_windows;
}

void FakeShellRoutingHandler::ActivateShellContents(
    Browser* browser,
    content::WebContents* contents) {
  calls_.push_back("ActivateShellContents");
}

bool FakeShellRoutingHandler::HandleShellBoxPageCommand(Browser* browser,
                                                        int command_id) {
  calls_.push_back("BoxCommand " + std::to_string(command_id));
  return box_page_commands.contains(command_id);
}

bool FakeShellRoutingHandler::HandleShellBrowserCommand(Browser* browser,
                                                        int command_id) {
  calls_.push_back("BrowserCommand " + std::to_string(command_id));
  // Checked against its own set, so an id listed only in box_page_commands is not handled here.
  // Both sets start empty.
  return browser_commands.contains(command_id);
}

}  // namespace halvex
