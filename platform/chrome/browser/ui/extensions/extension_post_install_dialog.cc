#include "chrome/browser/ui/extensions/extension_post_install_dialog.h"

#include <utility>

#include "chrome/browser/ui/platform_dialogs.h"
#include "content/public/browser/web_contents.h"
// Product hook: the shell window's extensions container tells of new
// extensions by itself.
#include "halvex/browser/core/halvex_features.h"

ExtensionPostInstallDialogModel::ExtensionPostInstallDialogModel(
    std::string extension_id)
    : extension_id_(std::move(extension_id)) {}

ExtensionPostInstallDialogModel::~ExtensionPostInstallDialogModel() = default;

void ShowExtensionPostInstallDialog(
    base::WeakPtr<content::WebContents> contents,
    bool still_wanted,
    std::unique_ptr<ExtensionPostInstallDialogModel> model,
    base::OnceClosure close_callback) {
  if (!still_wanted || !contents || !model) {
    return;
  }
  // Product hook: with one window no dialog is shown; the closing callback
  // is released unrun.
  if (halvex::IsOneWindowEnabled()) {
    model.reset();
    close_callback.Reset();
    return;
  }
  RecordPlatformDialogShown("ExtensionPostInstallDialog", contents.get(),
                            {"extension=" + model->extension_id()});
  if (close_callback) {
    std::move(close_callback).Run();
  }
}
