// Keeps the keyboard shortcuts of a context's extensions registered with a
// window: when an extension loads, its commands are collected and each key
// is handed to the subclass; when it unloads they are taken back. Named
// commands pressed run through NotifyEventTargets. Shortcut handling can be
// suspended process-wide (while the user assigns a new shortcut).
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_KEYBINDING_REGISTRY_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_KEYBINDING_REGISTRY_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/scoped_observation.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/command.h"
#include "ui/base/accelerators/accelerator.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// Follows the profile's CommandService: a key the user sets or clears is
// registered or dropped at once.
class ExtensionKeybindingRegistry : public ExtensionRegistryObserver,
                                    public CommandService::Observer {
 public:
  enum ExtensionFilter { ALL_EXTENSIONS, PLATFORM_APPS_ONLY };

  ExtensionKeybindingRegistry(content::BrowserContext* context,
                              ExtensionFilter filter);
  ExtensionKeybindingRegistry(const ExtensionKeybindingRegistry&) = delete;
  ExtensionKeybindingRegistry& operator=(const ExtensionKeybindingRegistry&) =
      delete;
  ~ExtensionKeybindingRegistry() override;

  // Registers the shortcuts of the extensions already loaded.
  void Init();

  static void SetShortcutHandlingSuspended(bool suspended);
  static bool IsShortcutHandlingSuspended();

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const Extension* extension) override;
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const Extension* extension,
                           UnloadedExtensionReason reason) override;
  void OnShutdown(ExtensionRegistry* registry) override;

  // CommandService::Observer:
  void OnExtensionCommandAdded(const ExtensionId& extension_id,
                               const Command& command) override;
  void OnExtensionCommandRemoved(const ExtensionId& extension_id,
                                 const Command& command) override;
  void OnCommandServiceDestroying(CommandService* service) override;

 protected:
  // The extension's commands to register; false when it has none.
  virtual bool PopulateCommands(const Extension* extension,
                                CommandMap* commands) = 0;
  // `accelerator` now runs `command_name` of the extension.
  virtual bool AddKeybindingTarget(const ui::Accelerator& accelerator,
                                   const ExtensionId& extension_id,
                                   const std::string& command_name) = 0;
  // No command runs on `accelerator` any more.
  virtual void RemoveExtensionKeybindingImpl(
      const ui::Accelerator& accelerator,
      const std::string& command_name) = 0;
  virtual void OnShortcutHandlingSuspended(bool suspended) {}
  // Whether the command is left out (by default the action commands are,
  // for the toolbar registers them itself).
  virtual bool ShouldIgnoreCommand(const std::string& command) const;

  // Sends the named command bound to `accelerator` to its extension; false
  // when no command is bound to it.
  bool NotifyEventTargets(const ui::Accelerator& accelerator);
  content::BrowserContext* browser_context() const { return context_; }

 private:
  void AddExtensionKeybindings(const Extension* extension);
  void RemoveExtensionKeybindings(const ExtensionId& extension_id);
  // Registers the extension's keys again when it is enabled.
  void RefreshExtensionKeybindings(const ExtensionId& extension_id);

  content::BrowserContext* const context_;
  const ExtensionFilter filter_;
  // Key to (extension id, command name).
  std::map<ui::Accelerator, std::pair<ExtensionId, std::string>> targets_;
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver>
      registry_observation_{this};
  base::ScopedObservation<CommandService, CommandService::Observer>
      command_observation_{this};
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_KEYBINDING_REGISTRY_H_
