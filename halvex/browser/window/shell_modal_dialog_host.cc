/*
 * Tells the platform where a tab-modal dialog goes and how large it may be. Each answer is read
 * from the shell window's widget and focused pane at the time of the call, so no geometry is
 * stored that could grow stale. Observers are only told that the position needs an update; the new
 * place comes from the next GetDialogPosition.
 */
#include "halvex/browser/window/shell_modal_dialog_host.h"

#include "halvex/browser/window/shell_window.h"
#include "ui/views/widget/widget.h"

namespace halvex {

ShellModalDialogHost::ShellModalDialogHost(ShellWindow* window)
    : window_(window) {}

ShellModalDialogHost::~ShellModalDialogHost() {
  // Runs before the list is cleared, or nobody would hear of the end.
  for (web_modal::ModalDialogHostObserver& observer : observers_) {
    observer.OnHostDestroying();
  }
  observers_.Clear();
  window_ = nullptr;
}

// static
gfx::Point ShellModalDialogHost::PlaceDialog(const gfx::Rect& pane,
                                             const gfx::Rect& window,
                                             const gfx::Size& size) {
  // A pane at (300, 100), 400 wide, in a window at (100, 50) becomes (200, 50); a dialog 500 wide
  // then starts at 200 + (400 - 500) / 2 = 150.
  gfx::Rect relative = pane;
  relative.Offset(-window.x(), -window.y());
  // Integer division truncates toward zero, as the placement wants.
  const int x = relative.x() + (relative.width() - size.width()) / 2;
  return gfx::Point(x, relative.y());
}

gfx::NativeView ShellModalDialogHost::GetHostView() const {
  views::Widget* widget = window_ ? window_->widget() : nullptr;
  return widget ? widget->GetNativeView() : nullptr;
}

gfx::Point ShellModalDialogHost::GetDialogPosition(const gfx::Size& size) {
  views::Widget* widget = window_ ? window_->widget() : nullptr;
  if (!widget) {
    return gfx::Point();
  }
  return PlaceDialog(window_->FocusedPaneBounds(),
                     widget->GetWindowBoundsInScreen(), size);
}

void ShellModalDialogHost::AddObserver(
    web_modal::ModalDialogHostObserver* observer) {
  observers_.AddObserver(observer);
}

void ShellModalDialogHost::RemoveObserver(
    web_modal::ModalDialogHostObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ShellModalDialogHost::NotifyPositionRequiresUpdate() {
  for (web_modal::ModalDialogHostObserver& observer : observers_) {
    observer.OnPositionRequiresUpdate();
  }
}

gfx::Size ShellModalDialogHost::GetMaximumDialogSize() {
  return window_ ? window_->FocusedPaneBounds().size() : gfx::Size();
}

web_modal::WebContentsModalDialogHost* ShellWindow::GetModalDialogHost() {
  // Gives null while modal_dialog_host_ is empty.
  return dynamic_cast<ShellModalDialogHost*>(modal_dialog_host_.get());
}

}  // namespace halvex
