// The extensions of a browser context, in sets by state (enabled, disabled),
// and the observers told when one is installed, loaded, unloaded or
// uninstalled. The registrar changes the sets; the registry only keeps them.
#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/observer_list.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/browser/extension_set.h"

namespace extensions {

class ExtensionRegistry : public base::SupportsUserData::Data {
 public:
  enum IncludeFlag {
    NONE = 0,
    ENABLED = 1 << 0,
    DISABLED = 1 << 1,
    TERMINATED = 1 << 2,
    BLOCKLISTED = 1 << 3,
    BLOCKED = 1 << 4,
    EVERYTHING = ENABLED | DISABLED | TERMINATED | BLOCKLISTED | BLOCKED,
  };

  // The context's registry, made on first use; null for a null context.
  static ExtensionRegistry* Get(content::BrowserContext* context);

  explicit ExtensionRegistry(content::BrowserContext* context);
  ~ExtensionRegistry() override;

  content::BrowserContext* browser_context() const { return context_; }
  const ExtensionSet& enabled_extensions() const { return enabled_; }
  const ExtensionSet& disabled_extensions() const { return disabled_; }
  // Crashed and not yet reloaded.
  const ExtensionSet& terminated_extensions() const { return terminated_; }
  // On the platform's blocklist.
  const ExtensionSet& blocklisted_extensions() const { return blocklisted_; }
  // Blocked by policy.
  const ExtensionSet& blocked_extensions() const { return blocked_; }
  // Every installed extension: the union of the five sets.
  std::unique_ptr<ExtensionSet> GenerateInstalledExtensionsSet() const;

  // The extension in one of the sets of `include_mask`, or null.
  const Extension* GetExtensionById(const ExtensionId& id,
                                    int include_mask) const;
  const Extension* GetInstalledExtension(const ExtensionId& id) const {
    return GetExtensionById(id, EVERYTHING);
  }

  // When the extension last became enabled, counted up from 1; 0 when it
  // is not enabled. Earlier ones count as loaded first.
  uint64_t GetLoadOrder(const ExtensionId& id) const;

  void AddObserver(ExtensionRegistryObserver* observer);
  void RemoveObserver(ExtensionRegistryObserver* observer);

  // For the registrar.
  bool AddEnabled(scoped_refptr<const Extension> extension);
  bool RemoveEnabled(const ExtensionId& id);
  bool AddDisabled(scoped_refptr<const Extension> extension);
  bool RemoveDisabled(const ExtensionId& id);
  bool AddTerminated(scoped_refptr<const Extension> extension);
  bool RemoveTerminated(const ExtensionId& id);
  bool AddBlocklisted(scoped_refptr<const Extension> extension);
  bool RemoveBlocklisted(const ExtensionId& id);
  bool AddBlocked(scoped_refptr<const Extension> extension);
  bool RemoveBlocked(const ExtensionId& id);
  void TriggerOnLoaded(const Extension* extension);
  void TriggerOnUnloaded(const Extension* extension,
                         UnloadedExtensionReason reason);
  void TriggerOnInstalled(const Extension* extension, bool is_update);
  void TriggerOnUninstalled(const Extension* extension, UninstallReason reason);

 private:
  content::BrowserContext* const context_;
  ExtensionSet enabled_;
  ExtensionSet disabled_;
  ExtensionSet terminated_;
  ExtensionSet blocklisted_;
  ExtensionSet blocked_;
  std::map<ExtensionId, uint64_t> load_order_;
  uint64_t next_load_order_ = 1;
  base::ObserverList<ExtensionRegistryObserver> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_
