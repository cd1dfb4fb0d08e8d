/*
 * Owns a find bar and points it at one page at a time, or at none. ChangeWebContents moves the
 * observation to the new page's find helper; results arriving from that helper are then passed to
 * the bar until the page changes or its helper is destroyed. The bar can be shown and hidden
 * without a page, but ending a session touches results only when there is one.
 */
#include "chrome/browser/ui/find_bar/find_bar_controller.h"

#include <utility>

#include "chrome/browser/ui/find_bar/find_bar.h"
#include "content/public/browser/web_contents.h"

FindBarController::FindBarController(std::unique_ptr<FindBar> find_bar)
    : find_bar_(std::move(find_bar)) {
  // The bar keeps a pointer back to its owner, and being owned here it is destroyed along with the
  // controller.
  find_bar_->SetFindBarController(this);
}

FindBarController::~FindBarController() {
  observation_.Reset();
}

void FindBarController::Show() {
  find_bar_->PrepareToShow();
  find_bar_->Show(/*animate=*/true, /*focus=*/true);
}

void FindBarController::EndFindSession(
    find_in_page::SelectionAction selection_action,
    find_in_page::ResultAction result_action) {
  find_bar_->Hide(/*animate=*/true);
  // With no page there is no session to stop, so hiding the bar is all that happens.
  if (!web_contents_) {
    return;
  }
  if (find_in_page::FindTabHelper* helper =
          find_in_page::FindTabHelper::FromWebContents(web_contents_)) {
    helper->StopFinding(selection_action);
  }
  if (result_action == find_in_page::ResultAction::kClear) {
    find_bar_->ClearResults(find_in_page::FindNotificationDetails());
  }
  if (!find_bar_->HasFocus()) {
    find_bar_->RestoreSavedFocus();
  }
}

void FindBarController::ChangeWebContents(content::WebContents* contents) {
  // Setting the same page again must not clear the typed-text flag or restart the observation.
  if (contents == web_contents_) {
    return;
  }
  // ScopedObservation holds one source and must be released before it observes another.
  observation_.Reset();
  web_contents_ = contents;
  has_user_modified_text_ = false;
  if (web_contents_) {
    // Find helpers are made on demand, so a page that was never searched still gives the
    // observation a source.
    if (!find_in_page::FindTabHelper::FromWebContents(web_contents_)) {
      find_in_page::FindTabHelper::CreateForWebContents(web_contents_);
    }
    observation_.Observe(
        find_in_page::FindTabHelper::FromWebContents(web_contents_));
  }
  // Also runs when the page became null, so the bar can drop what belonged to the old one.
  find_bar_->UpdateFindBarForChangedWebContents();
}

void FindBarController::OnUserChangedFindText(std::u16string text) {
  // Clearing the field counts as not modified.
  has_user_modified_text_ = !text.empty();
}

void FindBarController::OnFindResultAvailable(
    content::WebContents* web_contents) {
  if (web_contents != web_contents_) {
    return;
  }
  // Used without a null test: ChangeWebContents made sure that the current page has a helper.
  const find_in_page::FindTabHelper* helper =
      find_in_page::FindTabHelper::FromWebContents(web_contents);
  find_bar_->UpdateUIForFindResult(helper->find_result(), helper->find_text());
}

void FindBarController::OnFindTabHelperDestroyed(
    find_in_page::FindTabHelper* helper) {
  // The page is going: the bar works on no page until it is moved.
  observation_.Reset();
  web_contents_ = nullptr;
}
