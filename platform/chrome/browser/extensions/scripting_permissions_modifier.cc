/*
 * Binds a context and one extension, and forwards each change to the context's PermissionsManager.
 * It keeps no permission state itself, so modifiers for the same extension do not hold diverging
 * copies.
 */
#include "chrome/browser/extensions/scripting_permissions_modifier.h"

#include <utility>

#include "extensions/browser/permissions_manager.h"

namespace extensions {

// The reference keeps the extension alive as long as the modifier; it must not be null, as each
// method dereferences it. The context is a raw pointer and must outlive the modifier.
ScriptingPermissionsModifier::ScriptingPermissionsModifier(
    content::BrowserContext* context,
    scoped_refptr<const Extension> extension)
    : context_(context), extension_(std::move(extension)) {}

ScriptingPermissionsModifier::~ScriptingPermissionsModifier() = default;

void ScriptingPermissionsModifier::SetWithholdHostPermissions(bool withhold) {
  PermissionsManager::Get(context_)->SetWithholdHostPermissions(
      extension_->id(), withhold);
}

void ScriptingPermissionsModifier::RemoveAllGrantedHostPermissions() {
  PermissionsManager::Get(context_)->RemoveAllGrantedHostPermissions(
      *extension_);
}

void ScriptingPermissionsModifier::RemoveBroadGrantedHostPermissions() {
  PermissionsManager::Get(context_)->RemoveBroadGrantedHostPermissions(
      *extension_);
}

}  // namespace extensions
