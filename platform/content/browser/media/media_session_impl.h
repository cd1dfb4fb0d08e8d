// The stand-in media session: a request to enter picture-in-picture puts
// the page's video there at once and tells the page's delegate.
#ifndef CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_
#define CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_

#include "content/public/browser/media_session.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {

class MediaSessionImpl : public MediaSession,
                         public WebContentsUserData<MediaSessionImpl> {
 public:
  ~MediaSessionImpl() override;

  // MediaSession:
  void EnterPictureInPicture() override;

 private:
  friend class WebContentsUserData<MediaSessionImpl>;
  explicit MediaSessionImpl(WebContents* contents);
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace content

#endif  // CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_
