// Opens DevTools on an extension's background: its background page, or
// its background service worker.
#ifndef CHROME_BROWSER_EXTENSIONS_DEVTOOLS_UTIL_H_
#define CHROME_BROWSER_EXTENSIONS_DEVTOOLS_UTIL_H_

#include "chrome/browser/devtools/devtools_window.h"

class Profile;

namespace extensions {

class Extension;

namespace devtools_util {

// Nothing when the extension has no background page.
void InspectBackgroundPage(const Extension* extension,
                           Profile* profile,
                           DevToolsOpenedByAction opened_by);
// Nothing when the extension's background is no service worker.
void InspectServiceWorkerBackground(const Extension* extension,
                                    Profile* profile,
                                    DevToolsOpenedByAction opened_by);

}  // namespace devtools_util
}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_DEVTOOLS_UTIL_H_
