// Stands in for the shell windows' answers to the platform's requests in
// tests, and writes down every request it gets as a line of text.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_ROUTING_HANDLER_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_ROUTING_HANDLER_H_

#include <set>
#include <string>
#include <vector>

#include "halvex/browser/window/shell_routing.h"

namespace halvex {

class FakeShellRoutingHandler : public ShellRoutingHandler {
 public:
  // Installed while it lives.
  FakeShellRoutingHandler();
  ~FakeShellRoutingHandler() override;

  // The requests, as "KeepProfileAlive", "OpenNewWindowFromPage <url>",
  // "ActivateShellContents", "BoxCommand <id>", "BrowserCommand <id>".
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // The commands that each hook answers as handled.
  std::set<int> box_page_commands;
  std::set<int> browser_commands;
  // Whether page new-window requests are opened in the box.
  bool opens_new_windows = true;

  // ShellRoutingHandler:
  // Keeps the profile while a download of it that would block quitting
  // runs, as the private space does.
  bool KeepProfileAlive(Profile* profile) override;
  bool OpenNewWindowFromPage(Browser* browser,
                             const content::OpenURLParams& params) override;
  void ActivateShellContents(Browser* browser,
                             content::WebContents* contents) override;
  bool HandleShellBoxPageCommand(Browser* browser, int command_id) override;
  bool HandleShellBrowserCommand(Browser* browser, int command_id) override;

 private:
  std::vector<std::string> calls_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_ROUTING_HANDLER_H_
