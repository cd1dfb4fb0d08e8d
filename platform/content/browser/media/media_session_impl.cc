/*
 * Stands in for a media session by recording requests and applying their effect straight to the
 * page's WebContentsImpl. Nothing is played or paused here; suspending and resuming only flip the
 * page's audio state. The casts rely on the contents being a WebContentsImpl.
 */
#include "content/browser/media/media_session_impl.h"

#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

// static
MediaSession* MediaSession::Get(WebContents* contents) {
  // Creation does nothing when the contents already has a session, so repeated calls return the
  // same object and its record is kept.
  MediaSessionImpl::CreateForWebContents(contents);
  return MediaSessionImpl::FromWebContents(contents);
}

MediaSessionImpl::MediaSessionImpl(WebContents* contents)
    : WebContentsUserData<MediaSessionImpl>(*contents) {}

MediaSessionImpl::~MediaSessionImpl() = default;

namespace {

const char* SuspendTypeName(MediaSession::SuspendType type) {
  switch (type) {
    case MediaSession::SuspendType::kUI:
      return "ui";
    case MediaSession::SuspendType::kSystem:
      return "system";
    case MediaSession::SuspendType::kContent:
      return "content";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

}  // namespace

void MediaSessionImpl::Suspend(SuspendType suspend_type) {
  calls_.push_back(std::string("suspend ") + SuspendTypeName(suspend_type));
  static_cast<WebContentsImpl&>(GetWebContents()).OnAudioStateChanged(false);
}

void MediaSessionImpl::Resume(SuspendType suspend_type) {
  calls_.push_back(std::string("resume ") + SuspendTypeName(suspend_type));
  static_cast<WebContentsImpl&>(GetWebContents()).OnAudioStateChanged(true);
}

void MediaSessionImpl::EnterPictureInPicture() {
  calls_.push_back("pip");
  WebContents& contents = GetWebContents();
  static_cast<WebContentsImpl&>(contents).SetPictureInPicture(
      /*video=*/true, /*document=*/false);
  // The page's state is set before the delegate is called, and a page without a delegate still
  // enters picture-in-picture.
  if (WebContentsDelegate* delegate = contents.GetDelegate()) {
    delegate->EnterPictureInPicture(&contents);
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(MediaSessionImpl);

}  // namespace content
