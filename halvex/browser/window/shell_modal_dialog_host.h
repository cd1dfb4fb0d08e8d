// The shell window's host for the platform's dialogs that are modal to a
// tab: such a dialog sits at the top of the focused pane, centred across it,
// and may be as large as that pane.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_MODAL_DIALOG_HOST_H_
#define HALVEX_BROWSER_WINDOW_SHELL_MODAL_DIALOG_HOST_H_

#include "base/observer_list.h"
#include "components/web_modal/web_contents_modal_dialog_host.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/gfx/geometry/rect.h"

namespace halvex {

class ShellWindow;

class ShellModalDialogHost : public web_modal::WebContentsModalDialogHost,
                             public ShellWindowPart {
 public:
  // The window owns its host; `window` outlives it.
  explicit ShellModalDialogHost(ShellWindow* window);
  ShellModalDialogHost(const ShellModalDialogHost&) = delete;
  ShellModalDialogHost& operator=(const ShellModalDialogHost&) = delete;
  // Tells the observers that the host goes.
  ~ShellModalDialogHost() override;

  // The dialog's place for a pane at `pane` and a window at `window`, both
  // in screen coordinates: the pane's top, centred across it (a dialog
  // wider than the pane starts left of it), relative to the window.
  static gfx::Point PlaceDialog(const gfx::Rect& pane,
                                const gfx::Rect& window,
                                const gfx::Size& size);

  // web_modal::WebContentsModalDialogHost:
  gfx::NativeView GetHostView() const override;
  gfx::Point GetDialogPosition(const gfx::Size& size) override;
  void AddObserver(web_modal::ModalDialogHostObserver* observer) override;
  void RemoveObserver(web_modal::ModalDialogHostObserver* observer) override;
  void NotifyPositionRequiresUpdate() override;
  gfx::Size GetMaximumDialogSize() override;

 private:
  ShellWindow* window_;
  base::ObserverList<web_modal::ModalDialogHostObserver>::Unchecked observers_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_MODAL_DIALOG_HOST_H_
