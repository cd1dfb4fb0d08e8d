/*
 * Puts each question to the registered providers in turn and stops at the first that restricts the
 * user. A provider that overrides neither method restricts nothing, as the defaults allow changes
 * and do not force an extension to stay on.
 */
#include "extensions/browser/management_policy.h"

namespace extensions {

bool ManagementPolicy::Provider::UserMayModifySettings(
    const Extension* extension,
    std::u16string* error) {
  return true;
}

bool ManagementPolicy::Provider::MustRemainEnabled(const Extension* extension,
                                                   std::u16string* error) {
  return false;
}

ManagementPolicy::ManagementPolicy() = default;
ManagementPolicy::~ManagementPolicy() = default;

void ManagementPolicy::RegisterProvider(Provider* provider) {
  providers_.AddObserver(provider);
}

void ManagementPolicy::UnregisterProvider(Provider* provider) {
  providers_.RemoveObserver(provider);
}

bool ManagementPolicy::UserMayModifySettings(const Extension* extension,
                                             std::u16string* error) const {
  for (Provider& provider : providers_) {
    // Returning at once keeps this provider's `error`, since no later provider is asked.
    if (!provider.UserMayModifySettings(extension, error)) {
      return false;
    }
  }
  return true;
}

bool ManagementPolicy::MustRemainEnabled(const Extension* extension,
                                         std::u16string* error) const {
  for (Provider& provider : providers_) {
    // Here true is the restricting answer, so one provider is enough to keep the extension on.
    if (provider.MustRemainEnabled(extension, error)) {
      return true;
    }
  }
  return false;
}

}  // namespace extensions
