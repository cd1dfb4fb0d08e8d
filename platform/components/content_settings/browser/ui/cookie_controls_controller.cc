/*
 * Combines the cookie rules for a tab's last committed URL with the tab's count of blocked
 * third-party sites, and pushes state, enforcement and breakage level to the observers. The
 * results are not kept, so Update() has to run again before observers learn of a new page, rule or
 * blocked cookie.
 */
#include "components/content_settings/browser/ui/cookie_controls_controller.h"

#include "components/content_settings/browser/page_specific_content_settings.h"
#include "content/public/browser/web_contents.h"

namespace content_settings {

CookieControlsController::CookieControlsController(
    CookieSettings* settings,
    CookieSettings* original_settings)
    : settings_(settings), original_settings_(original_settings) {}

CookieControlsController::~CookieControlsController() = default;

void CookieControlsController::Update(content::WebContents* web_contents) {
  if (!web_contents || !settings_) {
    return;
  }
  const GURL url = web_contents->GetLastCommittedURL();
  const CookieControlsState state = settings_->GetControlsState(url);
  CookieControlsEnforcement enforcement =
      settings_->GetControlsEnforcement(url);
  // An off-the-record page follows the regular profile's policy too.
  if (original_settings_ && original_settings_->GetControlsEnforcement(url) ==
                                CookieControlsEnforcement::kEnforcedByPolicy) {
    // Only policy carries over from the regular profile; any other enforcement there leaves the
    // page's own value.
    enforcement = CookieControlsEnforcement::kEnforcedByPolicy;
  }
  const PageSpecificContentSettings* site_data =
      PageSpecificContentSettings::FromWebContents(web_contents);
  // A tab without collected site data counts as having blocked nothing.
  const bool blocked_cookies =
      site_data && site_data->GetBlockedThirdPartySitesCount() > 0;
  // The state is read now, but the count covers the page's whole life: with 3 sites blocked and
  // the rule since switched to allow, the level is kBreakageUnlikely.
  const int breakage =
      state == CookieControlsState::kBlocked3pc && blocked_cookies
          ? kBreakageLikely
          : kBreakageUnlikely;
  for (Observer& observer : observers_) {
    observer.OnStatusChanged(state, enforcement);
    observer.OnBreakageChanged(breakage);
  }
}

void CookieControlsController::SetUserChangedCookieBlockingForSite(
    bool changed) {
  user_changed_ = changed;
}

void CookieControlsController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void CookieControlsController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace content_settings
