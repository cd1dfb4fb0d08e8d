/*
 * Models a browser window as plain state. Changes set the window's own flags before telling the
 * browser, the browser list or the session service, so whoever is called sees the new state.
 * Activation goes through BrowserList, which names the window that must give way. Close ends by
 * deleting the window and, with it, the browser it owns.
 */
#include "chrome/browser/ui/plain_browser_window.h"

#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/find_bar/find_bar.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
// Halvex: the shell window takes the browsers it shows.
#include "halvex/browser/window/shell_browser_window.h"

// static
BrowserWindow* BrowserWindow::CreateBrowserWindow(
    std::unique_ptr<Browser> browser,
    bool user_gesture,
    bool in_tab_dragging) {
  // Halvex: asked first; a window it gives has taken the browser.
  if (BrowserWindow* window = halvex::CreateShellBrowserWindow(browser)) {
    return window;
  }
  return new PlainBrowserWindow(std::move(browser));
}

// There is no find bar to give, so callers receive null.
std::unique_ptr<FindBar> BrowserWindow::CreateFindBar() {
  return nullptr;
}

PlainBrowserWindow::PlainBrowserWindow(std::unique_ptr<Browser> browser)
    : browser_(std::move(browser)) {
  const Browser::CreateParams& params = browser_->create_params();
  // Empty initial bounds, such as a zero width, fall back to 1280 by 800 at the origin.
  bounds_ =
      params.initial_bounds.IsEmpty() ? kDefaultBounds : params.initial_bounds;
  minimized_ = params.initial_show_state == ui::SHOW_STATE_MINIMIZED;
  maximized_ = params.initial_show_state == ui::SHOW_STATE_MAXIMIZED;
  workspace_ = params.initial_workspace;
}

PlainBrowserWindow::~PlainBrowserWindow() = default;

void PlainBrowserWindow::Show() {
  visible_ = true;
  browser_->OnWindowVisibilityChanged();
  // Activate would restore a minimised window, so one created minimised becomes visible but stays
  // minimised and inactive.
  if (!minimized_) {
    Activate();
  }
}

void PlainBrowserWindow::ShowInactive() {
  visible_ = true;
  browser_->OnWindowVisibilityChanged();
}

void PlainBrowserWindow::Close() {
  if (closing_) {
    return;
  }
  // Set first, so that a nested Close returns at once and Activate does nothing while the tabs are
  // closing. After Close the caller must not touch the window.
  closing_ = true;
  if (active_) {
    Deactivate();
  }
  browser_->OnWindowClosing();
  browser_->tab_strip_model()->CloseAllTabs();
  // Destroys the browser, which leaves the browser list.
  delete this;
}

void PlainBrowserWindow::Activate() {
  if (closing_) {
    return;
  }
  // Restore clears only the minimised flag here, so a window that was maximised comes back
  // maximised.
  if (minimized_) {
    Restore();
  }
  // The last active window gives way before this one is marked active, so the two are not active
  // together.
  Browser* previous = BrowserList::GetInstance()->GetLastActive();
  if (previous && previous != browser_.get() && previous->window() &&
      previous->window()->IsActive()) {
    previous->window()->Deactivate();
  }
  active_ = true;
  BrowserList::SetLastActive(browser_.get());
}

void PlainBrowserWindow::Deactivate() {
  // Without this test, Minimize on an inactive window would tell the list that it had lost
  // activation.
  if (!active_) {
    return;
  }
  active_ = false;
  BrowserList::NotifyBrowserNoLongerActive(browser_.get());
}

bool PlainBrowserWindow::IsActive() const {
  return active_;
}

bool PlainBrowserWindow::IsVisible() const {
  return visible_;
}

void PlainBrowserWindow::Minimize() {
  if (minimized_) {
    return;
  }
  // maximized_ is left alone, so that Restore can return to it.
  minimized_ = true;
  Deactivate();
  browser_->OnWindowVisibilityChanged();
  SaveWindowPlacement();
}

void PlainBrowserWindow::Maximize() {
  minimized_ = false;
  maximized_ = true;
  browser_->OnWindowVisibilityChanged();
  SaveWindowPlacement();
}

void PlainBrowserWindow::Restore() {
  // Undoes one step per call: a maximised window that was minimised becomes maximised on the first
  // call and normal on the second.
  if (minimized_) {
    minimized_ = false;
  } else {
    maximized_ = false;
  }
  browser_->OnWindowVisibilityChanged();
  SaveWindowPlacement();
}

bool PlainBrowserWindow::IsMinimized() const {
  return minimized_;
}

bool PlainBrowserWindow::IsMaximized() const {
  return maximized_ && !minimized_;
}

gfx::Rect PlainBrowserWindow::GetBounds() const {
  return bounds_;
}

void PlainBrowserWindow::SetBounds(const gfx::Rect& bounds) {
  bounds_ = bounds;
  SaveWindowPlacement();
}

gfx::Rect PlainBrowserWindow::GetRestoredBounds() const {
  // Maximising never changes bounds_, so it already holds the restored bounds.
  return bounds_;
}

ui::WindowShowState PlainBrowserWindow::GetRestoredState() const {
  // Minimised wins when both flags are set, so the session is not told that the window was also
  // maximised.
  if (minimized_) {
    return ui::SHOW_STATE_MINIMIZED;
  }
  return maximized_ ? ui::SHOW_STATE_MAXIMIZED : ui::SHOW_STATE_NORMAL;
}

std::string PlainBrowserWindow::GetWorkspace() const {
  return workspace_;
}

std::vector<StatusBubble*> PlainBrowserWindow::GetStatusBubbles() {
  // The pointers lead into the window's own array, main view first, and die with the window.
  return {&status_bubbles_[0], &status_bubbles_[1]};
}

void PlainBrowserWindow::FocusLocationBar() {
  ++location_bar_focus_count_;
}

void PlainBrowserWindow::SaveWindowPlacement() {
  // Looks up an existing service without creating one; with none, the placement is not saved.
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(browser_->profile())) {
    session_service->SetWindowBounds(browser_->session_id(), bounds_,
                                     GetRestoredState());
  }
}
