/*
 * Accepts every list of addresses, empty ones too, whatever the profile, and keeps each as its own
 * entry; the constructor installs the object and the destructor clears it.
 */
#include "halvex/browser/window/test/fake_shell_links_handler.h"

namespace halvex {

FakeShellLinksHandler::FakeShellLinksHandler() {
  SetShellLinksHandlerForTesting(this);
}

FakeShellLinksHandler::~FakeShellLinksHandler() {
  SetShellLinksHandlerForTesting(nullptr);
}

bool FakeShellLinksHandler::QueueLinksForBox(Profile* profile,
                                             const std::vector<GURL>& urls) {
  queued_.push_back(urls);
  return true;
}

bool FakeShellLinksHandler::HasShellWindow() {
  return has_shell_window;
}

}  // namespace halvex
