// The question before an extension is uninstalled. The toolkit's subclass
// shows it; the base class holds what was asked and finishes the dialog
// once, with the user's close action.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "extensions/common/extension.h"
#include "ui/gfx/native_widget_types.h"

class Profile;

namespace extensions {

class ExtensionUninstallDialog {
 public:
  // The platform's message when `triggering_name` (an extension's display
  // name) asks to remove another extension.
  static std::u16string GetProgrammaticUninstallMessage(
      const std::u16string& triggering_name);

  enum CloseAction {
    CLOSE_ACTION_UNINSTALL = 0,
    CLOSE_ACTION_UNINSTALL_AND_CHECKBOX_CHECKED = 1,
    CLOSE_ACTION_CANCELED = 2,
  };
  // Runs once, with the close action the dialog finished with.
  using DoneCallback = base::OnceCallback<void(CloseAction)>;

  ExtensionUninstallDialog(Profile* profile,
                           gfx::NativeWindow parent,
                           DoneCallback done);
  ExtensionUninstallDialog(const ExtensionUninstallDialog&) = delete;
  ExtensionUninstallDialog& operator=(const ExtensionUninstallDialog&) = delete;
  virtual ~ExtensionUninstallDialog();

  // Asks about uninstalling `extension`; `triggering_extension` asked for
  // it, or null when the user did.
  void ConfirmUninstall(scoped_refptr<const Extension> extension,
                        const Extension* triggering_extension);
  // The platform ends the question without an answer (the extension went
  // meanwhile).
  virtual void Close() = 0;

  // How the dialog finished; the first finish counts, later ones do
  // nothing.
  void OnDialogClosed(CloseAction action);
  bool finished() const { return finished_; }

  Profile* profile() const { return profile_; }
  gfx::NativeWindow parent() const { return parent_; }
  const Extension& extension() const { return *extension_; }
  const Extension* triggering_extension() const {
    return triggering_extension_.get();
  }

 protected:
  virtual void Show() = 0;

 private:
  Profile* const profile_;
  gfx::NativeWindow const parent_;
  DoneCallback done_;
  scoped_refptr<const Extension> extension_;
  scoped_refptr<const Extension> triggering_extension_;
  bool finished_ = false;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_H_
