/*
 * Shows the install question for an extension and keeps the dialogs waiting for an answer.
 * ShowExtensionInstallDialogImpl offers the question to the shell window first and, if that
 * declines, records a platform dialog and adds it to one list shared by the whole process. That
 * list owns the dialogs; Answer takes its dialog out of it and then runs the callback.
 */
#include "chrome/browser/ui/views/extensions/extension_install_dialog_view.h"

#include <string>
#include <utility>

#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
// Product hook: the shell window's install card.
#include "halvex/browser/window/shell_extensions_toolbar.h"

namespace {

std::vector<std::unique_ptr<ExtensionInstallDialogView>>& ShownDialogs() {
  static base::NoDestructor<
      std::vector<std::unique_ptr<ExtensionInstallDialogView>>>
      dialogs;
  return *dialogs;
}

}  // namespace

ExtensionInstallDialogView::ExtensionInstallDialogView(
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt)
    : show_params_(std::move(show_params)),
      done_callback_(std::move(done_callback)),
      prompt_(std::move(prompt)) {}

ExtensionInstallDialogView::~ExtensionInstallDialogView() = default;

// Destroys this dialog on return when the list owned it, so a caller must not use the pointer
// afterwards.
void ExtensionInstallDialogView::Answer(ExtensionInstallPrompt::Result result) {
  // Moved to a local so that the callback no longer depends on the dialog.
  ExtensionInstallPrompt::DoneCallback done = std::move(done_callback_);
  std::vector<std::unique_ptr<ExtensionInstallDialogView>>& shown =
      ShownDialogs();
  std::unique_ptr<ExtensionInstallDialogView> self;
  for (auto it = shown.begin(); it != shown.end(); ++it) {
    if (it->get() == this) {
      // Taking ownership before the erase keeps this object alive until the function ends; erasing
      // the entry alone would destroy it in the middle of its own method.
      self = std::move(*it);
      shown.erase(it);
      break;
    }
  }
  if (done) {
    // Runs after the dialog has left the list, so a callback that shows another dialog neither
    // finds this one nor disturbs the loop above.
    std::move(done).Run({result, std::string()});
  }
}

// static
const std::vector<std::unique_ptr<ExtensionInstallDialogView>>&
ExtensionInstallDialogView::GetShownForTesting() {
  return ShownDialogs();
}

// static
void ExtensionInstallDialogView::ClearShownForTesting() {
  // Destroys the waiting dialogs without running their callbacks.
  ShownDialogs().clear();
}

void ShowExtensionInstallDialogImpl(
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt) {
  // Read up front, because show_params may be gone once it has been offered or moved.
  content::WebContents* parent = show_params->GetParentWebContents();
  if (Browser* browser =
          parent ? chrome::FindBrowserWithTab(parent) : nullptr) {
    TabStripModel* tabs = browser->tab_strip_model();
    const int index = tabs->GetIndexOfWebContents(parent);
    // A page outside the strip has no index to activate, and a tab already in front needs no
    // second activation.
    if (index != TabStripModel::kNoTab && index != tabs->active_index()) {
      tabs->ActivateTabAt(index);
    }
  }
  // Product hook: the shell window's container may take all three.
  if (halvex::ShellExtensionsToolbar::MaybeShowInstallPrompt(
          show_params, done_callback, prompt)) {
    return;
  }
  // Reads the prompt before the move below empties the pointer.
  RecordPlatformDialogShown(
      "ExtensionInstallDialog", parent,
      {"type=" + base::NumberToString(static_cast<int>(prompt->type())),
       "extension=" + prompt->extension_id()});
  ShownDialogs().push_back(std::make_unique<ExtensionInstallDialogView>(
      std::move(show_params), std::move(done_callback), std::move(prompt)));
}
