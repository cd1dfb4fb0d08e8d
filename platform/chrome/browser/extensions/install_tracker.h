// Tells observers when an extension install of a profile finished, and
// when the tracker goes with its profile.
#ifndef CHROME_BROWSER_EXTENSIONS_INSTALL_TRACKER_H_
#define CHROME_BROWSER_EXTENSIONS_INSTALL_TRACKER_H_

#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "extensions/common/extension.h"

class Profile;

namespace content {
class BrowserContext;
}

namespace extensions {

class InstallObserver : public base::CheckedObserver {
 public:
  virtual void OnFinishCrxInstall(content::BrowserContext* context,
                                  const ExtensionId& extension_id,
                                  bool success) {}
  virtual void OnShutdown() {}
};

class InstallTracker : public base::SupportsUserData::Data {
 public:
  static InstallTracker* Get(Profile* profile);
  // Shuts the profile's tracker down (its observers hear it first).
  static void ShutdownForProfile(Profile* profile);

  explicit InstallTracker(content::BrowserContext* context);
  ~InstallTracker() override;

  void AddObserver(InstallObserver* observer);
  void RemoveObserver(InstallObserver* observer);
  // The installer reports an install finished.
  void OnFinishCrxInstall(const ExtensionId& extension_id, bool success);

 private:
  content::BrowserContext* const context_;
  base::ObserverList<InstallObserver> observers_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_INSTALL_TRACKER_H_
