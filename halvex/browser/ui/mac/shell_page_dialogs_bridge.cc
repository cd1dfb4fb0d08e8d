/*
 * Chooses which bridge a shell window gets: an installed factory makes it, otherwise the Mac cards
 * do. The factory is looked up at each creation, so installing one does not affect bridges already
 * made.
 */
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge.h"

#include "base/no_destructor.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"

namespace halvex {

namespace {

ShellPageDialogsBridgeFactory& Factory() {
  // Starts as a null callback, which selects the Mac bridge.
  static base::NoDestructor<ShellPageDialogsBridgeFactory> factory;
  return *factory;
}

}  // namespace

std::unique_ptr<ShellPageDialogsBridge> CreateShellPageDialogsBridgeMac(
    ShellPageDialogsDelegate* delegate) {
  if (!Factory()) {
    return std::make_unique<ShellPageDialogsBridgeMac>(delegate);
  }
  return Factory().Run(delegate);
}

void SetShellPageDialogsBridgeFactory(ShellPageDialogsBridgeFactory factory) {
  Factory() = std::move(factory);
}

}  // namespace halvex
