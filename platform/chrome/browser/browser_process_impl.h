// The browser process object of the running browser: owns the local state,
// read from "<user-data>/Local State" by Init and written back when the
// object goes away.
#ifndef CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_
#define CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/browser_process.h"

class ProfileManager;

class BrowserProcessImpl : public BrowserProcess {
 public:
  // Becomes g_browser_process.
  BrowserProcessImpl(const base::FilePath& user_data_dir,
                     const std::string& locale);
  ~BrowserProcessImpl() override;

  // Registers the local-state preferences, loads them and migrates them.
  void Init();

  // Destroys the profiles (their services write what they hold) while
  // the task machinery still runs.
  void StartTearDown();

  const base::FilePath& user_data_dir() const { return user_data_dir_; }

  PrefService* local_state() override;
  // Made on first use, over the user-data folder.
  ProfileManager* profile_manager() override;
  const std::string& GetApplicationLocale() override;
  void SetApplicationLocale(const std::string& locale) override;
  // Made on first use, over "<user-data>/Encryption Key".
  os_crypt_async::OSCryptAsync* os_crypt_async() override;
  // Made on first use; the browser has no component update server, so
  // its updates end in an update error.
  component_updater::ComponentUpdateService* component_updater() override;

 private:
  const base::FilePath user_data_dir_;
  std::string locale_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::unique_ptr<os_crypt_async::OSCryptAsync> os_crypt_async_;
  std::unique_ptr<component_updater::ComponentUpdateService> component_updater_;
};

#endif  // CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_
