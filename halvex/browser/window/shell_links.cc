#include "halvex/browser/window/shell_links.h"

#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_link_queue.h"

namespace halvex {

namespace {

ShellLinksHandler* g_handler_for_testing = nullptr;

// Addresses that may open as pages: valid, and not a script to run in
// whatever page happens to be shown.
bool IsOpenableLink(const GURL& url) {
  return url.is_valid() && !url.SchemeIs("javascript");
}

}  // namespace

bool QueueLinksForBox(Profile* profile, const std::vector<GURL>& urls) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  std::vector<GURL> links;
  for (const GURL& url : urls) {
    if (IsOpenableLink(url)) {
      links.push_back(url);
    }
  }
  if (links.empty()) {
    return false;
  }
  if (g_handler_for_testing) {
    return g_handler_for_testing->QueueLinksForBox(profile, links);
  }
  return ShellLinkQueue::Queue(links);
}

bool HasShellWindow() {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  return g_handler_for_testing ? g_handler_for_testing->HasShellWindow()
                               : ShellLinkQueue::HasShellWindow();
}

void SetShellLinksHandlerForTesting(ShellLinksHandler* handler) {
  g_handler_for_testing = handler;
}

}  // namespace halvex
