// The window's data in the platform session files: its key and whether the
// pane-bar strip is hidden, kept with every browser of a main window, and
// the strip itself following that state.
#include <map>
#include <string>

#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"

namespace halvex {

namespace {

SessionService* SessionServiceOf(Browser* browser) {
  return browser && browser->profile()
             ? SessionServiceFactory::GetForProfileIfExisting(
                   browser->profile())
             : nullptr;
}

}  // namespace

std::map<std::string, std::string> ShellWindow::GetSessionData() const {
  if (is_popup()) {
    return {};
  }
  std::map<std::string, std::string> data = {
      {kShellWindowSessionKey, window_key_}};
  if (bar_hidden_) {
    data.emplace(kShellBarHiddenSessionKey, "1");
  }
  return data;
}

void ShellWindow::WriteSessionData(SessionID session_id) {
  for (ShellBrowserWindow* adapter : browser_windows_) {
    Browser* browser = adapter->browser();
    if (browser->session_id() != session_id) {
      continue;
    }
    if (SessionService* service = SessionServiceOf(browser)) {
      for (const auto& [key, value] : GetSessionData()) {
        service->AddWindowExtraData(session_id, key, value);
      }
    }
    return;
  }
}

void ShellWindow::WriteBarHiddenSessionData() {
  for (ShellBrowserWindow* adapter : browser_windows_) {
    Browser* browser = adapter->browser();
    if (SessionService* service = SessionServiceOf(browser)) {
      service->AddWindowExtraData(browser->session_id(),
                                  kShellBarHiddenSessionKey,
                                  bar_hidden_ ? "1" : "0");
    }
  }
}

void ShellWindow::SetBarHidden(bool hidden) {
  if (bar_hidden_ == hidden) {
    return;
  }
  bar_hidden_ = hidden;
  UpdateBarShown();
  WriteBarHiddenSessionData();
}

void ShellWindow::UpdateBarShown() {
  // A hidden bar still shows its strip over the empty page.
  mac_views_.toolbar->SetStripShown(!bar_hidden_ || empty_state_);
  const bool collapsed = !fullscreen_ && bar_hidden_ && !empty_state_;
  // The toolbar host is hidden exactly in full screen.
  const bool host_shown = !fullscreen_;
  if (toolbar_host_->GetVisible() == host_shown &&
      page_column_->bar_hidden() == collapsed) {
    return;
  }
  // The menu would hang from a bar that moves or goes.
  mac_views_.toolbar->CloseExtensionsMenu();
  toolbar_host_->SetVisible(host_shown);
  const int pane_bar_height = mac_views_.toolbar->GetPaneBarHeight();
  if (page_column_->bar_hidden() != collapsed ||
      page_column_->pane_bar_height() != pane_bar_height) {
    page_column_->set_bar_hidden(collapsed);
    page_column_->set_pane_bar_height(pane_bar_height);
    page_column_->DeprecatedLayoutImmediately();
  }
  // The pages move: the bars, the page overlay and the box follow.
  root_view_->DeprecatedLayoutImmediately();
  UpdatePanes();
  UpdateTemporaryBox();
}

}  // namespace halvex
