/*
 * Passes dock changes from DevTools to the browser's window through a delegate, and is found again
 * through the browser's user data.
 */
#include "chrome/browser/devtools/devtools_ui_controller.h"

#include "base/logging.h"
#include "chrome/browser/ui/browser.h"

const int DevtoolsUIController::kDataKeyImpl = 0;

DevtoolsUIController::DevtoolsUIController(Browser* browser, Delegate* delegate)
    : delegate_(delegate),
      registration_(browser->GetUnownedUserDataHost(), *this) {
  // The delegate is required and must outlive the controller, because the destructor calls it.
  CHECK(delegate_);
}

DevtoolsUIController::~DevtoolsUIController() {
  // Runs before registration_ is destroyed, so FromBrowser can still return this controller during
  // the call.
  delegate_->OnDevtoolsUIControllerDestroying();
}

// static
DevtoolsUIController* DevtoolsUIController::FromBrowser(Browser* browser) {
  return browser ? ui::ScopedUnownedUserData<DevtoolsUIController>::Get(
                       browser->GetUnownedUserDataHost())
                 : nullptr;
}

bool DevtoolsUIController::OnDockedDevtoolsChanged(
    content::WebContents* inspected) {
  // A null page answers false without asking the delegate.
  return inspected &&
         delegate_->UpdateDevtoolsForContents(inspected,
                                              /*update_contents=*/1);
}
