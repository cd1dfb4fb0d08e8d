/*
 * Creates the single dispatcher on first use; its constructor makes the one capture indicator that
 * callers then share by reference count.
 */
#include "chrome/browser/media/webrtc/media_capture_devices_dispatcher.h"

#include "base/memory/scoped_refptr.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"

// static
MediaCaptureDevicesDispatcher* MediaCaptureDevicesDispatcher::GetInstance() {
  // The instance is never deleted, so its reference keeps the indicator alive until the process
  // ends.
  static MediaCaptureDevicesDispatcher* const instance =
      new MediaCaptureDevicesDispatcher();
  return instance;
}

MediaCaptureDevicesDispatcher::MediaCaptureDevicesDispatcher()
    : indicator_(base::MakeRefCounted<MediaStreamCaptureIndicator>()) {}

MediaCaptureDevicesDispatcher::~MediaCaptureDevicesDispatcher() = default;

scoped_refptr<MediaStreamCaptureIndicator>
MediaCaptureDevicesDispatcher::GetMediaStreamCaptureIndicator() {
  return indicator_;
}
