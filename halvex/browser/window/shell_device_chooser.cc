/*
 * Shows a device request as a page dialog and carries the user's answer to the platform's chooser
 * controller. ShowShellDeviceChooser creates a chooser that owns itself and posts its card.
 * Controller events change a few state fields, then rebuild the whole card through BuildDialog. An
 * answer, a hidden or destroyed page, or the returned closure leads to End, which acts once,
 * informs the controller and posts the deletion.
 */
#include "halvex/browser/window/shell_device_chooser.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/strings/grit/components_strings.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "ui/base/l10n/l10n_util.h"

namespace halvex {

namespace {

// The card has a single link, so BuildDialog records its present meaning in link_action_ and
// OnLink acts on that.
enum LinkAction {
  kLinkNone = 0,
  kLinkAdapterOffHelp = 1,
  kLinkPermissionPreferences = 2,
  kLinkRescan = 3,
  kLinkHelpCenter = 4,
};

}  // namespace

// The card carries one selected index and has no select-all box, so controllers that need more are
// turned down.
bool CanShowShellDeviceChooser(
    content::WebContents* page,
    const permissions::ChooserController& controller) {
  return CanShowPageDialog(page) && !controller.AllowMultipleSelection() &&
         !controller.ShouldShowSelectAllCheckbox() &&
         !controller.TableViewAlwaysDisabled() &&
         !controller.BothButtonsAlwaysEnabled();
}

base::OnceClosure ShowShellDeviceChooser(
    content::WebContents* page,
    std::unique_ptr<permissions::ChooserController> controller,
    base::ScopedClosureRunner on_destroy) {
  auto* chooser = new ShellDeviceChooser(page, std::move(controller),
                                         std::move(on_destroy));
  // The callbacks and the returned closure hold weak pointers, so they do nothing once End has
  // invalidated them.
  base::WeakPtr<ShellDeviceChooser> weak = chooser->weak_factory_.GetWeakPtr();
  chooser->entry_ =
      PostPageDialog(page, chooser->BuildDialog(),
                     base::BindOnce(&ShellDeviceChooser::OnAnswer, weak));
  // Without an entry no answer could ever arrive, so the request is closed at once; End also takes
  // care of deleting the chooser.
  if (!chooser->entry_) {
    chooser->End(ShellDeviceChooser::EndHow::kClose);
    return base::DoNothing();
  }
  chooser->entry_->link_callback =
      base::BindRepeating(&ShellDeviceChooser::OnLink, weak);
  chooser->entry_->selection_callback =
      base::BindRepeating(&ShellDeviceChooser::OnSelection, weak);
  return base::BindOnce(&ShellDeviceChooser::End, weak,
                        ShellDeviceChooser::EndHow::kClose);
}

ShellDeviceChooser::ShellDeviceChooser(
    content::WebContents* page,
    std::unique_ptr<permissions::ChooserController> controller,
    base::ScopedClosureRunner on_destroy)
    : content::WebContentsObserver(page),
      controller_(std::move(controller)),
      on_destroy_(std::move(on_destroy)) {
  controller_->set_view(this);
}

ShellDeviceChooser::~ShellDeviceChooser() {
  // The controller is detached first so that it cannot call into a view being destroyed. It is
  // still alive when on_destroy_ runs, and is released after that.
  controller_->set_view(nullptr);
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  on_destroy_.RunAndReset();
  controller_.reset();
  Observe(nullptr);
}

ShellPageDialog ShellDeviceChooser::BuildDialog() {
  const permissions::ChooserController& controller = *controller_;
  ShellPageDialog dialog;
  dialog.layout = 1;
  SetPageDialogIcon(web_contents(), &dialog);
  dialog.origin = controller.GetTitle();
  // Devices are listed only while the adapter is on and access is authorized.
  const bool rows = adapter_enabled_ && authorized_;
  if (rows) {
    // Rows keep the controller's order without gaps, so a row index can be passed to the
    // controller as an option index.
    for (size_t i = 0; i < controller.NumOptions(); ++i) {
      ShellPageDialogItem item;
      item.title =
          controller.IsPaired(i)
              ? l10n_util::GetStringFUTF16(
                    IDS_DEVICE_CHOOSER_DEVICE_NAME_AND_PAIRED_STATUS_TEXT,
                    controller.GetOption(i))
              : controller.GetOption(i);
      dialog.items.push_back(std::move(item));
    }
  }
  dialog.items_selectable = true;
  dialog.selected = selected_;
  link_action_ = kLinkNone;
  // Missing authorization takes precedence over a switched-off adapter: if both apply and the
  // controller has a view for the first, only the permission link is shown.
  if (!authorized_ && controller.ShouldShowAdapterUnauthorizedView()) {
    dialog.link = l10n_util::GetStringUTF16(
        controller.GetAuthorizeBluetoothLinkTextMessageId());
    dialog.items_status = l10n_util::GetStringFUTF16(
        controller.GetBluetoothUnauthorizedMessageId(), dialog.link);
    link_action_ = kLinkPermissionPreferences;
  } else if (adapter_enabled_ || !controller.ShouldShowAdapterOffView()) {
    if (rows) {
      if (refreshing_) {
        dialog.items_status = controller.GetThrobberLabelAndTooltip().first;
        dialog.items_busy = true;
      } else if (options_initialized_ && controller.NumOptions() == 0) {
        dialog.items_status = controller.GetNoOptionsText();
      }
    }
    // The rescan link is left out during a scan; the help link then takes its place if the
    // controller offers one.
    if (controller.ShouldShowReScanButton() && rows && !refreshing_) {
      dialog.link =
          l10n_util::GetStringUTF16(IDS_BLUETOOTH_DEVICE_CHOOSER_RE_SCAN);
      link_action_ = kLinkRescan;
    } else if (controller.ShouldShowHelpButton()) {
      dialog.link = Localized(u"Can't find your device?", u"找不到设备？");
      link_action_ = kLinkHelpCenter;
    }
  } else {
    dialog.link = l10n_util::GetStringUTF16(
        controller.GetTurnAdapterOnLinkTextMessageId());
    dialog.items_status = l10n_util::GetStringFUTF16(
        controller.GetAdapterOffMessageId(), dialog.link);
    link_action_ = kLinkAdapterOffHelp;
  }
  dialog.accept = controller.GetOkButtonLabel();
  dialog.cancel = controller.GetCancelButtonLabel();
  return dialog;
}

void ShellDeviceChooser::Refresh() {
  // There is no entry before the dialog is posted or after End, and controller events may arrive
  // at either time.
  if (entry_) {
    entry_->UpdateDialog(BuildDialog());
  }
}

void ShellDeviceChooser::OnOptionsInitialized() {
  options_initialized_ = true;
  refreshing_ = false;
  selected_ = -1;
  Refresh();
}

void ShellDeviceChooser::OnOptionAdded(size_t index) {
  options_initialized_ = true;
  // Keeps the selection on the same device: with row 2 selected, an insertion at 2 moves it to 3,
  // while one at 3 leaves it.
  if (selected_ >= 0 && static_cast<size_t>(selected_) >= index) {
    ++selected_;
  }
  Refresh();
}

// With row 2 selected, removing row 0 moves the selection to 1, removing row 2 clears it to -1,
// and removing row 3 changes nothing.
void ShellDeviceChooser::OnOptionRemoved(size_t index) {
  if (selected_ >= 0) {
    if (index == static_cast<size_t>(selected_)) {
      selected_ = -1;
    } else if (index < static_cast<size_t>(selected_)) {
      --selected_;
    }
  }
  Refresh();
}

void ShellDeviceChooser::OnOptionUpdated(size_t index) {
  Refresh();
}

void ShellDeviceChooser::OnAdapterEnabledChanged(bool enabled) {
  selected_ = -1;
  adapter_enabled_ = enabled;
  refreshing_ = false;
  Refresh();
}

void ShellDeviceChooser::OnAdapterAuthorizationChanged(bool authorized) {
  selected_ = -1;
  authorized_ = authorized;
  refreshing_ = false;
  Refresh();
}

void ShellDeviceChooser::OnRefreshStateChanged(bool refreshing) {
  // Only the start of a scan drops the selection; its end keeps what was picked meanwhile.
  if (refreshing) {
    selected_ = -1;
  }
  refreshing_ = refreshing;
  Refresh();
}

// Hiding the page ends the request for good; showing it again does not bring the card back.
void ShellDeviceChooser::OnVisibilityChanged(content::Visibility visibility) {
  if (visibility == content::Visibility::HIDDEN) {
    End(EndHow::kClose);
  }
}

void ShellDeviceChooser::WebContentsDestroyed() {
  End(EndHow::kClose);
}

void ShellDeviceChooser::OnAnswer(const ShellPageDialogAnswer& answer) {
  // The index is checked against the current options, as the list may have shrunk. With three
  // options, accepting index 3 closes the request instead of selecting.
  if (answer.accept && answer.selected >= 0 &&
      static_cast<size_t>(answer.selected) < controller_->NumOptions()) {
    selected_ = answer.selected;
    End(EndHow::kSelect);
    return;
  }
  // Escape and an accept without a valid row count as close; only a plain refusal counts as
  // cancel.
  End(answer.escaped || answer.accept ? EndHow::kClose : EndHow::kCancel);
}

void ShellDeviceChooser::OnLink(int selected) {
  switch (link_action_) {
    case kLinkAdapterOffHelp:
      controller_->OpenAdapterOffHelpUrl();
      break;
    case kLinkPermissionPreferences:
      controller_->OpenPermissionPreferences();
      break;
    case kLinkRescan:
      controller_->RefreshOptions();
      break;
    case kLinkHelpCenter:
      controller_->OpenHelpCenterUrl();
      break;
    default:
      break;
  }
}

// Stores the pick without a refresh, so that later rebuilds keep it and insertions or removals can
// shift it.
void ShellDeviceChooser::OnSelection(int index) {
  selected_ = index;
}

void ShellDeviceChooser::End(EndHow how) {
  if (ended_) {
    return;
  }
  // Set before anything else, so a call that comes back here while the controller is being told
  // returns at once.
  ended_ = true;
  Observe(nullptr);
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  switch (how) {
    case EndHow::kClose:
      controller_->Close();
      break;
    case EndHow::kCancel:
      controller_->Cancel();
      break;
    case EndHow::kSelect:
      // OnAnswer has checked and stored selected_ before it passes kSelect; a value of -1 would
      // turn into a huge index here.
      controller_->Select({static_cast<size_t>(selected_)});
      break;
  }
  // End can run inside one of this object's own callbacks, so the deletion waits for a later task.
  DeletePageDialogObjectSoon(FROM_HERE, this);
}

}  // namespace halvex
