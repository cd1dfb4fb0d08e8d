// The per-tab history recorder: adds each finished navigation of its tab
// to the profile's history. The tab helpers attach one to each tab of a
// normal profile.
#ifndef CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
#define CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_

#include <cstdint>

#include "base/time/time.h"
#include "components/history/core/browser/history_types.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class NavigationHandle;
class WebContents;
}  // namespace content

namespace history {
class HistoryService;
}

class GURL;

class HistoryTabHelper : public content::WebContentsObserver,
                         public content::WebContentsUserData<HistoryTabHelper> {
 public:
  // `history` may be null (the tab then records nothing); both outlive the
  // helper.
  HistoryTabHelper(content::WebContents* web_contents,
                   history::HistoryService* history);
  HistoryTabHelper(const HistoryTabHelper&) = delete;
  HistoryTabHelper& operator=(const HistoryTabHelper&) = delete;
  ~HistoryTabHelper() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(
      content::NavigationHandle* navigation_handle) override;

  history::HistoryAddPageArgs CreateHistoryAddPageArgs(
      const GURL& virtual_url,
      base::Time timestamp,
      int64_t nav_entry_id,
      content::NavigationHandle* navigation_handle);

 private:
  friend class content::WebContentsUserData<HistoryTabHelper>;

  bool ShouldUpdateHistory(content::NavigationHandle* navigation_handle) const;
  bool IsEligibleTab(const history::HistoryAddPageArgs& add_page_args) const;
  void UpdateHistoryForNavigation(
      const history::HistoryAddPageArgs& add_page_args);

  content::WebContents* const web_contents_;
  history::HistoryService* const history_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
