/*
 * Defines the global pointer, which an implementation sets, and the null defaults for the two
 * services a process may lack.
 */
#include "chrome/browser/browser_process.h"

BrowserProcess* g_browser_process = nullptr;

BrowserProcess::BrowserProcess() = default;
BrowserProcess::~BrowserProcess() = default;

os_crypt_async::OSCryptAsync* BrowserProcess::os_crypt_async() {
  return nullptr;
}

component_updater::ComponentUpdateService* BrowserProcess::component_updater() {
  return nullptr;
}
