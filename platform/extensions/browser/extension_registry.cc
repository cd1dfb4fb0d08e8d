/*
 * Keeps a browser context's extensions in five sets by state and passes events on to observers.
 * The registry hangs on the context as user data, so it is created on first request and destroyed
 * with the context. Changing a set and announcing the change are separate calls: the add and
 * remove methods notify nobody, and the trigger methods touch no set, so the caller decides the
 * order of the two. Enabling also stamps the extension with a rising load number.
 */
#include "extensions/browser/extension_registry.h"

#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"

namespace extensions {

namespace {
// User data is looked up by the key's address, not its text, so this array must stay a single
// object.
const char kRegistryKey[] = "ExtensionRegistry";
}  // namespace

// static
ExtensionRegistry* ExtensionRegistry::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* registry =
          static_cast<ExtensionRegistry*>(context->GetUserData(kRegistryKey))) {
    return registry;
  }
  auto registry = std::make_unique<ExtensionRegistry>(context);
  // Taken before the move, which leaves the unique_ptr null once the context owns the registry.
  ExtensionRegistry* raw = registry.get();
  context->SetUserData(kRegistryKey, std::move(registry));
  return raw;
}

ExtensionRegistry::ExtensionRegistry(content::BrowserContext* context)
    : context_(context) {}

// Runs before the members are destroyed, so an observer can still read the sets and remove itself
// here.
ExtensionRegistry::~ExtensionRegistry() {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnShutdown(this);
  }
}

const Extension* ExtensionRegistry::GetExtensionById(const ExtensionId& id,
                                                     int include_mask) const {
  if (include_mask & ENABLED) {
    if (const Extension* extension = enabled_.GetByID(id)) {
      return extension;
    }
  }
  // Searched in this order, after the enabled set. A mask of 6 (DISABLED | TERMINATED) skips
  // enabled_ and tries disabled_, then terminated_.
  const std::pair<int, const ExtensionSet*> others[] = {
      {DISABLED, &disabled_},
      {TERMINATED, &terminated_},
      {BLOCKLISTED, &blocklisted_},
      {BLOCKED, &blocked_}};
  for (const auto& [flag, set] : others) {
    if (include_mask & flag) {
      if (const Extension* extension = set->GetByID(id)) {
        return extension;
      }
    }
  }
  return nullptr;
}

std::unique_ptr<ExtensionSet>
ExtensionRegistry::GenerateInstalledExtensionsSet() const {
  // A snapshot: it holds its own references and does not follow later changes. Were an id in two
  // sets, the later set's entry would replace the earlier one.
  auto installed = std::make_unique<ExtensionSet>();
  for (const ExtensionSet* set :
       {&enabled_, &disabled_, &terminated_, &blocklisted_, &blocked_}) {
    for (const scoped_refptr<const Extension>& extension : *set) {
      installed->Insert(extension);
    }
  }
  return installed;
}

void ExtensionRegistry::AddObserver(ExtensionRegistryObserver* observer) {
  observers_.AddObserver(observer);
}

void ExtensionRegistry::RemoveObserver(ExtensionRegistryObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool ExtensionRegistry::AddEnabled(scoped_refptr<const Extension> extension) {
  // The id is read before the pointer is moved away below. Numbers are not reused: add A (1), add
  // B (2), remove A and add it again, and A gets 3, now after B.
  load_order_[extension->id()] = next_load_order_++;
  return enabled_.Insert(std::move(extension));
}
// Forgets the load number too, so GetLoadOrder() returns 0 again. An unknown id changes nothing
// and gives false.
bool ExtensionRegistry::RemoveEnabled(const ExtensionId& id) {
  load_order_.erase(id);
  return enabled_.Remove(id);
}

uint64_t ExtensionRegistry::GetLoadOrder(const ExtensionId& id) const {
  auto it = load_order_.find(id);
  return it == load_order_.end() ? 0 : it->second;
}
// Does not take the extension out of any other set; the caller must do that to keep an id in one
// state.
bool ExtensionRegistry::AddDisabled(scoped_refptr<const Extension> extension) {
  return disabled_.Insert(std::move(extension));
}
bool ExtensionRegistry::RemoveDisabled(const ExtensionId& id) {
  return disabled_.Remove(id);
}

bool ExtensionRegistry::AddTerminated(
    scoped_refptr<const Extension> extension) {
  return terminated_.Insert(std::move(extension));
}
bool ExtensionRegistry::RemoveTerminated(const ExtensionId& id) {
  return terminated_.Remove(id);
}
bool ExtensionRegistry::AddBlocklisted(
    scoped_refptr<const Extension> extension) {
  return blocklisted_.Insert(std::move(extension));
}
bool ExtensionRegistry::RemoveBlocklisted(const ExtensionId& id) {
  return blocklisted_.Remove(id);
}
bool ExtensionRegistry::AddBlocked(scoped_refptr<const Extension> extension) {
  return blocked_.Insert(std::move(extension));
}
bool ExtensionRegistry::RemoveBlocked(const ExtensionId& id) {
  return blocked_.Remove(id);
}

void ExtensionRegistry::TriggerOnLoaded(const Extension* extension) {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionLoaded(context_, extension);
  }
}

// The pointer is not owning. If the extension has already left its set, the caller must hold a
// reference until the last observer returns.
void ExtensionRegistry::TriggerOnUnloaded(const Extension* extension,
                                          UnloadedExtensionReason reason) {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUnloaded(context_, extension, reason);
  }
}

void ExtensionRegistry::TriggerOnInstalled(const Extension* extension,
                                           bool is_update) {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionInstalled(context_, extension, is_update);
  }
}

void ExtensionRegistry::TriggerOnUninstalled(const Extension* extension,
                                             UninstallReason reason) {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUninstalled(context_, extension, reason);
  }
}

}  // namespace extensions
