/*
 * Collects the footer visibility reported to the new-tab page, from a direct query of the window's
 * controller and from observer callbacks, in one ordered list. Both public entry points return
 * early where no footer is expected, so the CHECK on the controller applies only to windows that
 * must have one.
 */
#include "chrome/browser/ui/webui/new_tab_page/new_tab_page_handler.h"

#include "base/logging.h"
#include "chrome/browser/ui/ui_features.h"
// Halvex: its windows have no new-tab footer.
#include "halvex/browser/core/halvex_features.h"

NewTabPageHandler::NewTabPageHandler(Browser* browser) : browser_(browser) {}

NewTabPageHandler::~NewTabPageHandler() {
  // Undoes the single AddObserver; `observed_` stays null if observation never began.
  if (observed_) {
    observed_->RemoveObserver(this);
  }
}

// static
bool NewTabPageHandler::WindowHasNoFooter() {
  // Either feature alone is enough to rule the footer out.
  return base::FeatureList::IsEnabled(features::kWebium) ||
         halvex::IsOneWindowEnabled();
}

void NewTabPageHandler::ObserveFooterController() {
  if (!base::FeatureList::IsEnabled(features::kNtpFooter) ||
      WindowHasNoFooter() || observed_) {
    return;
  }
  auto* controller =
      new_tab_footer::NewTabFooterController::FromBrowser(browser_);
  CHECK(controller) << "a new-tab page without a footer controller";
  controller->AddObserver(this);
  observed_ = controller;
}

void NewTabPageHandler::UpdateFooterVisibility() {
  if (!base::FeatureList::IsEnabled(features::kNtpFooter) ||
      WindowHasNoFooter()) {
    return;
  }
  auto* controller =
      new_tab_footer::NewTabFooterController::FromBrowser(browser_);
  CHECK(controller) << "a new-tab page without a footer controller";
  reported_footer_visibility_.push_back(controller->footer_visible());
}

void NewTabPageHandler::OnFooterVisibilityUpdated(bool visible) {
  reported_footer_visibility_.push_back(visible);
}
