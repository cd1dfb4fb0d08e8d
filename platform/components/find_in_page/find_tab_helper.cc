/*
 * Tracks one page's find session by numbering requests and matching replies to them. StartFinding
 * records a request, HandleFindReply stores the answer to the latest one and tells observers, and
 * StopFinding ends the session while keeping its text as the previous one.
 */
#include "components/find_in_page/find_tab_helper.h"

#include <utility>

namespace find_in_page {

FindTabHelper::FindTabHelper(content::WebContents* web_contents)
    : content::WebContentsUserData<FindTabHelper>(*web_contents),
      web_contents_(web_contents) {}

FindTabHelper::~FindTabHelper() {
  for (FindResultObserver& observer : observers_) {
    observer.OnFindTabHelperDestroyed(this);
  }
}

void FindTabHelper::AddObserver(FindResultObserver* observer) {
  observers_.AddObserver(observer);
}

void FindTabHelper::RemoveObserver(FindResultObserver* observer) {
  observers_.RemoveObserver(observer);
}

void FindTabHelper::StartFinding(std::u16string search_string,
                                 bool forward_direction,
                                 bool case_sensitive,
                                 bool find_match,
                                 bool run_synchronously_for_testing) {
  // An empty text leaves the running session and its last request untouched.
  if (search_string.empty()) {
    return;
  }
  // Repeating the same text, as when stepping to the next match, keeps the old result until a
  // reply comes. The comparison must come before the move below.
  if (search_string != find_text_) {
    // A new text starts a new count.
    last_result_ = FindNotificationDetails();
  }
  find_text_ = std::move(search_string);
  last_request_.id = next_request_id_++;
  last_request_.text = find_text_;
  last_request_.forward = forward_direction;
  last_request_.case_sensitive = case_sensitive;
  last_request_.find_match = find_match;
}

void FindTabHelper::StopFinding(SelectionAction selection_action) {
  last_stop_action_ = selection_action;
  ++stop_count_;
  // A second stop in a row finds no text and so does not overwrite the previous one with an empty
  // string.
  if (!find_text_.empty()) {
    previous_find_text_ = find_text_;
  }
  find_text_.clear();
  last_result_ = FindNotificationDetails();
}

void FindTabHelper::HandleFindReply(int request_id,
                                    int number_of_matches,
                                    const gfx::Rect& selection_rect,
                                    int active_match_ordinal,
                                    bool final_update) {
  // StopFinding leaves last_request_.id in place, so the empty-text test is what drops a late
  // reply after a stop. Several replies to one request are accepted, each replacing the last.
  if (request_id != last_request_.id || find_text_.empty()) {
    return;
  }
  last_result_.request_id = request_id;
  last_result_.number_of_matches = number_of_matches;
  last_result_.selection_rect = selection_rect;
  last_result_.active_match_ordinal = active_match_ordinal;
  last_result_.final_update = final_update;
  for (FindResultObserver& observer : observers_) {
    observer.OnFindResultAvailable(web_contents_);
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(FindTabHelper);

}  // namespace find_in_page
