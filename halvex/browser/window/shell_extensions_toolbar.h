// The extensions container of the shell window, as the platform's
// extension dialogs ask it: it shows the install and uninstall questions
// as cards. Until
// the container exists nothing takes the question: every answer is "not
// shown", so the platform shows its own dialog.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "ui/gfx/native_widget_types.h"

class Profile;

namespace extensions {
struct Extension;
}

namespace halvex {

class ShellExtensionsToolbar {
 public:
  // Gets `accepted` once, when the user answers the card.
  using UninstallAnswer = base::OnceCallback<void(bool accepted)>;

  // True when the install card for `prompt` is shown in the shell window
  // of the prompt's page: the container then has taken all three. False
  // leaves all three with the caller: with the feature off, for a prompt
  // of a kind the shell does not show (permissions, remote installs) or
  // when no shell window's container takes it.
  static bool MaybeShowInstallPrompt(
      std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
      ExtensionInstallPrompt::DoneCallback& done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt);

  // True when the card for uninstalling `extension` is shown in the shell
  // window of `parent`; `answer` then belongs to it.
  static bool MaybeShowUninstallPrompt(
      gfx::NativeWindow parent,
      Profile* profile,
      const extensions::Extension& extension,
      const extensions::Extension* triggering_extension,
      UninstallAnswer answer);
  // Removes every uninstall card for `extension_id` without answering.
  static void CloseUninstallPrompts(const std::string& extension_id);

  // What the container answers; installed by tests in place of the
  // container, which does not exist yet. Asked only with the feature on.
  class Handler {
   public:
    virtual ~Handler() = default;
    // Takes the three only when it returns true.
    virtual bool MaybeShowInstallPrompt(
        std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
        ExtensionInstallPrompt::DoneCallback& done_callback,
        std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) = 0;
    virtual bool MaybeShowUninstallPrompt(
        gfx::NativeWindow parent,
        Profile* profile,
        const extensions::Extension& extension,
        const extensions::Extension* triggering_extension,
        UninstallAnswer answer) = 0;
    virtual void CloseUninstallPrompts(const std::string& extension_id) = 0;
  };
  // Not owned; null removes it.
  static void SetHandlerForTesting(Handler* handler);
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_
