// The platform's install question for an extension; the shell window's
// container asks first.
#ifndef CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_

#include <memory>
#include <vector>

#include "chrome/browser/extensions/extension_install_prompt.h"

// The platform's own dialog: it draws nothing here and keeps what it was
// shown with until it is answered.
class ExtensionInstallDialogView {
 public:
  ExtensionInstallDialogView(
      std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
      ExtensionInstallPrompt::DoneCallback done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);
  ExtensionInstallDialogView(const ExtensionInstallDialogView&) = delete;
  ExtensionInstallDialogView& operator=(const ExtensionInstallDialogView&) =
      delete;
  ~ExtensionInstallDialogView();

  ExtensionInstallPromptShowParams* show_params() const {
    return show_params_.get();
  }
  ExtensionInstallPrompt::Prompt* prompt() const { return prompt_.get(); }
  // The user answers; the dialog goes.
  void Answer(ExtensionInstallPrompt::Result result);

  // The platform dialogs shown and not answered yet, oldest first.
  static const std::vector<std::unique_ptr<ExtensionInstallDialogView>>&
  GetShownForTesting();
  static void ClearShownForTesting();

 private:
  std::unique_ptr<ExtensionInstallPromptShowParams> show_params_;
  ExtensionInstallPrompt::DoneCallback done_callback_;
  std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt_;
};

// Brings the prompt's page to the front of its browser window, then offers
// the question to the shell window's container and shows the platform's
// dialog when it declines.
void ShowExtensionInstallDialogImpl(
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);

#endif  // CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_
