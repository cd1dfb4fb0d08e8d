/*
 * Collects the hosts whose cookies a tab's page used or was refused, and hands out only their
 * counts. Each cookie report first updates the sets and then wakes the observers, so an observer
 * that reads the counts back sees the new ones. A committed navigation to another document empties
 * both sets.
 */
#include "components/content_settings/browser/page_specific_content_settings.h"

#include "content/public/browser/navigation_handle.h"
#include "url/gurl.h"

namespace content_settings {

WEB_CONTENTS_USER_DATA_KEY_IMPL(PageSpecificContentSettings);

PageSpecificContentSettings::PageSpecificContentSettings(
    content::WebContents* contents)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<PageSpecificContentSettings>(*contents) {}

PageSpecificContentSettings::~PageSpecificContentSettings() = default;

void PageSpecificContentSettings::OnCookiesAccessed(const GURL& cookie_url,
                                                    bool blocked,
                                                    bool third_party) {
  if (!cookie_url.is_valid() || cookie_url.host().empty()) {
    return;
  }
  // A refused first-party cookie enters neither set, yet the observers below still hear of it.
  if (blocked) {
    if (third_party) {
      // The set holds hosts, so two refused cookies of one host count once, while two subdomains
      // of one site count twice.
      blocked_third_party_sites_.insert(cookie_url.host());
    }
  } else {
    allowed_sites_.insert(cookie_url.host());
  }
  for (SiteDataObserver& observer : observers_) {
    observer.OnSiteDataAccessed();
  }
}

int PageSpecificContentSettings::GetAllowedSitesCount() const {
  return static_cast<int>(allowed_sites_.size());
}

int PageSpecificContentSettings::GetBlockedThirdPartySitesCount() const {
  return static_cast<int>(blocked_third_party_sites_.size());
}

void PageSpecificContentSettings::AddSiteDataObserver(
    SiteDataObserver* observer) {
  observers_.AddObserver(observer);
}

void PageSpecificContentSettings::RemoveSiteDataObserver(
    SiteDataObserver* observer) {
  observers_.RemoveObserver(observer);
}

void PageSpecificContentSettings::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Subframe, uncommitted and same-document navigations leave the page in place, so its counts
  // must outlast them.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument()) {
    allowed_sites_.clear();
    blocked_third_party_sites_.clear();
  }
}

}  // namespace content_settings
