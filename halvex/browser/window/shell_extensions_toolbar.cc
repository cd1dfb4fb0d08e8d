#include "halvex/browser/window/shell_extensions_toolbar.h"

#include <utility>

#include "halvex/browser/core/halvex_features.h"

namespace halvex {

namespace {

ShellExtensionsToolbar::Handler* g_handler_for_testing = nullptr;

ShellExtensionsToolbar::Handler* GetHandler() {
  return IsOneWindowEnabled() ? g_handler_for_testing : nullptr;
}

// The kinds of install question the container shows as cards.
bool IsShellInstallPromptType(ExtensionInstallPrompt::PromptType type) {
  switch (type) {
    case ExtensionInstallPrompt::INSTALL_PROMPT:
    case ExtensionInstallPrompt::RE_ENABLE_PROMPT:
    case ExtensionInstallPrompt::EXTERNAL_INSTALL_PROMPT:
      return true;
    case ExtensionInstallPrompt::PERMISSIONS_PROMPT:
    case ExtensionInstallPrompt::REMOTE_INSTALL_PROMPT:
      return false;
  }
  return false;
}

}  // namespace

// static
bool ShellExtensionsToolbar::MaybeShowInstallPrompt(
    std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
    ExtensionInstallPrompt::DoneCallback& done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) {
  Handler* handler = GetHandler();
  if (!handler || !show_params || !prompt ||
      !IsShellInstallPromptType(prompt->type()) ||
      !show_params->GetParentWebContents()) {
    return false;
  }
  return handler->MaybeShowInstallPrompt(show_params, done_callback, prompt);
}

// static
bool ShellExtensionsToolbar::MaybeShowUninstallPrompt(
    gfx::NativeWindow parent,
    Profile* profile,
    const extensions::Extension& extension,
    const extensions::Extension* triggering_extension,
    UninstallAnswer answer) {
  Handler* handler = GetHandler();
  return handler && handler->MaybeShowUninstallPrompt(
                        parent, profile, extension, triggering_extension,
                        std::move(answer));
}

// static
void ShellExtensionsToolbar::CloseUninstallPrompts(
    const std::string& extension_id) {
  if (Handler* handler = GetHandler()) {
    handler->CloseUninstallPrompts(extension_id);
  }
}

// static
void ShellExtensionsToolbar::SetHandlerForTesting(Handler* handler) {
  g_handler_for_testing = handler;
}

}  // namespace halvex
