/*
 * Puts a test object behind the g_browser_process global and takes it away again. Each creation
 * needs a matching deletion, which ScopedTestingBrowserProcess provides by scope. Services are
 * owned here but handed out as raw pointers, so such a pointer lasts only until its setter
 * replaces the service or the process is deleted.
 */
#include "chrome/test/base/testing_browser_process.h"

#include "base/logging.h"

// static
void TestingBrowserProcess::CreateInstance() {
  CHECK(!g_browser_process) << "a browser process already exists";
  g_browser_process = new TestingBrowserProcess();
}

// static
void TestingBrowserProcess::DeleteInstance() {
  BrowserProcess* process = g_browser_process;
  // Cleared before the delete, so code run by the destructors finds null rather than a
  // half-destroyed process. With no instance, the delete does nothing.
  g_browser_process = nullptr;
  delete process;
}

// static
TestingBrowserProcess* TestingBrowserProcess::GetGlobal() {
  // The cast is unchecked: it holds only while the installed process came from CreateInstance.
  // Null stays null.
  return static_cast<TestingBrowserProcess*>(g_browser_process);
}

TestingBrowserProcess::TestingBrowserProcess() = default;
TestingBrowserProcess::~TestingBrowserProcess() = default;

ProfileManager* TestingBrowserProcess::profile_manager() {
  return profile_manager_.get();
}

void TestingBrowserProcess::SetProfileManager(
    std::unique_ptr<ProfileManager> profile_manager) {
  profile_manager_ = std::move(profile_manager);
}

component_updater::ComponentUpdateService*
TestingBrowserProcess::component_updater() {
  return component_updater_.get();
}

void TestingBrowserProcess::SetComponentUpdater(
    std::unique_ptr<component_updater::ComponentUpdateService> service) {
  component_updater_ = std::move(service);
}

os_crypt_async::OSCryptAsync* TestingBrowserProcess::os_crypt_async() {
  return os_crypt_async_.get();
}

void TestingBrowserProcess::SetOSCryptAsync(
    std::unique_ptr<os_crypt_async::OSCryptAsync> service) {
  os_crypt_async_ = std::move(service);
}

PrefService* TestingBrowserProcess::local_state() {
  return local_state_;
}

const std::string& TestingBrowserProcess::GetApplicationLocale() {
  // Returns a reference to the member, so a later SetApplicationLocale changes what a kept
  // reference reads.
  return locale_;
}

void TestingBrowserProcess::SetApplicationLocale(const std::string& locale) {
  locale_ = locale;
}

void TestingBrowserProcess::SetLocalState(PrefService* local_state) {
  local_state_ = local_state;
}

ScopedTestingBrowserProcess::ScopedTestingBrowserProcess() {
  TestingBrowserProcess::CreateInstance();
}

ScopedTestingBrowserProcess::~ScopedTestingBrowserProcess() {
  TestingBrowserProcess::DeleteInstance();
}
