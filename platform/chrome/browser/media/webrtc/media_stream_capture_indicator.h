// Which tabs capture or are captured right now: camera, microphone, a
// mirrored tab, a tab capturing another tab, a window or the display.
// Observers hear every change per tab.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_

#include <map>

#include "base/memory/ref_counted.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"

namespace content {
class WebContents;
}

class MediaStreamCaptureIndicator
    : public base::RefCountedThreadSafe<MediaStreamCaptureIndicator> {
 public:
  // What a stream captures, as seen from the tab it belongs to.
  enum class Capture {
    kVideo,
    kAudio,
    // The tab itself is being captured (mirrored).
    kMirrored,
    // The tab captures another tab.
    kTab,
    kWindow,
    kDisplay,
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnIsCapturingVideoChanged(content::WebContents* contents,
                                           bool is_capturing_video) {}
    virtual void OnIsCapturingAudioChanged(content::WebContents* contents,
                                           bool is_capturing_audio) {}
    virtual void OnIsBeingMirroredChanged(content::WebContents* contents,
                                          bool is_being_mirrored) {}
    virtual void OnIsCapturingTabChanged(content::WebContents* contents,
                                         bool is_capturing_tab) {}
    virtual void OnIsCapturingWindowChanged(content::WebContents* contents,
                                            bool is_capturing_window) {}
    virtual void OnIsCapturingDisplayChanged(content::WebContents* contents,
                                             bool is_capturing_display) {}

   protected:
    ~Observer() override;
  };

  MediaStreamCaptureIndicator();
  MediaStreamCaptureIndicator(const MediaStreamCaptureIndicator&) = delete;
  MediaStreamCaptureIndicator& operator=(const MediaStreamCaptureIndicator&) =
      delete;

  // A stream of |capture| started or stopped for |contents|; observers hear
  // when the tab's state of that kind changes.
  void OnStreamStarted(content::WebContents* contents, Capture capture);
  void OnStreamStopped(content::WebContents* contents, Capture capture);
  // The tab went: its streams are forgotten without notices.
  void ForgetContents(content::WebContents* contents);

  bool IsCapturingVideo(content::WebContents* contents) const;
  bool IsCapturingAudio(content::WebContents* contents) const;
  bool IsBeingMirrored(content::WebContents* contents) const;
  bool IsCapturingTab(content::WebContents* contents) const;
  bool IsCapturingWindow(content::WebContents* contents) const;
  bool IsCapturingDisplay(content::WebContents* contents) const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  friend class base::RefCountedThreadSafe<MediaStreamCaptureIndicator>;
  ~MediaStreamCaptureIndicator();

  int Count(content::WebContents* contents, Capture capture) const;
  void Notify(content::WebContents* contents, Capture capture, bool on);

  std::map<std::pair<content::WebContents*, Capture>, int> streams_;
  base::ObserverList<Observer> observers_;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_
