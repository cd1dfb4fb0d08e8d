/*
 * Answers whether a browser command id is supported, enabled or reserved, and runs it on the
 * browser's active tab. A run passes a fixed series of gates: the shell's page handler, the
 * support and enabled checks, the test for an active tab, the shell's own commands, and last the
 * switch that calls the functions of browser_commands. The enabled state joins the overrides
 * stored in enabled_ with the active tab's history, which is read on each query, so back and
 * forward need no update when the tab changes.
 */
#include "chrome/browser/ui/browser_command_controller.h"

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/input/native_web_keyboard_event.h"
// Halvex: the shell window runs the commands of its own pages first.
#include "halvex/browser/window/shell_routing.h"

namespace chrome {

BrowserCommandController::BrowserCommandController(Browser* browser)
    : browser_(browser) {}

BrowserCommandController::~BrowserCommandController() = default;

// The default branch tests numeric ranges, so support depends on the order of the values in
// chrome_command_ids.h: an id added between IDC_NEW_WINDOW and IDC_SELECT_LAST_TAB becomes
// supported without a change here.
bool BrowserCommandController::SupportsCommand(int id) const {
  switch (id) {
    case IDC_BACK:
    case IDC_FORWARD:
    case IDC_RELOAD:
    case IDC_RELOAD_BYPASSING_CACHE:
    case IDC_FOCUS_LOCATION:
    case IDC_CLOSE_TAB:
    case IDC_FIND:
      return true;
    default:
      // The window, tab, page and focus commands a browser window offers;
      // without a shell window to take them most do nothing here.
      return (id >= IDC_NEW_WINDOW && id <= IDC_SELECT_LAST_TAB) ||
             id == IDC_MOVE_TAB_NEXT || id == IDC_MOVE_TAB_PREVIOUS ||
             id == IDC_NEW_SPLIT_TAB || id == IDC_TOGGLE_FULLSCREEN_TOOLBAR ||
             id == IDC_SELECT_NEXT_TAB || id == IDC_SELECT_PREVIOUS_TAB ||
             id == IDC_BOOKMARK_THIS_TAB || id == IDC_SHOW_PAGE_INFO ||
             id == IDC_CLOSE_TABS_TO_RIGHT || id == IDC_CLOSE_OTHER_TABS ||
             (id >= IDC_FOCUS_LOCATION && id <= IDC_FOCUS_INACTIVE_POPUP) ||
             id == IDC_SHOW_BOOKMARK_BAR || id == IDC_CLEAR_BROWSING_DATA ||
             id == IDC_OPTIONS || id == IDC_SHOW_TEMPORARY_BOX ||
             id == IDC_CARET_BROWSING_TOGGLE || id == IDC_TAB_SEARCH;
  }
}

// Stores an override for a supported id and drops the rest. Storing true for IDC_BACK does not
// force it on, as IsCommandEnabled still asks the history afterwards.
void BrowserCommandController::UpdateCommandEnabled(int id, bool enabled) {
  if (SupportsCommand(id)) {
    enabled_[id] = enabled;
  }
}

bool BrowserCommandController::IsReservedCommandOrKey(
    int command_id,
    const input::NativeWebKeyboardEvent&) const {
  // The browser's window pointer starts out null; without a window the switch alone decides.
  if (browser_->window() && browser_->window()->IsFullscreen()) {
    return false;
  }
  switch (command_id) {
    case IDC_CLOSE_TAB:
    case IDC_CLOSE_WINDOW:
    case IDC_NEW_INCOGNITO_WINDOW:
    case IDC_NEW_TAB:
    case IDC_NEW_WINDOW:
    case IDC_SELECT_NEXT_TAB:
    case IDC_SELECT_PREVIOUS_TAB:
    case IDC_EXIT:
      return true;
    default:
      return false;
  }
}

bool BrowserCommandController::IsCommandEnabled(int id) const {
  if (!SupportsCommand(id)) {
    return false;
  }
  // An id with no entry counts as enabled, so only a stored false ends the query here.
  if (auto it = enabled_.find(id); it != enabled_.end() && !it->second) {
    return false;
  }
  switch (id) {
    case IDC_BACK:
      return CanGoBack(browser_);
    case IDC_FORWARD:
      return CanGoForward(browser_);
    default:
      return true;
  }
}

bool BrowserCommandController::ExecuteCommand(int id) {
  return ExecuteCommandWithDisposition(id, WindowOpenDisposition::CURRENT_TAB,
                                       base::TimeTicks::Now());
}

bool BrowserCommandController::ExecuteCommandWithDisposition(
    int id,
    WindowOpenDisposition disposition,
    base::TimeTicks time_stamp) {
  // Halvex: the Temporary Box page shown, and a popup window's address.
  if (halvex::HandleShellBoxPageCommand(browser_, id)) {
    return true;
  }
  // The page handler above has had its turn by now, so it can take an id that is unsupported or
  // disabled here.
  if (!SupportsCommand(id) || !IsCommandEnabled(id)) {
    return false;
  }
  // On an empty strip IDC_RELOAD ends here as executed, while IDC_BACK has already returned false
  // above, because CanGoBack needs an active tab.
  if (!browser_->tab_strip_model()->GetActiveWebContents()) {
    return true;
  }
  // Halvex: the shell window's own commands.
  if (halvex::HandleShellBrowserCommand(browser_, id)) {
    return true;
  }
  // A supported id without a case, such as IDC_TAB_SEARCH when the shell did not take it, falls
  // through and still returns true.
  switch (id) {
    case IDC_BACK:
      GoBack(browser_);
      break;
    case IDC_FORWARD:
      GoForward(browser_);
      break;
    case IDC_RELOAD:
      Reload(browser_);
      break;
    case IDC_RELOAD_BYPASSING_CACHE:
      ReloadBypassingCache(browser_);
      break;
    case IDC_FOCUS_LOCATION:
      FocusLocationBar(browser_);
      break;
    case IDC_CLOSE_TAB:
      CloseTab(browser_);
      break;
    case IDC_FIND:
      // The first call makes the controller; a window without a find bar gives null, and the
      // command still counts as executed.
      if (FindBarController* find = browser_->GetFindBarController()) {
        find->Show();
      }
      break;
  }
  return true;
}

}  // namespace chrome
