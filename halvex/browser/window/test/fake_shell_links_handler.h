// Stands in for the links queue and the shell window registry in tests: it
// takes every address queued and says whether a shell window exists.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_LINKS_HANDLER_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_LINKS_HANDLER_H_

#include <vector>

#include "halvex/browser/window/shell_links.h"

namespace halvex {

class FakeShellLinksHandler : public ShellLinksHandler {
 public:
  // Installed while it lives.
  FakeShellLinksHandler();
  ~FakeShellLinksHandler() override;

  // Each queued list, in order.
  const std::vector<std::vector<GURL>>& queued() const { return queued_; }
  bool has_shell_window = false;

  // ShellLinksHandler:
  bool QueueLinksForBox(Profile* profile,
                        const std::vector<GURL>& urls) override;
  bool HasShellWindow() override;

 private:
  std::vector<std::vector<GURL>> queued_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_LINKS_HANDLER_H_
