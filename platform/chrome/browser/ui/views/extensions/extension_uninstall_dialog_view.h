// The toolkit's uninstall question, offered to the shell window's
// extensions container first.
#ifndef CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_VIEW_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "chrome/browser/extensions/extension_uninstall_dialog.h"

class ExtensionUninstallDialogViews
    : public extensions::ExtensionUninstallDialog {
 public:
  ExtensionUninstallDialogViews(Profile* profile,
                                gfx::NativeWindow parent,
                                DoneCallback done);
  ~ExtensionUninstallDialogViews() override;

  // extensions::ExtensionUninstallDialog:
  void Close() override;

  // The extension whose uninstall card the shell window shows for this
  // dialog; empty when none.
  const std::string& pending_halvex_prompt() const {
    return pending_halvex_prompt_;
  }
  // Whether the platform's own dialog is shown.
  bool showing_platform_dialog() const { return showing_platform_dialog_; }

 private:
  // extensions::ExtensionUninstallDialog:
  void Show() override;

  void OnHalvexAnswer(bool accepted);

  std::string pending_halvex_prompt_;
  bool showing_platform_dialog_ = false;
  base::WeakPtrFactory<ExtensionUninstallDialogViews> weak_factory_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_UNINSTALL_DIALOG_VIEW_H_
