// The media session of a page: what the browser asks of the page's media.
#ifndef CONTENT_PUBLIC_BROWSER_MEDIA_SESSION_H_
#define CONTENT_PUBLIC_BROWSER_MEDIA_SESSION_H_

namespace content {

class WebContents;

class MediaSession {
 public:
  // The page's session, made when the page has none yet.
  static MediaSession* Get(WebContents* contents);

  // Who asks for a pause or a resume. A page that handles the pause or
  // play action itself receives the action for kUI.
  enum class SuspendType {
    kUI = 0,
    kSystem = 1,
    kContent = 2,
  };

  virtual ~MediaSession() = default;

  // Asks the page to float its video in picture-in-picture.
  virtual void EnterPictureInPicture() = 0;
  // Pauses or resumes the page's media.
  virtual void Suspend(SuspendType suspend_type) = 0;
  virtual void Resume(SuspendType suspend_type) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_MEDIA_SESSION_H_
