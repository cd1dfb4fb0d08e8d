// A page's request for media: what it captures.
#ifndef CONTENT_PUBLIC_BROWSER_MEDIA_STREAM_REQUEST_H_
#define CONTENT_PUBLIC_BROWSER_MEDIA_STREAM_REQUEST_H_

#include "third_party/blink/public/mojom/mediastream/media_stream.mojom-shared.h"

namespace content {

struct MediaStreamRequest {
  blink::mojom::MediaStreamType audio_type =
      blink::mojom::MediaStreamType::NO_SERVICE;
  blink::mojom::MediaStreamType video_type =
      blink::mojom::MediaStreamType::NO_SERVICE;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_MEDIA_STREAM_REQUEST_H_
