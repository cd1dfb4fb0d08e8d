// Lets the user choose what a page shares: given the request and the source
// lists, it answers once with a source or an error.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_PICKER_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_PICKER_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/types/expected.h"
#include "chrome/browser/media/webrtc/desktop_media_list.h"
#include "content/public/browser/desktop_media_id.h"
#include "content/public/browser/media_stream_request.h"
#include "content/public/browser/web_contents.h"
#include "third_party/blink/public/mojom/mediastream/media_stream.mojom-shared.h"

class DesktopMediaPicker {
 public:
  using Result = base::expected<content::DesktopMediaID,
                                blink::mojom::MediaStreamRequestResult>;
  using DoneCallback = base::OnceCallback<void(Result)>;

  // Where the request came from; 3 is a page's getDisplayMedia().
  enum class RequestSource {
    kUnknown = 0,
    kCast = 1,
    kExtension = 2,
    kGetDisplayMedia = 3,
  };

  struct Params {
    Params();
    Params(const Params&);
    Params& operator=(const Params&);
    ~Params();

    content::WebContents* web_contents = nullptr;
    std::u16string app_name;
    RequestSource request_source = RequestSource::kUnknown;
    bool request_audio = false;
    bool exclude_system_audio = false;
    // The system-audio choice starts checked.
    bool system_audio_checked = true;
  };

  // The picker for `request` (none: a picker of sources to choose from).
  // The request to capture the asking tab itself gets the platform's own
  // confirmation; the others go to the shell window's picker first.
  static std::unique_ptr<DesktopMediaPicker> Create(
      const content::MediaStreamRequest* request);

  // Whether system audio can be shared for requests of this source.
  static bool IsSystemAudioCaptureSupported(RequestSource source);
  static void SetSystemAudioCaptureSupportedForTesting(bool supported);

  virtual ~DesktopMediaPicker() = default;

  virtual void Show(const Params& params,
                    std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
                    DoneCallback done_callback) = 0;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_PICKER_H_
