/*
 * Keeps window state in plain fields and passes visibility, activation and closing on to the real
 * Browser and BrowserList, so browser code runs without a native window. The factory installs
 * itself as the shell window factory for its lifetime and wraps each browser it is given in an
 * adapter. That adapter owns its browser and lives until Close() deletes both.
 */
#include "halvex/browser/window/test/fake_shell_browser_window.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"

namespace halvex {

FakeShellBrowserWindow::FakeShellBrowserWindow(std::unique_ptr<Browser> browser,
                                               bool popup)
    : ShellBrowserWindow(browser.get()),
      browser_(std::move(browser)),
      popup_(popup) {}

FakeShellBrowserWindow::~FakeShellBrowserWindow() = default;

void FakeShellBrowserWindow::LeaveShellWindow() {
  // Unregistering comes first, so whoever reacts to the tab updates below already finds the
  // browser without an adapter.
  Unregister();
  TabStripModel* tab_strip = browser_->tab_strip_model();
  for (int i = 0; i < tab_strip->count(); ++i) {
    tab_strip->UpdateWebContentsStateAt(i, TabChangeType::kAll);
  }
}

bool FakeShellBrowserWindow::IsInPopupWindow() const {
  return popup_;
}

void FakeShellBrowserWindow::Show() {
  // Set before the notification, so a visibility query made during it gets the new answer.
  visible_ = true;
  browser_->OnWindowVisibilityChanged();
  Activate();
}

void FakeShellBrowserWindow::ShowInactive() {
  visible_ = true;
  browser_->OnWindowVisibilityChanged();
}

void FakeShellBrowserWindow::Close() {
  // Closing the tabs may lead back here; the flag stops a nested call from deleting the window
  // twice.
  if (closing_) {
    return;
  }
  closing_ = true;
  Deactivate();
  browser_->OnWindowClosing();
  browser_->tab_strip_model()->CloseAllTabs();
  // The window must have been made with new, and callers must not touch it or its browser after
  // Close().
  delete this;
}

void FakeShellBrowserWindow::Activate() {
  if (closing_) {
    return;
  }
  minimized_ = false;
  active_ = true;
  BrowserList::SetLastActive(browser_.get());
}

void FakeShellBrowserWindow::Deactivate() {
  // Only a change from active to inactive is reported, so minimizing an inactive window notifies
  // nobody.
  if (active_) {
    active_ = false;
    BrowserList::NotifyBrowserNoLongerActive(browser_.get());
  }
}

bool FakeShellBrowserWindow::IsActive() const {
  return active_;
}

bool FakeShellBrowserWindow::IsVisible() const {
  return visible_;
}

void FakeShellBrowserWindow::Minimize() {
  minimized_ = true;
  Deactivate();
}

void FakeShellBrowserWindow::Maximize() {
  // Same effect as Restore(): bounds stay as they are and IsMaximized() remains false.
  minimized_ = false;
}

void FakeShellBrowserWindow::Restore() {
  minimized_ = false;
}

bool FakeShellBrowserWindow::IsMinimized() const {
  return minimized_;
}

bool FakeShellBrowserWindow::IsMaximized() const {
  return false;
}

gfx::Rect FakeShellBrowserWindow::GetBounds() const {
  return bounds_;
}

void FakeShellBrowserWindow::SetBounds(const gfx::Rect& bounds) {
  bounds_ = bounds;
}

gfx::Rect FakeShellBrowserWindow::GetRestoredBounds() const {
  return bounds_;
}

ui::WindowShowState FakeShellBrowserWindow::GetRestoredState() const {
  return minimized_ ? ui::SHOW_STATE_MINIMIZED : ui::SHOW_STATE_NORMAL;
}

std::string FakeShellBrowserWindow::GetWorkspace() const {
  return std::string();
}

std::vector<StatusBubble*> FakeShellBrowserWindow::GetStatusBubbles() {
  if (bubbles_removed_) {
    return {};
  }
  return {&status_bubble_};
}

void FakeShellBrowserWindow::FocusLocationBar() {
  ++location_bar_focus_count_;
}

FakeShellWindowFactory::FakeShellWindowFactory() {
  // Unretained works because the destructor replaces this callback before the object is gone.
  SetShellBrowserWindowFactoryForTesting(base::BindRepeating(
      &FakeShellWindowFactory::Create, base::Unretained(this)));
}

FakeShellWindowFactory::~FakeShellWindowFactory() {
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
}

// static
FakeShellBrowserWindow* FakeShellWindowFactory::AdapterOf(Browser* browser) {
  // The cast is unchecked, so the browser's adapter must be a fake one.
  return static_cast<FakeShellBrowserWindow*>(
      ShellBrowserWindow::FromBrowser(browser));
}

ShellBrowserWindow* FakeShellWindowFactory::Create(
    std::unique_ptr<Browser>& browser,
    const ShellPlacement& placement) {
  // The raw pointer is taken now because the move below empties the caller's unique_ptr. Both
  // lists grow by one per call, so equal indices describe the same browser.
  Browser* raw = browser.get();
  placements_.push_back(placement);
  const bool popup = !raw->is_type_normal();
  adopted_.push_back(raw);
  return new FakeShellBrowserWindow(std::move(browser), popup);
}

}  // namespace halvex
