// What the administrator allows the user to do with an extension. Each
// provider may refuse; with no providers the user may do anything.
#ifndef EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_
#define EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_

#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "extensions/common/extension.h"

namespace extensions {

class ManagementPolicy {
 public:
  class Provider : public base::CheckedObserver {
   public:
    // Whether the user may change the extension's settings or remove it.
    virtual bool UserMayModifySettings(const Extension* extension,
                                       std::u16string* error);
    // Whether the extension must stay on.
    virtual bool MustRemainEnabled(const Extension* extension,
                                   std::u16string* error);
  };

  ManagementPolicy();
  ManagementPolicy(const ManagementPolicy&) = delete;
  ManagementPolicy& operator=(const ManagementPolicy&) = delete;
  ~ManagementPolicy();

  // `provider` outlives its registration.
  void RegisterProvider(Provider* provider);
  void UnregisterProvider(Provider* provider);

  bool UserMayModifySettings(const Extension* extension,
                             std::u16string* error) const;
  bool MustRemainEnabled(const Extension* extension,
                         std::u16string* error) const;

 private:
  // Asking a provider is no change to the policy.
  mutable base::ObserverList<Provider> providers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_
