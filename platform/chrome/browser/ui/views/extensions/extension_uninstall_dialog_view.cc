/*
 * Asks whether to uninstall an extension, as a card of the shell window or, if that declines, as
 * the platform's dialog. Show sets one of two states, a pending extension id or the platform flag,
 * and Close or the card's answer clears it before reporting through OnDialogClosed, so a repeated
 * Close reports nothing.
 */
#include "chrome/browser/ui/views/extensions/extension_uninstall_dialog_view.h"

#include "base/functional/bind.h"
#include "chrome/browser/ui/platform_dialogs.h"
// Product hook: the uninstall question is a card of the shell window.
#include "halvex/browser/window/shell_extensions_toolbar.h"

ExtensionUninstallDialogViews::ExtensionUninstallDialogViews(
    Profile* profile,
    gfx::NativeWindow parent,
    DoneCallback done)
    : extensions::ExtensionUninstallDialog(profile, parent, std::move(done)) {}

ExtensionUninstallDialogViews::~ExtensionUninstallDialogViews() {
  // Product hook: no card outlives its dialog.
  if (!pending_halvex_prompt_.empty()) {
    halvex::ShellExtensionsToolbar::CloseUninstallPrompts(
        pending_halvex_prompt_);
  }
}

void ExtensionUninstallDialogViews::Show() {
  // Product hook.
  if (halvex::ShellExtensionsToolbar::MaybeShowUninstallPrompt(
          parent(), profile(), extension(), triggering_extension(),
          base::BindOnce(&ExtensionUninstallDialogViews::OnHalvexAnswer,
                         weak_factory_.GetWeakPtr()))) {
    // Set only once the shell has taken the question; the id is also what later closes the card.
    pending_halvex_prompt_ = extension().id();
    return;
  }
  showing_platform_dialog_ = true;
  const extensions::Extension* trigger = triggering_extension();
  RecordPlatformDialogShown(
      "ExtensionUninstallDialog", nullptr,
      {"extension=" + extension().id(),
       "triggering_extension=" + (trigger ? trigger->id() : std::string())});
}

void ExtensionUninstallDialogViews::Close() {
  if (!pending_halvex_prompt_.empty()) {
    // The id is moved to a local because the member must be empty before the card closes: an
    // answer sent by the closing card then finds nothing pending and the result is reported once.
    const std::string id = std::move(pending_halvex_prompt_);
    // A moved-from string has no guaranteed content, so it is cleared explicitly.
    pending_halvex_prompt_.clear();
    halvex::ShellExtensionsToolbar::CloseUninstallPrompts(id);
    OnDialogClosed(CLOSE_ACTION_CANCELED);
    return;
  }
  if (showing_platform_dialog_) {
    showing_platform_dialog_ = false;
    OnDialogClosed(CLOSE_ACTION_CANCELED);
  }
}

void ExtensionUninstallDialogViews::OnHalvexAnswer(bool accepted) {
  // An answer after Close, or a second answer, finds nothing pending.
  if (pending_halvex_prompt_.empty()) {
    return;
  }
  // Cleared before reporting, so that a Close made in response does not report a second time.
  pending_halvex_prompt_.clear();
  OnDialogClosed(accepted ? CLOSE_ACTION_UNINSTALL : CLOSE_ACTION_CANCELED);
}
