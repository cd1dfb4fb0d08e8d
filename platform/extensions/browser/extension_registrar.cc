/*
 * Moves extensions between the registry's sets and keeps their stored disable reasons and grants
 * in step. The reasons in ExtensionPrefs decide where AddExtension puts an extension: none means
 * enabled, anything else disabled. Each operation updates the registry before it sends the
 * matching loaded, unloaded or uninstalled notice, so observers see the new sets. Methods hold a
 * scoped_refptr to an extension they take out of a set, because the registry's own reference may
 * be the last one.
 */
#include "extensions/browser/extension_registrar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registry.h"

namespace extensions {

namespace {
// The key under which the context holds its single ExtensionRegistrar.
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
    : context_(context),
      registry_(ExtensionRegistry::Get(context)),
      prefs_(ExtensionPrefs::Get(context)) {}

ExtensionRegistrar::~ExtensionRegistrar() = default;

// static
PermissionSet ExtensionRegistrar::PermissionsOf(const Extension& extension) {
  // Covers the API and host permissions; the third set is always left empty. Grants and
  // comparisons both use this form, so they compare like with like.
  return PermissionSet(extension.api_permissions(),
                       extension.host_permissions(), URLPatternSet());
}

void ExtensionRegistrar::AddExtension(
    scoped_refptr<const Extension> extension) {
  // Copied, because `extension` is moved into the registry further down while the id is still
  // needed.
  const ExtensionId id = extension->id();
  scoped_refptr<const Extension> old = registry_->GetInstalledExtension(id);
  const bool is_update = old != nullptr;
  // Only an enabled version was loaded, so only that one gets an unload notice; a disabled one is
  // simply dropped below.
  if (old && registry_->enabled_extensions().Contains(id)) {
    registry_->RemoveEnabled(id);
    registry_->TriggerOnUnloaded(old.get(), UnloadedExtensionReason::UPDATE);
  }
  registry_->RemoveDisabled(id);

  const PermissionSet wanted = PermissionsOf(*extension);
  std::optional<PermissionSet> granted = prefs_->GetGrantedPermissions(id);
  // A first install records what it asks for as granted. An update is compared with the record:
  // with A granted, asking for A and B leaves B over and disables it, while asking for less leaves
  // nothing over and passes.
  if (!granted) {
    prefs_->SetGrantedPermissions(id, wanted);
  } else if (!PermissionSet::CreateDifference(wanted, *granted).IsEmpty()) {
    prefs_->SetDisableReasons(
        id,
        GetDisableReasons(id) | disable_reason::DISABLE_PERMISSIONS_INCREASE);
  }

  const Extension* added = extension.get();
  // Read back from the prefs, so reasons stored earlier count too: an extension the user turned
  // off stays off through an update.
  if (GetDisableReasons(id) != disable_reason::DISABLE_NONE) {
    registry_->AddDisabled(std::move(extension));
  } else {
    registry_->AddEnabled(std::move(extension));
    registry_->TriggerOnLoaded(added);
  }
  // Sent for disabled extensions as well, and after the loaded notice for enabled ones.
  registry_->TriggerOnInstalled(added, is_update);
}

void ExtensionRegistrar::EnableExtension(const ExtensionId& id) {
  scoped_refptr<const Extension> extension =
      registry_->disabled_extensions().GetByID(id);
  if (!extension) {
    return;
  }
  // Prefs are written before the extension is enabled, so observers of the load find no disable
  // reasons. Recording the current permissions as granted keeps the next AddExtension from
  // reporting the same increase again.
  prefs_->SetDisableReasons(id, disable_reason::DISABLE_NONE);
  prefs_->SetGrantedPermissions(id, PermissionsOf(*extension));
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
  // Reasons are bits and add up: 1 stored and 4 passed in give 5. An extension that is already
  // disabled gains the new reasons without a second unload notice.
  prefs_->SetDisableReasons(id, GetDisableReasons(id) | disable_reasons);
  if (!registry_->enabled_extensions().Contains(id)) {
    return;
  }
  registry_->RemoveEnabled(id);
  registry_->AddDisabled(extension);
  registry_->TriggerOnUnloaded(extension.get(),
                               UnloadedExtensionReason::DISABLE);
}

void ExtensionRegistrar::GrantPermissionsAndEnableExtension(
    const ExtensionId& id) {
  const Extension* extension = registry_->GetInstalledExtension(id);
  if (!extension) {
    return;
  }
  // Needed for an extension that is already enabled, since EnableExtension returns early for it
  // and would record nothing.
  prefs_->SetGrantedPermissions(id, PermissionsOf(*extension));
  EnableExtension(id);
}

bool ExtensionRegistrar::UninstallExtension(const ExtensionId& id,
                                            UninstallReason reason,
                                            std::u16string* error) {
  scoped_refptr<const Extension> extension =
      registry_->GetInstalledExtension(id);
  if (!extension) {
    if (error) {
      *error = u"Could not find the extension to uninstall.";
    }
    return false;
  }
  // RemoveEnabled returns true only if the extension was in the enabled set, so one that was not
  // running gets no unload notice.
  if (registry_->RemoveEnabled(id)) {
    registry_->TriggerOnUnloaded(extension.get(),
                                 UnloadedExtensionReason::UNINSTALL);
  }
  registry_->RemoveDisabled(id);
  registry_->RemoveTerminated(id);
  registry_->RemoveBlocklisted(id);
  registry_->RemoveBlocked(id);
  // The stored settings are gone before observers hear of the uninstall, so they can no longer
  // read them there.
  prefs_->DeleteExtensionPrefs(id);
  registry_->TriggerOnUninstalled(extension.get(), reason);
  return true;
}

void ExtensionRegistrar::ReloadExtension(const ExtensionId& id) {
  scoped_refptr<const Extension> extension =
      registry_->enabled_extensions().GetByID(id);
  if (!extension) {
    return;
  }
  // Puts the same Extension object back after a full unload and load cycle. The unload notice must
  // go out while the id is out of the enabled set, and the local reference keeps the object alive
  // in between. Disabled extensions are left alone.
  registry_->RemoveEnabled(id);
  registry_->TriggerOnUnloaded(extension.get(),
                               UnloadedExtensionReason::UPDATE);
  registry_->AddEnabled(extension);
  registry_->TriggerOnLoaded(extension.get());
}

int ExtensionRegistrar::GetDisableReasons(const ExtensionId& id) const {
  return prefs_->GetDisableReasons(id);
}

}  // namespace extensions
