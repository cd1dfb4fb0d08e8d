/*
 * Counts running streams per pair of tab and capture kind, and turns those counts into on and off
 * notices. A start or stop reaches Notify only when a count leaves or returns to zero; the queries
 * read the same map through Count. Tabs serve purely as keys and are not dereferenced here, so
 * ForgetContents has to drop a tab's entries when it goes.
 */
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"

#include <iterator>

MediaStreamCaptureIndicator::Observer::~Observer() = default;

MediaStreamCaptureIndicator::MediaStreamCaptureIndicator() = default;
MediaStreamCaptureIndicator::~MediaStreamCaptureIndicator() = default;

void MediaStreamCaptureIndicator::OnStreamStarted(
    content::WebContents* contents,
    Capture capture) {
  if (!contents) {
    return;
  }
  // A missing entry is created as 0, so the first stream makes it 1 and notifies; a second makes
  // it 2 silently.
  if (++streams_[{contents, capture}] == 1) {
    Notify(contents, capture, true);
  }
}

void MediaStreamCaptureIndicator::OnStreamStopped(
    content::WebContents* contents,
    Capture capture) {
  auto it = streams_.find({contents, capture});
  // A stop without a counted start, or one arriving after ForgetContents, is ignored, so counts
  // never go negative.
  if (it == streams_.end()) {
    return;
  }
  if (--it->second == 0) {
    // Erased before notifying, so an observer that queries the indicator already gets the off
    // state. With two streams, the first stop leaves 1 and only the second gets here.
    streams_.erase(it);
    Notify(contents, capture, false);
  }
}

void MediaStreamCaptureIndicator::ForgetContents(
    content::WebContents* contents) {
  for (auto it = streams_.begin(); it != streams_.end();) {
    // Erasing yields the following iterator, so the loop must not advance again after it.
    it = it->first.first == contents ? streams_.erase(it) : std::next(it);
  }
}

int MediaStreamCaptureIndicator::Count(content::WebContents* contents,
                                       Capture capture) const {
  // Looks up without inserting, so the map holds only counts above zero.
  auto it = streams_.find({contents, capture});
  return it == streams_.end() ? 0 : it->second;
}

bool MediaStreamCaptureIndicator::IsCapturingVideo(
    content::WebContents* contents) const {
  return Count(contents, Capture::kVideo) > 0;
}
bool MediaStreamCaptureIndicator::IsCapturingAudio(
    content::WebContents* contents) const {
  return Count(contents, Capture::kAudio) > 0;
}
bool MediaStreamCaptureIndicator::IsBeingMirrored(
    content::WebContents* contents) const {
  return Count(contents, Capture::kMirrored) > 0;
}
bool MediaStreamCaptureIndicator::IsCapturingTab(
    content::WebContents* contents) const {
  return Count(contents, Capture::kTab) > 0;
}
bool MediaStreamCaptureIndicator::IsCapturingWindow(
    content::WebContents* contents) const {
  return Count(contents, Capture::kWindow) > 0;
}
bool MediaStreamCaptureIndicator::IsCapturingDisplay(
    content::WebContents* contents) const {
  return Count(contents, Capture::kDisplay) > 0;
}

void MediaStreamCaptureIndicator::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void MediaStreamCaptureIndicator::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void MediaStreamCaptureIndicator::Notify(content::WebContents* contents,
                                         Capture capture,
                                         bool on) {
  for (Observer& observer : observers_) {
    // One notice method per kind; a new Capture value needs a case here, or its changes go
    // unheard.
    switch (capture) {
      case Capture::kVideo:
        observer.OnIsCapturingVideoChanged(contents, on);
        break;
      case Capture::kAudio:
        observer.OnIsCapturingAudioChanged(contents, on);
        break;
      case Capture::kMirrored:
        observer.OnIsBeingMirroredChanged(contents, on);
        break;
      case Capture::kTab:
        observer.OnIsCapturingTabChanged(contents, on);
        break;
      case Capture::kWindow:
        observer.OnIsCapturingWindowChanged(contents, on);
        break;
      case Capture::kDisplay:
        observer.OnIsCapturingDisplayChanged(contents, on);
        break;
    }
  }
}
