// The shell window's side of the page signals that the per-tab watchers
// report.
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

void ShellWindow::OnCookieFlagChanged(content::WebContents* page) {
  UpdatePanes();
}

void ShellWindow::OnReloadInfoBarChanged(content::WebContents* page) {
  UpdatePanes();
}

}  // namespace halvex
