// The find-in-page state of one page: the text searched for, the one of
// the session before, and the last result the page reported. With no page
// engine here the results come in through HandleFindReply (tests drive
// them); every request is remembered so that a test can answer it.
#ifndef COMPONENTS_FIND_IN_PAGE_FIND_TAB_HELPER_H_
#define COMPONENTS_FIND_IN_PAGE_FIND_TAB_HELPER_H_

#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/find_in_page/find_types.h"
#include "content/public/browser/web_contents_user_data.h"
#include "ui/gfx/geometry/rect.h"

namespace find_in_page {

class FindTabHelper;

struct FindNotificationDetails {
  int request_id = 0;
  int number_of_matches = 0;
  gfx::Rect selection_rect;
  // 1-based ordinal of the active match; -1 when the page gave none.
  int active_match_ordinal = -1;
  // The page has finished counting.
  bool final_update = false;
};

class FindResultObserver : public base::CheckedObserver {
 public:
  virtual void OnFindResultAvailable(content::WebContents* web_contents) = 0;
  // The helper goes with its page; observers let go of it.
  virtual void OnFindTabHelperDestroyed(FindTabHelper* helper) {}
};

class FindTabHelper : public content::WebContentsUserData<FindTabHelper> {
 public:
  // One search asked of the page.
  struct Request {
    int id = 0;
    std::u16string text;
    bool forward = true;
    bool case_sensitive = false;
    bool find_match = true;
  };

  FindTabHelper(const FindTabHelper&) = delete;
  FindTabHelper& operator=(const FindTabHelper&) = delete;
  ~FindTabHelper() override;

  void AddObserver(FindResultObserver* observer);
  void RemoveObserver(FindResultObserver* observer);

  // Searches the page for |search_string|; an empty text searches nothing.
  void StartFinding(std::u16string search_string,
                    bool forward_direction,
                    bool case_sensitive,
                    bool find_match,
                    bool run_synchronously_for_testing = false);
  // Ends the session: the text becomes the previous one, the result goes.
  void StopFinding(SelectionAction selection_action);

  // The page's answer to request |request_id|; answers to older requests
  // than the last one are dropped.
  void HandleFindReply(int request_id,
                       int number_of_matches,
                       const gfx::Rect& selection_rect,
                       int active_match_ordinal,
                       bool final_update);

  const std::u16string& find_text() const { return find_text_; }
  const std::u16string& previous_find_text() const {
    return previous_find_text_;
  }
  const FindNotificationDetails& find_result() const { return last_result_; }
  // The last search asked of the page; id 0 before any.
  const Request& last_request() const { return last_request_; }
  SelectionAction last_stop_action() const { return last_stop_action_; }
  int stop_count() const { return stop_count_; }

 private:
  friend class content::WebContentsUserData<FindTabHelper>;
  explicit FindTabHelper(content::WebContents* web_contents);

  content::WebContents* const web_contents_;
  std::u16string find_text_;
  std::u16string previous_find_text_;
  FindNotificationDetails last_result_;
  Request last_request_;
  int next_request_id_ = 1;
  SelectionAction last_stop_action_ = SelectionAction::kKeep;
  int stop_count_ = 0;
  base::ObserverList<FindResultObserver> observers_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace find_in_page

#endif  // COMPONENTS_FIND_IN_PAGE_FIND_TAB_HELPER_H_
