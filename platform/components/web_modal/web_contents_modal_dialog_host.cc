/*
 * Holds the out-of-line destructors and the defaults a host gets without overriding: dialogs are
 * activated and kept within its bounds.
 */
#include "components/web_modal/web_contents_modal_dialog_host.h"

namespace web_modal {

ModalDialogHostObserver::~ModalDialogHostObserver() = default;

ModalDialogHost::~ModalDialogHost() = default;

bool ModalDialogHost::ShouldActivateDialog() const {
  return true;
}

bool ModalDialogHost::ShouldConstrainDialogBoundsByHost() {
  return true;
}

WebContentsModalDialogHost::~WebContentsModalDialogHost() = default;

}  // namespace web_modal
