// The host a browser window gives the platform for placing the dialogs that
// are modal to one tab: where such a dialog goes for its size, how large it
// may be, and observers told when positions must be recomputed or the host
// goes away.
#ifndef COMPONENTS_WEB_MODAL_WEB_CONTENTS_MODAL_DIALOG_HOST_H_
#define COMPONENTS_WEB_MODAL_WEB_CONTENTS_MODAL_DIALOG_HOST_H_

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/native_widget_types.h"

namespace web_modal {

class ModalDialogHostObserver {
 public:
  virtual ~ModalDialogHostObserver();

  // The dialogs' positions must be computed again.
  virtual void OnPositionRequiresUpdate() = 0;
  // The host is being destroyed; stop using it.
  virtual void OnHostDestroying() = 0;
};

class ModalDialogHost {
 public:
  virtual ~ModalDialogHost();

  // The view the dialogs are parented to.
  virtual gfx::NativeView GetHostView() const = 0;
  // Where a dialog of `size` goes, relative to the host view.
  virtual gfx::Point GetDialogPosition(const gfx::Size& size) = 0;
  // Whether a dialog about to show is activated.
  virtual bool ShouldActivateDialog() const;
  // Whether a dialog's bounds are kept within the host.
  virtual bool ShouldConstrainDialogBoundsByHost();
  virtual void AddObserver(ModalDialogHostObserver* observer) = 0;
  virtual void RemoveObserver(ModalDialogHostObserver* observer) = 0;
};

// The host of the dialogs modal to a tab.
class WebContentsModalDialogHost : public ModalDialogHost {
 public:
  ~WebContentsModalDialogHost() override;

  // Tells the observers to place their dialogs again.
  virtual void NotifyPositionRequiresUpdate() = 0;
  // The largest size a dialog may take.
  virtual gfx::Size GetMaximumDialogSize() = 0;
};

}  // namespace web_modal

#endif  // COMPONENTS_WEB_MODAL_WEB_CONTENTS_MODAL_DIALOG_HOST_H_
