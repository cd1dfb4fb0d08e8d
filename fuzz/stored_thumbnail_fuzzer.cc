// Feeds raw bytes as a tab's stored page picture: the JPEG decoder and the
// crop and resize to a card's thumbnail. A picture either fails cleanly or
// comes out at the thumbnail's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/ui/thumbnails/thumbnail_image.h"
#include "halvex/browser/window/shell_overview_thumbnails.h"
#include "third_party/skia/include/core/SkBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SkBitmap result =
      halvex::CropAndScaleThumbnail(base::MakeRefCounted<ThumbnailImage>(
          std::vector<uint8_t>(data, data + size)));
  if (!result.drawsNothing()) {
    CHECK(result.width() == halvex::kOverviewThumbnailSize.width());
    CHECK(result.height() == halvex::kOverviewThumbnailSize.height());
  }
  return 0;
}
