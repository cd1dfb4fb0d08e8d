// The process-wide hub of media capture: it holds the capture indicator
// that tells which tabs capture or are captured.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_CAPTURE_DEVICES_DISPATCHER_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_CAPTURE_DEVICES_DISPATCHER_H_

#include "base/memory/scoped_refptr.h"

class MediaStreamCaptureIndicator;

class MediaCaptureDevicesDispatcher {
 public:
  static MediaCaptureDevicesDispatcher* GetInstance();

  MediaCaptureDevicesDispatcher(const MediaCaptureDevicesDispatcher&) = delete;
  MediaCaptureDevicesDispatcher& operator=(
      const MediaCaptureDevicesDispatcher&) = delete;

  scoped_refptr<MediaStreamCaptureIndicator> GetMediaStreamCaptureIndicator();

 private:
  MediaCaptureDevicesDispatcher();
  ~MediaCaptureDevicesDispatcher();

  scoped_refptr<MediaStreamCaptureIndicator> indicator_;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_CAPTURE_DEVICES_DISPATCHER_H_
