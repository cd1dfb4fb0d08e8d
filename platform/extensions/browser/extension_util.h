// Small questions about one extension that several views ask.
#ifndef EXTENSIONS_BROWSER_EXTENSION_UTIL_H_
#define EXTENSIONS_BROWSER_EXTENSION_UTIL_H_

#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions::util {

// Whether the extension may read file URLs: always with
// --disable-extensions-file-access-check, else its stored setting.
bool AllowFileAccess(const ExtensionId& id, content::BrowserContext* context);
// Stores the setting; when it changed, an enabled extension is reloaded.
void SetAllowFileAccess(const ExtensionId& id,
                        content::BrowserContext* context,
                        bool allow);
// Whether the extensions settings page lists it: the browser's own
// extensions only with --show-component-extension-options.
bool ShouldDisplayInExtensionSettings(const Extension& extension);
// The context's developer mode ("extensions.ui.developer_mode"); false
// for a context without preferences.
bool IsDeveloperModeEnabled(content::BrowserContext* context);
void SetDeveloperModeForProfile(content::BrowserContext* context, bool enabled);

}  // namespace extensions::util

#endif  // EXTENSIONS_BROWSER_EXTENSION_UTIL_H_
