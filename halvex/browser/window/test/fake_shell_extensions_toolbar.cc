/*
 * Takes over extension prompts while it lives, storing what each was given so that a test can
 * inspect it and answer later. Uninstall prompts add an id and an answer callback, which
 * AnswerLast() runs.
 */
#include "halvex/browser/window/test/fake_shell_extensions_toolbar.h"

#include <algorithm>
#include <utility>

#include "chrome/browser/extensions/extension_uninstall_dialog.h"

namespace halvex {

FakeShellExtensionsToolbar::FakeShellExtensionsToolbar() {
  ShellExtensionsToolbar::SetHandlerForTesting(this);
}

FakeShellExtensionsToolbar::~FakeShellExtensionsToolbar() {
  ShellExtensionsToolbar::SetHandlerForTesting(nullptr);
}

void FakeShellExtensionsToolbar::AnswerLast(bool accepted) {
  if (!answers.empty() && answers.back()) {
    // Running through std::move leaves a null callback at the back, so a second call does nothing
    // until another prompt arrives.
    std::move(answers.back()).Run(accepted);
  }
}

bool FakeShellExtensionsToolbar::MaybeShowInstallPrompt(
    std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
    ExtensionInstallPrompt::DoneCallback& done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) {
  if (!takes_install_prompts) {
    // Refuses before moving anything, so the caller keeps its arguments.
    return false;
  }
  install_cards.push_back(
      {std::move(show_params), std::move(done_callback), std::move(prompt)});
  return true;
}

bool FakeShellExtensionsToolbar::MaybeShowUninstallPrompt(
    gfx::NativeWindow parent,
    Profile* profile,
    const extensions::Extension& extension,
    const extensions::Extension* triggering_extension,
    ShellExtensionsToolbar::UninstallAnswer answer) {
  cards_.push_back(extension.id);
  answers.push_back(std::move(answer));
  return true;
}

void FakeShellExtensionsToolbar::CloseUninstallPrompts(
    const std::string& extension_id) {
  // Removes every card with this id but leaves answers alone, so the two lists need not line up
  // afterwards.
  std::erase(cards_, extension_id);
}

}  // namespace halvex
