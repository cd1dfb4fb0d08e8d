/*
 * Keeps the customize panel registered with its window's footer controller, from the first
 * successful call until destruction. It returns before the lookup where no footer is expected,
 * because the CHECK ends the process when a controller is missing.
 */
#include "chrome/browser/ui/webui/side_panel/customize_chrome/customize_chrome_page_handler.h"

#include "base/logging.h"
#include "chrome/browser/ui/ui_features.h"
// Halvex: its windows have no new-tab footer.
#include "halvex/browser/core/halvex_features.h"

CustomizeChromePageHandler::CustomizeChromePageHandler(Browser* browser)
    : browser_(browser) {}

CustomizeChromePageHandler::~CustomizeChromePageHandler() {
  if (observed_) {
    observed_->RemoveObserver(this);
  }
}

void CustomizeChromePageHandler::ObserveFooterController() {
  if (!base::FeatureList::IsEnabled(features::kNtpFooter) ||
      base::FeatureList::IsEnabled(features::kWebium) ||
      halvex::IsOneWindowEnabled() || observed_) {
    return;
  }
  auto* controller =
      new_tab_footer::NewTabFooterController::FromBrowser(browser_);
  CHECK(controller) << "a customize panel without a footer controller";
  controller->AddObserver(this);
  // Remembered so that a repeated call does not register twice.
  observed_ = controller;
}
