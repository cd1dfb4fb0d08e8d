// A page's request to pick a device (Bluetooth, USB, HID, serial), shown
// as a page dialog whose rows follow the platform's chooser controller.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DEVICE_CHOOSER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DEVICE_CHOOSER_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "components/permissions/chooser_controller.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// True when the page can show page dialogs and the controller asks for a
// plain single choice.
bool CanShowShellDeviceChooser(
    content::WebContents* page,
    const permissions::ChooserController& controller);

// Shows the chooser; returns the closure that ends it with close (nothing
// once it has ended).
base::OnceClosure ShowShellDeviceChooser(
    content::WebContents* page,
    std::unique_ptr<permissions::ChooserController> controller,
    base::ScopedClosureRunner on_destroy);

class ShellDeviceChooser : public permissions::ChooserController::View,
                           public content::WebContentsObserver {
 public:
  enum class EndHow { kSelect = 0, kCancel = 1, kClose = 2 };

  ShellDeviceChooser(content::WebContents* page,
                     std::unique_ptr<permissions::ChooserController> controller,
                     base::ScopedClosureRunner on_destroy);
  ShellDeviceChooser(const ShellDeviceChooser&) = delete;
  ShellDeviceChooser& operator=(const ShellDeviceChooser&) = delete;
  ~ShellDeviceChooser() override;

  // permissions::ChooserController::View:
  void OnOptionsInitialized() override;
  void OnOptionAdded(size_t index) override;
  void OnOptionRemoved(size_t index) override;
  void OnOptionUpdated(size_t index) override;
  void OnAdapterEnabledChanged(bool enabled) override;
  void OnAdapterAuthorizationChanged(bool authorized) override;
  void OnRefreshStateChanged(bool refreshing) override;

  // content::WebContentsObserver:
  void OnVisibilityChanged(content::Visibility visibility) override;
  void WebContentsDestroyed() override;

  // Ends the request once and deletes the chooser in a posted task.
  void End(EndHow how);

 private:
  friend base::OnceClosure ShowShellDeviceChooser(
      content::WebContents*,
      std::unique_ptr<permissions::ChooserController>,
      base::ScopedClosureRunner);

  ShellPageDialog BuildDialog();
  void Refresh();
  void OnAnswer(const ShellPageDialogAnswer& answer);
  void OnLink(int selected);
  void OnSelection(int index);

  std::unique_ptr<permissions::ChooserController> controller_;
  base::ScopedClosureRunner on_destroy_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  bool options_initialized_ = false;
  bool refreshing_ = true;
  bool adapter_enabled_ = true;
  bool authorized_ = true;
  int selected_ = -1;
  int link_action_ = 0;
  bool ended_ = false;
  base::WeakPtrFactory<ShellDeviceChooser> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DEVICE_CHOOSER_H_
