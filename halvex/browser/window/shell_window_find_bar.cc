// The window's side of the find bar: which page it works on, the record the
// page overlay draws, and the overlay's find field operations.
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_find_bar.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

// The order of the tests is the priority. A focused box page wins while box_state_ is 1 and the
// window is not fullscreen, then the active browser's active tab, then the left view's page. A
// handle whose tab is gone yields null and falls through to the next choice, and the result can be
// null.
content::WebContents* ShellWindow::FindTargetPage() {
  if (box_state_ == 1 && box_tab_ != 0 && !fullscreen_ && box_focused_) {
    if (const tabs::TabInterface* tab = tabs::TabHandle(box_tab_).Get()) {
      return tab->GetContents();
    }
  }
  if (Browser* browser = GetActiveBrowser()) {
    return browser->tab_strip_model()->GetActiveWebContents();
  }
  return left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
}

ShellFindBar* ShellWindow::GetActiveFindBar() {
  if (!active_browser_window_) {
    return nullptr;
  }
  ShellFindBar* find_bar = active_browser_window_->find_bar();
  content::WebContents* page = find_bar ? find_bar->GetPage() : nullptr;
  content::WebContents* target = FindTargetPage();
  // A bar still bound to another page counts as no bar, so text typed in the overlay cannot search
  // a page the user is not working on.
  if (!page || page != target) {
    return nullptr;
  }
  content::WebContents* active =
      GetActiveBrowser()->tab_strip_model()->GetActiveWebContents();
  // The placeholder tab has nothing to search, so its bar is withheld even when it is bound to
  // that tab.
  if (target == active && IsShellEmptyTab(active)) {
    return nullptr;
  }
  return find_bar;
}

void ShellWindow::SyncFindBarTarget() {
  Browser* browser = GetActiveBrowser();
  if (!browser || find_bar_updating_) {
    return;
  }
  content::WebContents* target = FindTargetPage();
  if (!target) {
    return;
  }
  const bool target_is_active =
      target == browser->tab_strip_model()->GetActiveWebContents();
  // GetFindBarController() makes the controller on demand, so existence is tested first. When the
  // target is not the active tab, the controller is made anyway, because it has to be pointed at
  // that page.
  if (!browser->HasFindBarController() && target_is_active) {
    // The bar is made when the user first asks for it.
    return;
  }
  // Making or retargeting the controller can call back into this window. The flag turns a nested
  // sync into a no-op and keeps UpdateFindBar() from posting another one.
  find_bar_updating_ = true;
  if (FindBarController* controller = browser->GetFindBarController()) {
    if (controller->web_contents() != target) {
      controller->ChangeWebContents(target);
    }
  }
  find_bar_updating_ = false;
}

// With an adapter, the sync is posted and requests made before it runs share one task, while the
// overlay gets the present state at once. With null, the sync runs here before the state is read.
void ShellWindow::UpdateFindBar(ShellBrowserWindow* adapter) {
  if (adapter) {
    if (adapter != active_browser_window_) {
      return;
    }
    if (!find_bar_update_posted_ && !find_bar_updating_) {
      find_bar_update_posted_ = true;
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          base::Location("UpdateFindBar", __FILE__, __LINE__),
          base::BindOnce(&ShellWindow::RunScheduledFindBar,
                         weak_factory_.GetWeakPtr()));
    }
  } else {
    SyncFindBarTarget();
  }
  ShellFindBar* find_bar = GetActiveFindBar();
  ShellFindBarState state =
      find_bar ? find_bar->GetState() : ShellFindBarState();
  state.folded = find_bar_folded_;
  mac_views_.page_overlay->SetFindBar(state);
}

void ShellWindow::RunScheduledFindBar() {
  // Cleared first, so that a request arriving after this run can post again.
  find_bar_update_posted_ = false;
  UpdateFindBar(nullptr);
}

void ShellWindow::OnFindTextChanged(const std::u16string& text) {
  if (ShellFindBar* find_bar = GetActiveFindBar()) {
    find_bar->SearchText(text);
  }
}

void ShellWindow::OnFindNext(bool forward) {
  if (ShellFindBar* find_bar = GetActiveFindBar()) {
    find_bar->FindNext(forward);
  }
}

void ShellWindow::OnFindBarClosed() {
  find_bar_folded_ = false;
  if (ShellFindBar* find_bar = GetActiveFindBar()) {
    find_bar->Close();
  }
  FocusContents(FindTargetPage());
}

// Focus goes to the find field only when unfolding with a usable bar; otherwise it returns to the
// page. The closing update sends the new folded value to the overlay.
void ShellWindow::OnFindBarFolded(bool folded) {
  find_bar_folded_ = folded;
  ShellFindBar* find_bar = GetActiveFindBar();
  if (!folded && find_bar) {
    find_bar->SetFocusAndSelection();
  } else {
    FocusContents(FindTargetPage());
  }
  UpdateFindBar(nullptr);
}

}  // namespace halvex
