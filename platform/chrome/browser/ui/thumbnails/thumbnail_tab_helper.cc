/*
 * Attaches the picture holder to its page as user data, with no picture at first.
 */
#include "chrome/browser/ui/thumbnails/thumbnail_tab_helper.h"

ThumbnailTabHelper::ThumbnailTabHelper(content::WebContents* contents)
    : content::WebContentsUserData<ThumbnailTabHelper>(*contents) {}

ThumbnailTabHelper::~ThumbnailTabHelper() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(ThumbnailTabHelper);
