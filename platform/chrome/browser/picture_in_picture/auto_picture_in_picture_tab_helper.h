// Per tab, what the automatic picture-in-picture of a page needs to know:
// whether its tab is the one the user looks at. A page that plays video in
// a tab the user leaves may go into picture-in-picture by itself; the
// browser window tells the helper each time its tab stops or starts being
// the shown one.
#ifndef CHROME_BROWSER_PICTURE_IN_PICTURE_AUTO_PICTURE_IN_PICTURE_TAB_HELPER_H_
#define CHROME_BROWSER_PICTURE_IN_PICTURE_AUTO_PICTURE_IN_PICTURE_TAB_HELPER_H_

#include "content/public/browser/web_contents_user_data.h"

class AutoPictureInPictureTabHelper
    : public content::WebContentsUserData<AutoPictureInPictureTabHelper> {
 public:
  AutoPictureInPictureTabHelper(const AutoPictureInPictureTabHelper&) = delete;
  AutoPictureInPictureTabHelper& operator=(
      const AutoPictureInPictureTabHelper&) = delete;
  ~AutoPictureInPictureTabHelper() override;

  // The tab became the shown tab, or stopped being it.
  void OnTabActivatedChanged(bool is_tab_activated);
  bool is_tab_activated() const { return is_tab_activated_; }
  // How often the shown state changed; what a page's automatic
  // picture-in-picture would react to.
  int activation_changes() const { return activation_changes_; }

 private:
  friend class content::WebContentsUserData<AutoPictureInPictureTabHelper>;
  explicit AutoPictureInPictureTabHelper(content::WebContents* contents);

  bool is_tab_activated_ = false;
  int activation_changes_ = 0;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_PICTURE_IN_PICTURE_AUTO_PICTURE_IN_PICTURE_TAB_HELPER_H_
