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
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"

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
    data[kShellBarHiddenSessionKey] = "1";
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
  content::WebContents* left =
      left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
  // The placeholder page has no bar to float over it.
  const bool hidden = bar_hidden_ && !(left && IsShellEmptyTab(left));
  const int pane_bar_height = mac_views_.toolbar->GetPaneBarHeight();
  mac_views_.toolbar->SetStripShown(!hidden);
  if (page_column_->bar_hidden() == hidden &&
      page_column_->pane_bar_height() == pane_bar_height) {
    return;
  }
  // The pages move: the bars, the page overlay and the box follow.
  page_column_->set_bar_hidden(hidden);
  page_column_->set_pane_bar_height(pane_bar_height);
  page_column_->DeprecatedLayoutImmediately();
  UpdatePanes();
  UpdateTemporaryBox();
}

}  // namespace halvex
