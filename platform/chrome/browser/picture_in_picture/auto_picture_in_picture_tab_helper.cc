/*
 * Records whether the tab is the shown one and counts real changes of that state.
 */
#include "chrome/browser/picture_in_picture/auto_picture_in_picture_tab_helper.h"

AutoPictureInPictureTabHelper::AutoPictureInPictureTabHelper(
    content::WebContents* contents)
    : content::WebContentsUserData<AutoPictureInPictureTabHelper>(*contents) {}

AutoPictureInPictureTabHelper::~AutoPictureInPictureTabHelper() = default;

void AutoPictureInPictureTabHelper::OnTabActivatedChanged(
    bool is_tab_activated) {
  // Repeated reports are not counted: starting from false, the calls true, true, false make two
  // changes.
  if (is_tab_activated_ == is_tab_activated) {
    return;
  }
  is_tab_activated_ = is_tab_activated;
  ++activation_changes_;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(AutoPictureInPictureTabHelper);
