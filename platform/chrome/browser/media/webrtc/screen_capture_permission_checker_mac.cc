/*
 * Creates permission checkers through a replaceable process-wide factory, which starts out unset.
 */
#include "chrome/browser/media/webrtc/screen_capture_permission_checker_mac.h"

#include "base/no_destructor.h"

namespace {

ScreenCapturePermissionCheckerMac::Factory& GetFactory() {
  static base::NoDestructor<ScreenCapturePermissionCheckerMac::Factory> factory;
  return *factory;
}

}  // namespace

// static
std::unique_ptr<ScreenCapturePermissionCheckerMac>
ScreenCapturePermissionCheckerMac::MaybeCreate(Callback callback) {
  // An unset callback must not be run, so this check comes first and the caller gets null instead
  // of a checker.
  if (!GetFactory()) {
    return nullptr;
  }
  return GetFactory().Run(std::move(callback));
}

// static
void ScreenCapturePermissionCheckerMac::SetFactoryForTesting(Factory factory) {
  GetFactory() = std::move(factory);
}
