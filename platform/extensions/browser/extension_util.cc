#include "extensions/browser/extension_util.h"

#include "base/command_line.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/common/switches.h"

namespace extensions::util {

bool AllowFileAccess(const ExtensionId& id, content::BrowserContext* context) {
  return base::CommandLine::ForCurrentProcess()->HasSwitch(
             switches::kDisableExtensionsFileAccessCheck) ||
         ExtensionPrefs::Get(context)->AllowFileAccess(id);
}

void SetAllowFileAccess(const ExtensionId& id,
                        content::BrowserContext* context,
                        bool allow) {
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context);
  if (prefs->AllowFileAccess(id) == allow) {
    return;
  }
  prefs->SetAllowFileAccess(id, allow);
  ExtensionRegistrar::Get(context)->ReloadExtension(id);
}

bool ShouldDisplayInExtensionSettings(const Extension& extension) {
  const bool component =
      extension.location() == mojom::ManifestLocation::kComponent ||
      extension.location() == mojom::ManifestLocation::kExternalComponent;
  return !component || base::CommandLine::ForCurrentProcess()->HasSwitch(
                           switches::kShowComponentExtensionOptions);
}

}  // namespace extensions::util
