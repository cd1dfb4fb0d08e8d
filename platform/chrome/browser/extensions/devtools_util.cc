/*
 * Both functions work out the address of the extension's background, do nothing if there is none
 * or the profile is null, and otherwise hand DevTools a target made of kind, address and extension
 * id. The extension itself is not checked and must not be null.
 */
#include "chrome/browser/extensions/devtools_util.h"

#include "chrome/browser/profiles/profile.h"
#include "extensions/common/extension.h"
#include "extensions/common/manifest_handlers/background_info.h"

namespace extensions::devtools_util {

void InspectBackgroundPage(const Extension* extension,
                           Profile* profile,
                           DevToolsOpenedByAction opened_by) {
  const GURL url = BackgroundInfo::GetBackgroundURL(extension);
  if (!profile || !url.is_valid()) {
    return;
  }
  DevToolsWindow::OpenDevToolsWindowForTarget(
      profile, {DevToolsTarget::Kind::kBackgroundPage, url, extension->id()},
      opened_by);
}

void InspectServiceWorkerBackground(const Extension* extension,
                                    Profile* profile,
                                    DevToolsOpenedByAction opened_by) {
  // The manifest gives a script path, so emptiness is tested before it is resolved to a full
  // address for the target.
  const std::string script =
      BackgroundInfo::GetBackgroundServiceWorkerScript(extension);
  if (!profile || script.empty()) {
    return;
  }
  DevToolsWindow::OpenDevToolsWindowForTarget(
      profile,
      {DevToolsTarget::Kind::kServiceWorker, extension->GetResourceURL(script),
       extension->id()},
      opened_by);
}

}  // namespace extensions::devtools_util
