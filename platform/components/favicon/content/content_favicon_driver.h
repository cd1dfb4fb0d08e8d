// The favicon of a tab's current page, as the page last reported it.
#ifndef COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_
#define COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_

#include "content/public/browser/web_contents_user_data.h"
#include "ui/gfx/image/image.h"

namespace favicon {

class ContentFaviconDriver
    : public content::WebContentsUserData<ContentFaviconDriver> {
 public:
  ContentFaviconDriver(const ContentFaviconDriver&) = delete;
  ContentFaviconDriver& operator=(const ContentFaviconDriver&) = delete;
  ~ContentFaviconDriver() override;

  // The page has given an icon.
  bool FaviconIsValid() const { return !favicon_.IsEmpty(); }
  // Empty while the page has given none.
  gfx::Image GetFavicon() const { return favicon_; }
  // Also kept with the entry shown, as its history entry's icon.
  void SetFavicon(const gfx::Image& favicon);

 private:
  friend class content::WebContentsUserData<ContentFaviconDriver>;
  explicit ContentFaviconDriver(content::WebContents* contents);
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  gfx::Image favicon_;
};

}  // namespace favicon

#endif  // COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_
