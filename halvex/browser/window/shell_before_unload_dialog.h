// A page's leave (or reload) confirmation, shown as a compact page dialog
// in place of the platform's app-modal dialog.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_BEFORE_UNLOAD_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_BEFORE_UNLOAD_DIALOG_H_

#include <memory>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "components/javascript_dialogs/app_modal_dialog_controller.h"
#include "components/javascript_dialogs/app_modal_dialog_view.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// Wraps the platform's app-modal view factory once per process, so that
// before-unload dialogs of pages in shell windows become page dialogs.
// Nothing when the feature is off or no factory is installed yet.
void InstallShellBeforeUnloadDialogFactory();
void ResetShellBeforeUnloadDialogFactoryForTesting();

class ShellBeforeUnloadDialog : public javascript_dialogs::AppModalDialogView,
                                public content::WebContentsObserver {
 public:
  ShellBeforeUnloadDialog(
      std::unique_ptr<javascript_dialogs::AppModalDialogController> controller);
  ShellBeforeUnloadDialog(const ShellBeforeUnloadDialog&) = delete;
  ShellBeforeUnloadDialog& operator=(const ShellBeforeUnloadDialog&) = delete;
  ~ShellBeforeUnloadDialog() override;

  // Brings the dialog's page forward: shows it in the Temporary Box when it
  // is a box page, else activates its tab.
  static void RevealPage(content::WebContents* contents);

  // javascript_dialogs::AppModalDialogView:
  void ShowAppModalDialog() override;
  void ActivateAppModalDialog() override;
  void CloseAppModalDialog() override;
  void AcceptAppModalDialog() override;
  void CancelAppModalDialog() override;
  bool IsShowing() const override;

  // content::WebContentsObserver: a page that goes away closes its dialog
  // (the controller hears the close once).
  void WebContentsDestroyed() override;

 private:
  void OnAnswer(const ShellPageDialogAnswer& answer);

  std::unique_ptr<javascript_dialogs::AppModalDialogController> controller_;
  base::ScopedClosureRunner tab_modal_tracker_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  bool closing_ = false;
  base::WeakPtrFactory<ShellBeforeUnloadDialog> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_BEFORE_UNLOAD_DIALOG_H_
