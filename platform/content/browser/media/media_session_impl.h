// The stand-in media session: a request to enter picture-in-picture puts
// the page's video there at once and tells the page's delegate. Every call
// is recorded, in order, as "pip", "suspend <type>" or "resume <type>"
// with the type "ui", "system" or "content"; a suspend silences the page
// and a resume makes it heard again.
#ifndef CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_
#define CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_

#include <string>
#include <vector>

#include "content/public/browser/media_session.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {

class MediaSessionImpl : public MediaSession,
                         public WebContentsUserData<MediaSessionImpl> {
 public:
  ~MediaSessionImpl() override;

  // MediaSession:
  void EnterPictureInPicture() override;
  void Suspend(SuspendType suspend_type) override;
  void Resume(SuspendType suspend_type) override;

  const std::vector<std::string>& calls() const { return calls_; }

 private:
  friend class WebContentsUserData<MediaSessionImpl>;
  explicit MediaSessionImpl(WebContents* contents);
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  std::vector<std::string> calls_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_MEDIA_MEDIA_SESSION_IMPL_H_
