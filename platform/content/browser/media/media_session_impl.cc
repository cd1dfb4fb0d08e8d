#include "content/browser/media/media_session_impl.h"

#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

// static
MediaSession* MediaSession::Get(WebContents* contents) {
  MediaSessionImpl::CreateForWebContents(contents);
  return MediaSessionImpl::FromWebContents(contents);
}

MediaSessionImpl::MediaSessionImpl(WebContents* contents)
    : WebContentsUserData<MediaSessionImpl>(*contents) {}

MediaSessionImpl::~MediaSessionImpl() = default;

void MediaSessionImpl::EnterPictureInPicture() {
  WebContents& contents = GetWebContents();
  static_cast<WebContentsImpl&>(contents).SetPictureInPicture(
      /*video=*/true, /*document=*/false);
  if (WebContentsDelegate* delegate = contents.GetDelegate()) {
    delegate->EnterPictureInPicture(&contents);
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(MediaSessionImpl);

}  // namespace content
