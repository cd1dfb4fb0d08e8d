// Stands in for the shell window's extensions container in tests: it shows
// every uninstall card it is asked for and keeps the answers.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_TOOLBAR_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_TOOLBAR_H_

#include <memory>
#include <string>
#include <vector>

#include "halvex/browser/window/shell_extensions_toolbar.h"

namespace halvex {

class FakeShellExtensionsToolbar : public ShellExtensionsToolbar::Handler {
 public:
  // Installed while it lives.
  FakeShellExtensionsToolbar();
  ~FakeShellExtensionsToolbar() override;

  // The ids of the cards shown and not closed.
  const std::vector<std::string>& cards() const { return cards_; }
  // Answers the last card shown; it stays listed until closed.
  void AnswerLast(bool accepted);

  // ShellExtensionsToolbar::Handler: takes every install question while
  // `takes_install_prompts`.
  bool MaybeShowInstallPrompt(
      std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
      ExtensionInstallPrompt::DoneCallback& done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) override;
  bool MaybeShowUninstallPrompt(
      gfx::NativeWindow parent,
      Profile* profile,
      const extensions::Extension& extension,
      const extensions::Extension* triggering_extension,
      ShellExtensionsToolbar::UninstallAnswer answer) override;
  void CloseUninstallPrompts(const std::string& extension_id) override;

  bool takes_install_prompts = true;
  // What the install cards were given.
  struct InstallCard {
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params;
    ExtensionInstallPrompt::DoneCallback done_callback;
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt;
  };
  std::vector<InstallCard> install_cards;

  // The answer callbacks, each kept after use so tests can answer again.
  std::vector<ShellExtensionsToolbar::UninstallAnswer> answers;

 private:
  std::vector<std::string> cards_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_TOOLBAR_H_
