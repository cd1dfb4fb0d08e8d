#include "chrome/browser/ui/browser_manager_service.h"

#include <algorithm>
#include <memory>

#include "chrome/browser/printing/background_printing_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_destroyer.h"
// Halvex: the private space may keep its profile while downloads run.
#include "halvex/browser/window/shell_routing.h"

namespace {
const int kBrowserManagerServiceKey = 0;
}  // namespace

// static
BrowserManagerService* BrowserManagerService::GetForProfile(Profile* profile) {
  auto* service = static_cast<BrowserManagerService*>(
      profile->GetUserData(&kBrowserManagerServiceKey));
  if (!service) {
    auto owned = std::make_unique<BrowserManagerService>(profile);
    service = owned.get();
    profile->SetUserData(&kBrowserManagerServiceKey, std::move(owned));
  }
  return service;
}

BrowserManagerService::BrowserManagerService(Profile* profile)
    : profile_(profile) {}

BrowserManagerService::~BrowserManagerService() = default;

void BrowserManagerService::AddBrowser(Browser* browser) {
  browsers_.push_back(browser);
}

void BrowserManagerService::RemoveBrowser(Browser* browser) {
  if (std::erase(browsers_, browser) == 0 || !browsers_.empty() ||
      !profile_->IsOffTheRecord()) {
    return;
  }
  // The last browser of an off-the-record profile is gone.
  printing::BackgroundPrintingManager::GetInstance()
      ->DeletePreviewContentsForBrowserContext(profile_);
  // Halvex: kept alive while the private space needs it.
  if (halvex::KeepProfileAlive(profile_)) {
    return;
  }
  ProfileDestroyer::DestroyOTRProfileWhenAppropriate(profile_);
}
