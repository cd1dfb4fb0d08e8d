// The browser process's global object: the services that live as long as
// the process. `g_browser_process` is null before start-up creates it and
// after shutdown deletes it.
#ifndef CHROME_BROWSER_BROWSER_PROCESS_H_
#define CHROME_BROWSER_BROWSER_PROCESS_H_

#include <string>

class PrefService;
class ProfileManager;

namespace component_updater {
class ComponentUpdateService;
}

namespace os_crypt_async {
class OSCryptAsync;
}

class BrowserProcess {
 public:
  BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;
  virtual ~BrowserProcess();

  // The preferences of the installation ("Local State"); null until loaded.
  virtual PrefService* local_state() = 0;

  // The profiles of the user-data folder; null when the process has none.
  virtual ProfileManager* profile_manager() = 0;

  // The UI locale, such as "en-US" or "zh-CN".
  virtual const std::string& GetApplicationLocale() = 0;
  virtual void SetApplicationLocale(const std::string& locale) = 0;

  // The encryption service of the installation; null when there is none.
  virtual os_crypt_async::OSCryptAsync* os_crypt_async();

  // The component updater; null when the process has none.
  virtual component_updater::ComponentUpdateService* component_updater();
};

extern BrowserProcess* g_browser_process;

#endif  // CHROME_BROWSER_BROWSER_PROCESS_H_
