// The recently closed list's view of one web contents; attached to it.
#ifndef COMPONENTS_SESSIONS_CONTENT_CONTENT_LIVE_TAB_H_
#define COMPONENTS_SESSIONS_CONTENT_CONTENT_LIVE_TAB_H_

#include "components/sessions/core/live_tab.h"
#include "content/public/browser/web_contents_user_data.h"

namespace sessions {

class ContentLiveTab : public LiveTab,
                       public content::WebContentsUserData<ContentLiveTab> {
 public:
  // The live tab of |contents|, made on first use.
  static ContentLiveTab* GetForWebContents(content::WebContents* contents);

  ContentLiveTab(const ContentLiveTab&) = delete;
  ContentLiveTab& operator=(const ContentLiveTab&) = delete;
  ~ContentLiveTab() override;

  content::WebContents* web_contents() { return &GetWebContents(); }

  // LiveTab:
  int GetCurrentEntryIndex() override;
  int GetEntryCount() override;
  SerializedNavigationEntry GetEntryAtIndex(int index) override;

 private:
  friend class content::WebContentsUserData<ContentLiveTab>;
  explicit ContentLiveTab(content::WebContents* contents);

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CONTENT_CONTENT_LIVE_TAB_H_
