// Gives a tab its session id and the id of the window that holds it, and
// reports the tab's navigations to its session service.
#ifndef COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_H_
#define COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_H_

#include "components/sessions/core/session_id.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace sessions {

class SessionTabHelperDelegate;

class SessionTabHelper : public content::WebContentsUserData<SessionTabHelper>,
                         public content::WebContentsObserver {
 public:
  // Finds the delegate of a tab (null: its changes go nowhere).
  using DelegateLookup =
      SessionTabHelperDelegate* (*)(content::WebContents* contents);

  SessionTabHelper(const SessionTabHelper&) = delete;
  SessionTabHelper& operator=(const SessionTabHelper&) = delete;
  ~SessionTabHelper() override;

  // The tab's id and that of its window; -1 when the tab has no helper
  // (or, for the window, is in no window).
  static SessionID IdForTab(const content::WebContents* tab);
  static SessionID IdForWindowContainingTab(const content::WebContents* tab);

  SessionID session_id() const { return session_id_; }
  SessionID window_id() const { return window_id_; }
  // The tab moved into the window |window_id|; tells the delegate.
  void SetWindowID(SessionID window_id);

  // content::WebContentsObserver:
  void NavigationEntryCommitted() override;
  void NavigationListPruned(
      const content::PrunedDetails& pruned_details) override;
  void TitleWasSet(content::NavigationEntry* entry) override;

 private:
  friend class content::WebContentsUserData<SessionTabHelper>;
  SessionTabHelper(content::WebContents* contents,
                   DelegateLookup delegate_lookup);

  SessionTabHelperDelegate* GetDelegate();
  void UpdateNavigation(int index);

  const DelegateLookup delegate_lookup_;
  const SessionID session_id_;
  SessionID window_id_ = SessionID::InvalidValue();

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_H_
