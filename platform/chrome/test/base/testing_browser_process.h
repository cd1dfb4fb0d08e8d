// A browser process object for tests: installed as g_browser_process by
// CreateInstance and removed by DeleteInstance; the locale and the local
// state are set by the test.
#ifndef CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
#define CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_

#include <memory>
#include <string>

#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "components/component_updater/component_updater_service.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"

class TestingBrowserProcess : public BrowserProcess {
 public:
  static void CreateInstance();
  static void DeleteInstance();
  static TestingBrowserProcess* GetGlobal();

  TestingBrowserProcess();
  ~TestingBrowserProcess() override;

  PrefService* local_state() override;
  ProfileManager* profile_manager() override;
  const std::string& GetApplicationLocale() override;
  void SetApplicationLocale(const std::string& locale) override;
  os_crypt_async::OSCryptAsync* os_crypt_async() override;
  component_updater::ComponentUpdateService* component_updater() override;

  // Not owned; the test keeps it alive while it is set.
  void SetLocalState(PrefService* local_state);
  // Owned; replaces (and destroys) the previous one. Null removes it.
  void SetProfileManager(std::unique_ptr<ProfileManager> profile_manager);
  // Owned; null (the default) leaves the process without one.
  void SetOSCryptAsync(std::unique_ptr<os_crypt_async::OSCryptAsync> service);
  // Owned; null (the default) leaves the process without one.
  void SetComponentUpdater(
      std::unique_ptr<component_updater::ComponentUpdateService> service);

 private:
  std::string locale_ = "en-US";
  PrefService* local_state_ = nullptr;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::unique_ptr<os_crypt_async::OSCryptAsync> os_crypt_async_;
  std::unique_ptr<component_updater::ComponentUpdateService> component_updater_;
};

// Creates the testing browser process for the scope of a test.
class ScopedTestingBrowserProcess {
 public:
  ScopedTestingBrowserProcess();
  ScopedTestingBrowserProcess(const ScopedTestingBrowserProcess&) = delete;
  ScopedTestingBrowserProcess& operator=(const ScopedTestingBrowserProcess&) =
      delete;
  ~ScopedTestingBrowserProcess();

  TestingBrowserProcess* get() { return TestingBrowserProcess::GetGlobal(); }
  TestingBrowserProcess* operator->() { return get(); }
};

#endif  // CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
