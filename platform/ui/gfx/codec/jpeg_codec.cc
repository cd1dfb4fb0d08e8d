#include "ui/gfx/codec/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <limits>

namespace gfx {

namespace {

class TurboJpeg {
 public:
  explicit TurboJpeg(tjhandle handle) : handle_(handle) {}
  TurboJpeg(const TurboJpeg&) = delete;
  TurboJpeg& operator=(const TurboJpeg&) = delete;
  ~TurboJpeg() {
    if (handle_) {
      tjDestroy(handle_);
    }
  }
  tjhandle get() const { return handle_; }
  std::string Error() const { return tjGetErrorStr2(handle_); }

 private:
  const tjhandle handle_;
};

SkBitmap Fail(std::string* error, std::string reason) {
  if (error) {
    *error = std::move(reason);
  }
  return SkBitmap();
}

}  // namespace

// static
SkBitmap JPEGCodec::Decode(const uint8_t* data,
                           size_t size,
                           std::string* error) {
  if (!data || size == 0) {
    return Fail(error, "no data");
  }
  if (size > std::numeric_limits<unsigned long>::max()) {
    return Fail(error, "too much data");
  }
  TurboJpeg decoder(tjInitDecompress());
  if (!decoder.get()) {
    return Fail(error, "no decoder");
  }
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(decoder.get(), data, static_cast<unsigned long>(size),
                          &width, &height, &subsampling, &colorspace) != 0) {
    return Fail(error, "not a JPEG image: " + decoder.Error());
  }
  if (width <= 0 || height <= 0) {
    return Fail(error, "empty image");
  }
  if (width > kMaxDimension || height > kMaxDimension ||
      static_cast<int64_t>(width) * height > kMaxPixels) {
    return Fail(error, "image too large: " + std::to_string(width) + "x" +
                           std::to_string(height));
  }
  SkBitmap bitmap;
  if (!bitmap.tryAllocN32Pixels(width, height)) {
    return Fail(error, "out of memory");
  }
  // Warnings (a truncated file among them) stop the decoding too.
  if (tjDecompress2(decoder.get(), data, static_cast<unsigned long>(size),
                    static_cast<unsigned char*>(bitmap.getPixels()), width,
                    static_cast<int>(bitmap.rowBytes()), height, TJPF_BGRA,
                    TJFLAG_STOPONWARNING) != 0) {
    return Fail(error, "damaged JPEG image: " + decoder.Error());
  }
  return bitmap;
}

// static
std::optional<std::vector<uint8_t>> JPEGCodec::Encode(const SkBitmap& bitmap,
                                                      int quality) {
  if (bitmap.drawsNothing()) {
    return std::nullopt;
  }
  TurboJpeg encoder(tjInitCompress());
  if (!encoder.get()) {
    return std::nullopt;
  }
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  if (tjCompress2(encoder.get(),
                  static_cast<const unsigned char*>(bitmap.getPixels()),
                  bitmap.width(), static_cast<int>(bitmap.rowBytes()),
                  bitmap.height(), TJPF_BGRA, &out, &out_size, TJSAMP_420,
                  std::clamp(quality, 1, 100), 0) != 0) {
    tjFree(out);
    return std::nullopt;
  }
  std::vector<uint8_t> result(out, out + out_size);
  tjFree(out);
  return result;
}

}  // namespace gfx
