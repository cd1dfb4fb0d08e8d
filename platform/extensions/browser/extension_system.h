// The extension system of a browser context: here only its management
// policy.
#ifndef EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
#define EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_

#include "base/supports_user_data.h"
#include "extensions/browser/management_policy.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionSystem : public base::SupportsUserData::Data {
 public:
  // Made on first use; null for a null context.
  static ExtensionSystem* Get(content::BrowserContext* context);

  ExtensionSystem();
  ~ExtensionSystem() override;

  ManagementPolicy* management_policy() { return &management_policy_; }

 private:
  ManagementPolicy management_policy_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
