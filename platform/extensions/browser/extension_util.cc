/*
 * Answers questions about an extension or its context from stored preferences and command line
 * switches. A switch overrides the stored or default answer without changing what is stored.
 */
#include "extensions/browser/extension_util.h"

#include "base/command_line.h"
#include "components/prefs/pref_service.h"
#include "components/user_prefs/user_prefs.h"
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
  // Compares with the stored value, not with util::AllowFileAccess(), which the switch can force
  // to true. Otherwise, with the switch on, a request to store true would be dropped.
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context);
  if (prefs->AllowFileAccess(id) == allow) {
    return;
  }
  // Stored before the reload, so the extension comes back with the new setting in place.
  prefs->SetAllowFileAccess(id, allow);
  ExtensionRegistrar::Get(context)->ReloadExtension(id);
}

bool ShouldDisplayInExtensionSettings(const Extension& extension) {
  // Both component locations count, whether built in or external.
  const bool component =
      extension.location() == mojom::ManifestLocation::kComponent ||
      extension.location() == mojom::ManifestLocation::kExternalComponent;
  return !component || base::CommandLine::ForCurrentProcess()->HasSwitch(
                           switches::kShowComponentExtensionOptions);
}

bool IsDeveloperModeEnabled(content::BrowserContext* context) {
  PrefService* prefs = context ? user_prefs::UserPrefs::Get(context) : nullptr;
  return prefs && prefs->GetBoolean(ExtensionPrefs::kDeveloperModePref);
}

void SetDeveloperModeForProfile(content::BrowserContext* context,
                                bool enabled) {
  // Does nothing for a null context or one without preferences.
  if (PrefService* prefs =
          context ? user_prefs::UserPrefs::Get(context) : nullptr) {
    prefs->SetBoolean(ExtensionPrefs::kDeveloperModePref, enabled);
  }
}

}  // namespace extensions::util
