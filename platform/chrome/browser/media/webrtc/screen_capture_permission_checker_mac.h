// Watches whether macOS lets the browser record the screen, reporting the
// answer now and whenever it changes.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_SCREEN_CAPTURE_PERMISSION_CHECKER_MAC_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_SCREEN_CAPTURE_PERMISSION_CHECKER_MAC_H_

#include <memory>

#include "base/functional/callback.h"

class ScreenCapturePermissionCheckerMac {
 public:
  using Callback = base::RepeatingCallback<void(bool granted)>;
  using Factory = base::RepeatingCallback<
      std::unique_ptr<ScreenCapturePermissionCheckerMac>(Callback)>;

  // Null where the system has no such permission (and without a factory
  // here: there is no system to ask).
  static std::unique_ptr<ScreenCapturePermissionCheckerMac> MaybeCreate(
      Callback callback);
  static void SetFactoryForTesting(Factory factory);

  virtual ~ScreenCapturePermissionCheckerMac() = default;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_SCREEN_CAPTURE_PERMISSION_CHECKER_MAC_H_
