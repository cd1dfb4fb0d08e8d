// A tab's picture as the platform keeps it while the tab is not shown: the
// compressed (JPEG) bytes, shared between threads.
#ifndef CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_IMAGE_H_
#define CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_IMAGE_H_

#include <cstdint>
#include <vector>

#include "base/memory/ref_counted.h"

class ThumbnailImage : public base::RefCountedThreadSafe<ThumbnailImage> {
 public:
  explicit ThumbnailImage(std::vector<uint8_t> compressed)
      : data_(std::move(compressed)) {}
  ThumbnailImage(const ThumbnailImage&) = delete;
  ThumbnailImage& operator=(const ThumbnailImage&) = delete;

  const std::vector<uint8_t>& data() const { return data_; }

 private:
  friend class base::RefCountedThreadSafe<ThumbnailImage>;
  ~ThumbnailImage() = default;

  const std::vector<uint8_t> data_;
};

#endif  // CHROME_BROWSER_UI_THUMBNAILS_THUMBNAIL_IMAGE_H_
