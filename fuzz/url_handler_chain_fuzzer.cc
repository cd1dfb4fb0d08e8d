// Raw text as an address through the browser's URL handlers, as a typed or
// stored address loads: no crash; no loaded address keeps the display
// scheme; and loading the address shown loads the same page again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/common/chrome_content_client.h"
#include "content/common/url_schemes.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "url/gurl.h"

namespace {

struct Environment {
  Environment() {
    content_client.set_browser(&browser_client);
    content::SetContentClient(&content_client);
    content::RegisterContentSchemes();
    RegisterChromeWebUIConfigs();
  }
  ChromeContentClient content_client;
  ChromeContentBrowserClient browser_client;
};

std::unique_ptr<content::NavigationEntry> Load(const GURL& url) {
  return content::NavigationController::CreateNavigationEntry(url, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment();
  (void)environment;
  const GURL url(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<content::NavigationEntry> entry = Load(url);
  const GURL& loaded = entry->GetURL();
  if (!url.is_valid() || !loaded.is_valid()) {
    return 0;
  }
  if (loaded.SchemeIs("halvex")) {
    std::abort();
  }
  if (Load(entry->GetVirtualURL())->GetURL() != loaded) {
    std::abort();
  }
  return 0;
}
