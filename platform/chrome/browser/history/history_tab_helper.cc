/*
 * Turns a finished navigation into a history entry by passing it through a chain of filters.
 * DidFinishNavigation drives it: the navigation must have committed, be a successful load in the
 * primary main frame and have an address history accepts. The arguments are built next, because
 * the footprints filter needs them, and the tab's context is checked before that filter runs. What
 * remains goes to the history service given at construction, if there was one.
 */
#include "chrome/browser/history/history_tab_helper.h"

#include "chrome/browser/history/history_utils.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/footprints_filter.h"
#include "ui/base/page_transition_types.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(HistoryTabHelper);

HistoryTabHelper::HistoryTabHelper(content::WebContents* web_contents,
                                   history::HistoryService* history)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<HistoryTabHelper>(*web_contents),
      web_contents_(web_contents),
      history_(history) {}

HistoryTabHelper::~HistoryTabHelper() = default;

history::HistoryAddPageArgs HistoryTabHelper::CreateHistoryAddPageArgs(
    const GURL& virtual_url,
    base::Time timestamp,
    int64_t nav_entry_id,
    content::NavigationHandle* navigation_handle) {
  history::HistoryAddPageArgs args(
      virtual_url, timestamp, web_contents_, nav_entry_id,
      navigation_handle->GetReferrer(), navigation_handle->GetRedirectChain(),
      navigation_handle->DidReplaceEntry());
  args.transition = navigation_handle->GetPageTransition();
  // The core type drops the qualifier bits, so going back to a page that was first typed still
  // reads as TYPED. The second test keeps such a return from counting as typed again.
  args.typed = ui::PageTransitionCoreTypeIs(args.transition,
                                            ui::PAGE_TRANSITION_TYPED) &&
               !(args.transition & ui::PAGE_TRANSITION_FORWARD_BACK);
  // The first page of a tab another page opened names that page, so that
  // history can link the two visits.
  if (navigation_handle->GetPreviousPrimaryMainFrameURL().is_empty()) {
    // Without an opener's contents, args.opener keeps its default and the visit is linked to no
    // other tab.
    if (content::WebContents* opener =
            content::WebContents::FromRenderFrameHost(
                web_contents_->GetOpener())) {
      content::NavigationEntry* entry =
          opener->GetController().GetLastCommittedEntry();
      // An opener that has committed no entry is recorded with entry id 0.
      args.opener = history::Opener{opener, entry ? entry->GetUniqueID() : 0,
                                    opener->GetLastCommittedURL()};
    }
  }
  return args;
}

bool HistoryTabHelper::ShouldUpdateHistory(
    content::NavigationHandle* navigation_handle) const {
  // Subframe loads stop here, so a page with several embedded frames still makes one visit.
  if (!navigation_handle->IsInPrimaryMainFrame()) {
    return false;
  }
  // A failed load can commit an error page under the requested address, which would otherwise look
  // like a visit.
  if (navigation_handle->IsErrorPage()) {
    return false;
  }
  return CanAddURLToHistory(navigation_handle->GetURL());
}

bool HistoryTabHelper::IsEligibleTab(
    const history::HistoryAddPageArgs& add_page_args) const {
  // Off-the-record tabs leave no history.
  content::BrowserContext* context = web_contents_->GetBrowserContext();
  return context && !context->IsOffTheRecord();
}

void HistoryTabHelper::UpdateHistoryForNavigation(
    const history::HistoryAddPageArgs& add_page_args) {
  // The pointer is fixed at construction, so a tab made without a service records nothing for its
  // whole life.
  if (history_) {
    history_->AddPage(add_page_args);
  }
}

void HistoryTabHelper::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  // A navigation can finish without committing, for instance when it turns into a download; the
  // tab then still shows its former page.
  if (!navigation_handle->HasCommitted()) {
    return;
  }
  if (!ShouldUpdateHistory(navigation_handle)) {
    return;
  }
  // The time of the visit is when the navigation finished, not when it started.
  history::HistoryAddPageArgs add_page_args = CreateHistoryAddPageArgs(
      navigation_handle->GetURL(), base::Time::Now(),
      navigation_handle->GetNavigationId(), navigation_handle);
  if (!IsEligibleTab(add_page_args)) {
    return;
  }
  // Halvex: hosts excluded from the footprints are never recorded.
  if (!halvex::ShouldRecordInFootprints(web_contents_->GetBrowserContext(),
                                        add_page_args)) {
    return;
  }
  UpdateHistoryForNavigation(add_page_args);
}
