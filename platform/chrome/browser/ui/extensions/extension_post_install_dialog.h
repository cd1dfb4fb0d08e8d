// The dialog shown after an extension was installed from a page.
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_POST_INSTALL_DIALOG_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_POST_INSTALL_DIALOG_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace content {
class WebContents;
}

// What the dialog says about the installed extension.
class ExtensionPostInstallDialogModel {
 public:
  explicit ExtensionPostInstallDialogModel(std::string extension_id);
  ~ExtensionPostInstallDialogModel();
  const std::string& extension_id() const { return extension_id_; }

 private:
  std::string extension_id_;
};

// Shows the dialog for the tab when the request is still wanted and the tab
// still exists; `close_callback` (may be null) runs when it closes.
void ShowExtensionPostInstallDialog(
    base::WeakPtr<content::WebContents> contents,
    bool still_wanted,
    std::unique_ptr<ExtensionPostInstallDialogModel> model,
    base::OnceClosure close_callback);

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_POST_INSTALL_DIALOG_H_
