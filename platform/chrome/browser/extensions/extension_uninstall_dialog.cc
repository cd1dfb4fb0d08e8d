/*
 * Holds the state of one uninstall question: ConfirmUninstall stores the extensions and calls the
 * subclass's Show, and OnDialogClosed passes the answer to the callback.
 */
#include "chrome/browser/extensions/extension_uninstall_dialog.h"

#include <utility>

namespace extensions {

// static
std::u16string ExtensionUninstallDialog::GetProgrammaticUninstallMessage(
    const std::u16string& triggering_name) {
  return u"“" + triggering_name + u"” would like to remove this extension.";
}

ExtensionUninstallDialog::ExtensionUninstallDialog(Profile* profile,
                                                   gfx::NativeWindow parent,
                                                   DoneCallback done)
    : profile_(profile), parent_(parent), done_(std::move(done)) {}

ExtensionUninstallDialog::~ExtensionUninstallDialog() = default;

void ExtensionUninstallDialog::ConfirmUninstall(
    scoped_refptr<const Extension> extension,
    const Extension* triggering_extension) {
  // Stored before Show, which may read extension(); that accessor dereferences a null pointer
  // until this has run.
  extension_ = std::move(extension);
  triggering_extension_ = triggering_extension;
  Show();
}

void ExtensionUninstallDialog::OnDialogClosed(CloseAction action) {
  if (finished_) {
    return;
  }
  // Set before the callback runs, so a nested close returns early.
  finished_ = true;
  if (done_) {
    std::move(done_).Run(action);
  }
}

}  // namespace extensions
