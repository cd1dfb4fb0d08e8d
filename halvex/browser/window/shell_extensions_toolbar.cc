#include "halvex/browser/window/shell_extensions_toolbar.h"

#include <utility>

#include "halvex/browser/core/halvex_features.h"

namespace halvex {

namespace {

ShellExtensionsToolbar::Handler* g_handler_for_testing = nullptr;

ShellExtensionsToolbar::Handler* GetHandler() {
  return IsOneWindowEnabled() ? g_handler_for_testing : nullptr;
}

}  // namespace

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
