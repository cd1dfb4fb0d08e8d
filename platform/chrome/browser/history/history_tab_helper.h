// The per-tab history recorder: adds each finished navigation of its tab
// to the profile's history.
#ifndef CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
#define CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_

#include <cstdint>

#include "base/time/time.h"
#include "components/history/core/browser/history_types.h"

namespace content {
class NavigationHandle;
class WebContents;
}  // namespace content

namespace history {
class HistoryService;
}

class GURL;

class HistoryTabHelper {
 public:
  // `history` may be null (the tab then records nothing); both outlive the
  // helper.
  HistoryTabHelper(content::WebContents* web_contents,
                   history::HistoryService* history);
  HistoryTabHelper(const HistoryTabHelper&) = delete;
  HistoryTabHelper& operator=(const HistoryTabHelper&) = delete;
  ~HistoryTabHelper();

  void DidFinishNavigation(content::NavigationHandle* navigation_handle);

  history::HistoryAddPageArgs CreateHistoryAddPageArgs(
      const GURL& virtual_url,
      base::Time timestamp,
      int64_t nav_entry_id,
      content::NavigationHandle* navigation_handle);

 private:
  bool ShouldUpdateHistory(content::NavigationHandle* navigation_handle) const;
  bool IsEligibleTab(const history::HistoryAddPageArgs& add_page_args) const;
  void UpdateHistoryForNavigation(
      const history::HistoryAddPageArgs& add_page_args);

  content::WebContents* const web_contents_;
  history::HistoryService* const history_;
};

#endif  // CHROME_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
