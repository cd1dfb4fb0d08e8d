// The infobar manager of one tab; it goes with its tab, removing its
// infobars and telling its observers first.
#ifndef COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_
#define COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_

#include "components/infobars/core/infobar_manager.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace infobars {

class ContentInfoBarManager
    : public InfoBarManager,
      public content::WebContentsObserver,
      public content::WebContentsUserData<ContentInfoBarManager> {
 public:
  ~ContentInfoBarManager() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<ContentInfoBarManager>;
  explicit ContentInfoBarManager(content::WebContents* contents);

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_
