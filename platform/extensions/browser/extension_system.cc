/*
 * Finds the browser context's extension system, or creates it on first request and hands it to the
 * context, which then owns it.
 */
#include "extensions/browser/extension_system.h"

#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"

namespace extensions {

namespace {
const char kSystemKey[] = "ExtensionSystem";
}  // namespace

// static
ExtensionSystem* ExtensionSystem::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* system =
          static_cast<ExtensionSystem*>(context->GetUserData(kSystemKey))) {
    return system;
  }
  auto system = std::make_unique<ExtensionSystem>();
  // Kept because the move below empties the unique_ptr.
  ExtensionSystem* raw = system.get();
  context->SetUserData(kSystemKey, std::move(system));
  return raw;
}

ExtensionSystem::ExtensionSystem() = default;
ExtensionSystem::~ExtensionSystem() = default;

}  // namespace extensions
