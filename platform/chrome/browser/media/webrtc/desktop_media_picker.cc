/*
 * Defines the picker's parameter copying and the process-wide switch that decides, with the
 * request's source, whether system audio is offered.
 */
#include "chrome/browser/media/webrtc/desktop_media_picker.h"

namespace {
bool g_system_audio_supported = true;
}  // namespace

DesktopMediaPicker::Params::Params() = default;
DesktopMediaPicker::Params::Params(const Params&) = default;
DesktopMediaPicker::Params& DesktopMediaPicker::Params::operator=(
    const Params&) = default;
DesktopMediaPicker::Params::~Params() = default;

// static
bool DesktopMediaPicker::IsSystemAudioCaptureSupported(RequestSource source) {
  // Cast requests get false whatever the switch says; the other sources, kUnknown included, follow
  // the switch.
  return g_system_audio_supported && source != RequestSource::kCast;
}

// static
void DesktopMediaPicker::SetSystemAudioCaptureSupportedForTesting(
    bool supported) {
  g_system_audio_supported = supported;
}
