// The favicon of one page, as the page's favicon driver last found it.
#ifndef COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_
#define COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_

#include "content/public/browser/web_contents_user_data.h"
#include "ui/gfx/image/image.h"

namespace favicon {

class ContentFaviconDriver
    : public content::WebContentsUserData<ContentFaviconDriver> {
 public:
  ~ContentFaviconDriver() override = default;

  // True once an icon was found for the page's current document.
  bool FaviconIsValid() const { return valid_; }
  gfx::Image GetFavicon() const { return favicon_; }
  // The page's icon arrived (or went, with an empty image).
  void SetFavicon(const gfx::Image& favicon) {
    favicon_ = favicon;
    valid_ = !favicon.IsEmpty();
  }

 private:
  friend class content::WebContentsUserData<ContentFaviconDriver>;
  explicit ContentFaviconDriver(content::WebContents* contents)
      : content::WebContentsUserData<ContentFaviconDriver>(*contents) {}

  gfx::Image favicon_;
  bool valid_ = false;
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace favicon

#endif  // COMPONENTS_FAVICON_CONTENT_CONTENT_FAVICON_DRIVER_H_
