// The tab's kept picture: replaced by the platform whenever it captures the
// page again (here, by whoever stands in for the capture).
#ifndef CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_
#define CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_

#include "base/memory/scoped_refptr.h"
#include "chrome/browser/ui/thumbnails/thumbnail_image.h"
#include "content/public/browser/web_contents_user_data.h"

class ThumbnailTabHelper
    : public content::WebContentsUserData<ThumbnailTabHelper> {
 public:
  ThumbnailTabHelper(const ThumbnailTabHelper&) = delete;
  ThumbnailTabHelper& operator=(const ThumbnailTabHelper&) = delete;
  ~ThumbnailTabHelper() override;

  // May be null: nothing captured yet.
  const scoped_refptr<ThumbnailImage>& thumbnail() const { return thumbnail_; }
  void SetThumbnail(scoped_refptr<ThumbnailImage> thumbnail) {
    thumbnail_ = std::move(thumbnail);
  }

 private:
  friend class content::WebContentsUserData<ThumbnailTabHelper>;
  explicit ThumbnailTabHelper(content::WebContents* contents);

  scoped_refptr<ThumbnailImage> thumbnail_;
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_
