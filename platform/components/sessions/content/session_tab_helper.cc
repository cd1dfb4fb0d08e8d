/*
 * Gives a tab its unique session id and passes window changes, commits, title changes and pruning
 * on to the delegate that the lookup function finds. The delegate is looked up again for each
 * report and may be null; the report is then dropped. Commits and title changes share
 * UpdateNavigation, which serializes the entry at an index. Navigation reports carry the stored
 * window id, which stays invalid until SetWindowID is called.
 */
#include "components/sessions/content/session_tab_helper.h"

#include "components/sessions/content/content_serialized_navigation_builder.h"
#include "components/sessions/content/session_tab_helper_delegate.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"

namespace sessions {

SessionTabHelper::SessionTabHelper(content::WebContents* contents,
                                   DelegateLookup delegate_lookup)
    : content::WebContentsUserData<SessionTabHelper>(*contents),
      content::WebContentsObserver(contents),
      delegate_lookup_(delegate_lookup),
      session_id_(SessionID::NewUnique()) {}

SessionTabHelper::~SessionTabHelper() = default;

// static
SessionID SessionTabHelper::IdForTab(const content::WebContents* tab) {
  // A null tab and a tab without a helper both end in the invalid id.
  const SessionTabHelper* helper = tab ? FromWebContents(tab) : nullptr;
  return helper ? helper->session_id() : SessionID::InvalidValue();
}

// static
SessionID SessionTabHelper::IdForWindowContainingTab(
    const content::WebContents* tab) {
  const SessionTabHelper* helper = tab ? FromWebContents(tab) : nullptr;
  return helper ? helper->window_id() : SessionID::InvalidValue();
}

void SessionTabHelper::SetWindowID(SessionID window_id) {
  // Stored before the delegate is looked up, so the id is kept, and used by later reports, even
  // when there is no delegate now.
  window_id_ = window_id;
  if (SessionTabHelperDelegate* delegate = GetDelegate()) {
    delegate->SetTabWindow(window_id_, session_id_);
  }
}

void SessionTabHelper::NavigationEntryCommitted() {
  content::NavigationController& controller = GetWebContents().GetController();
  const int index = controller.GetLastCommittedEntryIndex();
  // A negative index means that nothing has been committed yet.
  if (index < 0) {
    return;
  }
  // The entry's data goes out before the selection that refers to it by index.
  UpdateNavigation(index);
  if (SessionTabHelperDelegate* delegate = GetDelegate()) {
    delegate->SetSelectedNavigationIndex(window_id_, session_id_, index);
  }
}

void SessionTabHelper::NavigationListPruned(
    const content::PrunedDetails& pruned_details) {
  if (SessionTabHelperDelegate* delegate = GetDelegate()) {
    delegate->TabNavigationPathPruned(
        window_id_, session_id_, pruned_details.index, pruned_details.count);
  }
}

void SessionTabHelper::TitleWasSet(content::NavigationEntry* entry) {
  content::NavigationController& controller = GetWebContents().GetController();
  // The delegate needs an index but the observer gets a pointer, so the list is searched by
  // identity; an entry that is not in it reports nothing.
  for (int i = 0; i < controller.GetEntryCount(); ++i) {
    if (controller.GetEntryAtIndex(i) == entry) {
      UpdateNavigation(i);
      return;
    }
  }
}

SessionTabHelperDelegate* SessionTabHelper::GetDelegate() {
  return delegate_lookup_ ? delegate_lookup_(&GetWebContents()) : nullptr;
}

void SessionTabHelper::UpdateNavigation(int index) {
  SessionTabHelperDelegate* delegate = GetDelegate();
  content::NavigationEntry* entry =
      GetWebContents().GetController().GetEntryAtIndex(index);
  if (!delegate || !entry) {
    return;
  }
  delegate->UpdateTabNavigation(
      window_id_, session_id_,
      ContentSerializedNavigationBuilder::FromNavigationEntry(index, *entry));
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(SessionTabHelper);

}  // namespace sessions
