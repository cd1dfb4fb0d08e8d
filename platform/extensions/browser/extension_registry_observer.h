#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_

#include "base/observer_list_types.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ExtensionRegistry;

enum class UnloadedExtensionReason {
  UNDEFINED = 0,
  DISABLE = 1,
  UPDATE = 2,
  UNINSTALL = 3,
  TERMINATE = 4,
  BLOCKLIST = 5,
  PROFILE_SHUTDOWN = 6,
};

enum UninstallReason {
  UNINSTALL_REASON_FOR_TESTING = 0,
  // The user asked for it.
  UNINSTALL_REASON_USER_INITIATED = 1,
  UNINSTALL_REASON_EXTENSION_REQUESTED = 2,
};

class ExtensionRegistryObserver : public base::CheckedObserver {
 public:
  // The extension is enabled and running.
  virtual void OnExtensionLoaded(content::BrowserContext* browser_context,
                                 const Extension* extension) {}
  // The extension stopped running (disabled, updated, uninstalled).
  virtual void OnExtensionUnloaded(content::BrowserContext* browser_context,
                                   const Extension* extension,
                                   UnloadedExtensionReason reason) {}
  // A new extension, or a new version of one, was installed.
  virtual void OnExtensionInstalled(content::BrowserContext* browser_context,
                                    const Extension* extension,
                                    bool is_update) {}
  virtual void OnExtensionUninstalled(content::BrowserContext* browser_context,
                                      const Extension* extension,
                                      UninstallReason reason) {}
  // The registry goes with its context.
  virtual void OnShutdown(ExtensionRegistry* registry) {}
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_
