#include "extensions/browser/extension_registrar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_registry.h"

namespace extensions {

namespace {
const char kRegistrarKey[] = "ExtensionRegistrar";
}  // namespace

// static
ExtensionRegistrar* ExtensionRegistrar::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* registrar = static_cast<ExtensionRegistrar*>(
          context->GetUserData(kRegistrarKey))) {
    return registrar;
  }
  auto registrar = std::make_unique<ExtensionRegistrar>(context);
  ExtensionRegistrar* raw = registrar.get();
  context->SetUserData(kRegistrarKey, std::move(registrar));
  return raw;
}

ExtensionRegistrar::ExtensionRegistrar(content::BrowserContext* context)
    : context_(context), registry_(ExtensionRegistry::Get(context)) {}

ExtensionRegistrar::~ExtensionRegistrar() = default;

// static
std::set<std::string> ExtensionRegistrar::PermissionsOf(
    const Extension& extension) {
  std::set<std::string> permissions = extension.api_permissions();
  for (const URLPattern& pattern : extension.host_permissions().patterns()) {
    permissions.insert(pattern.text());
  }
  return permissions;
}

void ExtensionRegistrar::AddExtension(
    scoped_refptr<const Extension> extension) {
  const ExtensionId id = extension->id();
  scoped_refptr<const Extension> old = registry_->GetInstalledExtension(id);
  const bool is_update = old != nullptr;
  if (old && registry_->enabled_extensions().Contains(id)) {
    registry_->RemoveEnabled(id);
    registry_->TriggerOnUnloaded(old.get(), UnloadedExtensionReason::UPDATE);
  }
  registry_->RemoveDisabled(id);

  std::set<std::string> wanted = PermissionsOf(*extension);
  auto granted = granted_.find(id);
  if (granted == granted_.end()) {
    granted_[id] = wanted;
  } else if (!std::includes(granted->second.begin(), granted->second.end(),
                            wanted.begin(), wanted.end())) {
    disable_reasons_[id] |= disable_reason::DISABLE_PERMISSIONS_INCREASE;
  }

  const Extension* added = extension.get();
  if (GetDisableReasons(id) != disable_reason::DISABLE_NONE) {
    registry_->AddDisabled(std::move(extension));
  } else {
    registry_->AddEnabled(std::move(extension));
    registry_->TriggerOnLoaded(added);
  }
  registry_->TriggerOnInstalled(added, is_update);
}

void ExtensionRegistrar::EnableExtension(const ExtensionId& id) {
  scoped_refptr<const Extension> extension =
      registry_->disabled_extensions().GetByID(id);
  if (!extension) {
    return;
  }
  disable_reasons_.erase(id);
  granted_[id] = PermissionsOf(*extension);
  registry_->RemoveDisabled(id);
  registry_->AddEnabled(extension);
  registry_->TriggerOnLoaded(extension.get());
}

void ExtensionRegistrar::DisableExtension(const ExtensionId& id,
                                          int disable_reasons) {
  scoped_refptr<const Extension> extension =
      registry_->GetInstalledExtension(id);
  if (!extension || disable_reasons == disable_reason::DISABLE_NONE) {
    return;
  }
  disable_reasons_[id] |= disable_reasons;
  if (!registry_->enabled_extensions().Contains(id)) {
    return;
  }
  registry_->RemoveEnabled(id);
  registry_->AddDisabled(extension);
  registry_->TriggerOnUnloaded(extension.get(),
                               UnloadedExtensionReason::DISABLE);
}

void ExtensionRegistrar::UninstallExtension(const ExtensionId& id,
                                            UninstallReason reason) {
  scoped_refptr<const Extension> extension =
      registry_->GetInstalledExtension(id);
  if (!extension) {
    return;
  }
  if (registry_->RemoveEnabled(id)) {
    registry_->TriggerOnUnloaded(extension.get(),
                                 UnloadedExtensionReason::UNINSTALL);
  }
  registry_->RemoveDisabled(id);
  disable_reasons_.erase(id);
  granted_.erase(id);
  registry_->TriggerOnUninstalled(extension.get(), reason);
}

int ExtensionRegistrar::GetDisableReasons(const ExtensionId& id) const {
  auto it = disable_reasons_.find(id);
  return it == disable_reasons_.end() ? disable_reason::DISABLE_NONE
                                      : it->second;
}

}  // namespace extensions
