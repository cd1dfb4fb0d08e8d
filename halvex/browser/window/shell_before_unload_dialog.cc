/*
 * Shows a page's before-unload question as a card on that page by wrapping the view factory of the
 * app-modal dialog manager. MakeView decides dialog by dialog, and what it does not take goes to
 * the factory that was installed before. A taken dialog owns its controller, posts a card through
 * PostPageDialog and ends by one of two routes: OnAnswer for an answer, or CloseAppModalDialog for
 * a close or a destroyed page. Both routes drop the card and the weak pointers before they call
 * the controller, so a pending answer cannot follow with a second outcome.
 */
#include "halvex/browser/window/shell_before_unload_dialog.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/javascript_dialogs/app_modal_dialog_manager.h"
#include "components/strings/grit/components_strings.h"
#include "content/public/browser/web_contents_delegate.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

namespace {

using javascript_dialogs::AppModalDialogController;
using javascript_dialogs::AppModalDialogManager;
using javascript_dialogs::AppModalDialogView;

bool g_factory_installed = false;

AppModalDialogView* MakeView(
    const AppModalDialogManager::AppModalViewFactory& previous,
    std::unique_ptr<AppModalDialogController> controller) {
  content::WebContents* contents = controller->web_contents();
  if (!contents || !controller->is_before_unload_dialog() ||
      !CanShowPageDialog(contents)) {
    return previous.Run(std::move(controller));
  }
  auto* view = new ShellBeforeUnloadDialog(std::move(controller));
  // The page comes forward before the view is returned, because ShowAppModalDialog later posts a
  // card that is cancelled when its page is hidden.
  ShellBeforeUnloadDialog::RevealPage(contents);
  return view;
}

}  // namespace

void InstallShellBeforeUnloadDialogFactory() {
  if (g_factory_installed || !IsOneWindowEnabled()) {
    return;
  }
  AppModalDialogManager* manager = AppModalDialogManager::GetInstance();
  AppModalDialogManager::AppModalViewFactory previous = manager->view_factory();
  if (!previous) {
    return;
  }
  // Set only after a factory was found, so a call that came too early can be repeated. A second
  // wrap would make MakeView its own fallback.
  g_factory_installed = true;
  manager->SetNativeDialogFactory(base::BindRepeating(&MakeView, previous));
}

void ResetShellBeforeUnloadDialogFactoryForTesting() {
  // Only the flag is cleared. The manager keeps its factory, so a test sets its own before it
  // installs again.
  g_factory_installed = false;
}

// The observer base reads the controller before the move; the tracker reads it afterwards from
// controller_, which therefore has to stay declared ahead of it.
ShellBeforeUnloadDialog::ShellBeforeUnloadDialog(
    std::unique_ptr<AppModalDialogController> controller)
    : content::WebContentsObserver(controller->web_contents()),
      controller_(std::move(controller)),
      tab_modal_tracker_(
          ShowPageDialogTabModalUI(controller_->web_contents())) {}

ShellBeforeUnloadDialog::~ShellBeforeUnloadDialog() {
  entry_.reset();
  tab_modal_tracker_.RunAndReset();
  controller_.reset();
}

// static
void ShellBeforeUnloadDialog::RevealPage(content::WebContents* contents) {
  if (!contents) {
    return;
  }
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(contents);
  if (tab && tab->window && tab->window->RevealBoxPage(contents)) {
    return;
  }
  if (content::WebContentsDelegate* delegate = contents->GetDelegate()) {
    delegate->ActivateContents(contents);
  }
}

void ShellBeforeUnloadDialog::ShowAppModalDialog() {
  content::WebContents* contents = controller_->web_contents();
  ShellPageDialog record;
  record.layout = 0;
  record.origin = PageDialogOriginText(contents);
  SetPageDialogIcon(contents, &record);
  record.title = controller_->title();
  record.body = controller_->message_text();
  if (controller_->display_suppress_checkbox()) {
    record.checkbox =
        l10n_util::GetStringUTF16(IDS_JAVASCRIPT_MESSAGEBOX_SUPPRESS_OPTION);
  }
  if (controller_->is_reload()) {
    record.accept =
        l10n_util::GetStringUTF16(IDS_BEFORERELOAD_MESSAGEBOX_OK_BUTTON_LABEL);
    record.cancel = l10n_util::GetStringUTF16(IDS_APP_CANCEL);
  } else {
    record.accept =
        l10n_util::GetStringUTF16(IDS_BEFOREUNLOAD_MESSAGEBOX_OK_BUTTON_LABEL);
    record.cancel = Localized(u"Stay", u"留下");
  }
  // The assignment alone would withdraw an earlier card only after the new one was posted.
  entry_.reset();
  entry_ = PostPageDialog(contents, record,
                          base::BindOnce(&ShellBeforeUnloadDialog::OnAnswer,
                                         weak_factory_.GetWeakPtr()));
  if (entry_) {
    entry_->cancel_when_hidden = true;
    return;
  }
  // Without a card the question gets the same default answer that CancelAppModalDialog gives. It
  // is posted because OnAnswer deletes this object while the caller may still be using it.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellBeforeUnloadDialog::OnAnswer,
                     weak_factory_.GetWeakPtr(), ShellPageDialogAnswer()));
}

void ShellBeforeUnloadDialog::ActivateAppModalDialog() {
  RevealPage(controller_->web_contents());
}

void ShellBeforeUnloadDialog::CloseAppModalDialog() {
  if (closing_) {
    return;
  }
  closing_ = true;
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  controller_->OnClose();
  // Deferred, so that a second close in a row still finds the object and stops at closing_.
  DeletePageDialogObjectSoon(FROM_HERE, this);
}

void ShellBeforeUnloadDialog::AcceptAppModalDialog() {
  ShellPageDialogAnswer answer;
  answer.accept = true;
  OnAnswer(answer);
}

void ShellBeforeUnloadDialog::CancelAppModalDialog() {
  OnAnswer(ShellPageDialogAnswer());
}

void ShellBeforeUnloadDialog::WebContentsDestroyed() {
  Observe(nullptr);
  CloseAppModalDialog();
}

bool ShellBeforeUnloadDialog::IsShowing() const {
  return !!entry_;
}

void ShellBeforeUnloadDialog::OnAnswer(const ShellPageDialogAnswer& answer) {
  if (closing_) {
    return;
  }
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  if (answer.accept) {
    controller_->OnAccept(std::u16string(), answer.checked);
  } else {
    // A refusal also calls off a quit of the application. CloseAppModalDialog does not come
    // through here and leaves the quit alone.
    CancelPlatformTerminate();
    controller_->OnCancel(answer.checked);
  }
  delete this;
}

}  // namespace halvex
