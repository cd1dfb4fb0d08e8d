/*
 * Decodes JPEG data into BGRA bitmaps through libjpeg's own interface and encodes bitmaps through
 * the TurboJPEG one. Decoding goes in stages: the header is read, its size is checked against the
 * limits, and only then are pixels allocated and filled. Decompressor holds the library's state
 * between the stages, so its ReadHeader() must succeed before the size is asked for or pixels are
 * decoded. A library error jumps back to the stage under way, and the codec turns it into an empty
 * bitmap with a reason.
 */
#include "ui/gfx/codec/jpeg_codec.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>

#include <jpeglib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <limits>

namespace gfx {

namespace {

// Owns a TurboJPEG handle, so every return from Encode() releases it. The handle may be null when
// the library could not make one.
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

 private:
  const tjhandle handle_;
};

// One decoding with libjpeg: its errors and warnings (a truncated file
// among them) end the step under way, which then returns false with the
// reason in error(). Each step sets its own return point and holds no
// objects that need destroying, so jumping out of the library is safe.
class Decompressor {
 public:
  explicit Decompressor(int max_scans) : max_scans_(max_scans) {
    // Fills in the whole handler table, so the replacements below must come after it.
    cinfo_.err = jpeg_std_error(&errors_);
    errors_.error_exit = &Decompressor::OnError;
    errors_.emit_message = &Decompressor::OnMessage;
    // The handlers get only the library's struct; this pointer leads them back to the object.
    cinfo_.client_data = this;
    progress_.progress_monitor = &Decompressor::OnProgress;
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  // Nothing to free when creating failed: the library's memory is unset.
  ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }

  bool ReadHeader(const uint8_t* data, size_t size) {
    // Set before creating, because creating can fail and jump too.
    if (setjmp(jump_)) {
      return false;
    }
    jpeg_create_decompress(&cinfo_);
    // Creating clears the struct except for err and client_data, so the progress monitor can't be
    // set in the constructor.
    cinfo_.progress = &progress_;
    jpeg_mem_src(&cinfo_, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo_, TRUE);
    return true;
  }
  JDIMENSION width() const { return cinfo_.image_width; }
  JDIMENSION height() const { return cinfo_.image_height; }

  // Decodes into `pixels`, rows of `row_bytes`, as opaque BGRA.
  bool Decode(uint8_t* pixels, size_t row_bytes) {
    if (setjmp(jump_)) {
      return false;
    }
    // Reading the header chose a default output format; the change must come before decompression
    // starts.
    cinfo_.out_color_space = JCS_EXT_BGRA;
    // For a progressive picture this call reads all the scans, so the scan limit usually strikes
    // here, before any row is written.
    jpeg_start_decompress(&cinfo_);
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = pixels + cinfo_.output_scanline * row_bytes;
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    // Reads on to the end marker, so a file cut off after its last row of pixels fails as well.
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  const char* error() const { return error_; }
  bool over_scan_limit() const { return over_scan_limit_; }

 private:
  static Decompressor* From(j_common_ptr cinfo) {
    return static_cast<Decompressor*>(cinfo->client_data);
  }
  [[noreturn]] void Stop() { longjmp(jump_, 1); }

  static void OnError(j_common_ptr cinfo) {
    Decompressor* self = From(cinfo);
    (*cinfo->err->format_message)(cinfo, self->error_);
    self->Stop();
  }
  // Level -1 is a warning; higher levels only trace.
  static void OnMessage(j_common_ptr cinfo, int level) {
    // The library would go on after a warning and fill in what is missing; here a warning counts
    // as an error.
    if (level < 0) {
      OnError(cinfo);
    }
  }
  // Called as the input is read; the scan number counts start-of-scan
  // markers seen so far.
  static void OnProgress(j_common_ptr cinfo) {
    Decompressor* self = From(cinfo);
    // With a limit of 100, the start of scan 101 stops the decoding.
    if (self->cinfo_.input_scan_number > self->max_scans_) {
      self->over_scan_limit_ = true;
      std::snprintf(self->error_, sizeof(self->error_),
                    "too many scans: more than %d", self->max_scans_);
      self->Stop();
    }
  }

  const int max_scans_;
  jpeg_decompress_struct cinfo_ = {};
  jpeg_error_mgr errors_;
  jpeg_progress_mgr progress_ = {};
  std::jmp_buf jump_;
  char error_[JMSG_LENGTH_MAX] = {};
  bool over_scan_limit_ = false;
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
                           std::string* error,
                           const JPEGDecodeLimits& limits) {
  if (!data || size == 0) {
    return Fail(error, "no data");
  }
  // On platforms with a 32-bit unsigned long, the cast in ReadHeader() would cut off a larger
  // size.
  if (size > std::numeric_limits<unsigned long>::max()) {
    return Fail(error, "too much data");
  }
  Decompressor decompressor(limits.max_scans);
  if (!decompressor.ReadHeader(data, size)) {
    return Fail(error,
                std::string("not a JPEG image: ") + decompressor.error());
  }
  const int64_t width = decompressor.width();
  const int64_t height = decompressor.height();
  if (width <= 0 || height <= 0) {
    return Fail(error, "empty image");
  }
  // Both limits count: 10000 x 8000 passes the default side limit of 16384, but its 80,000,000
  // pixels exceed the 67,108,864 allowed.
  if (width > limits.max_dimension || height > limits.max_dimension ||
      width * height > limits.max_pixels) {
    return Fail(error, "image too large: " + std::to_string(width) + "x" +
                           std::to_string(height));
  }
  SkBitmap bitmap;
  if (!bitmap.tryAllocN32Pixels(static_cast<int>(width),
                                static_cast<int>(height))) {
    return Fail(error, "out of memory");
  }
  if (!decompressor.Decode(static_cast<uint8_t*>(bitmap.getPixels()),
                           bitmap.rowBytes())) {
    // The scan limit's message stands without the prefix, as such a file need not be damaged.
    return Fail(error, decompressor.over_scan_limit()
                           ? std::string(decompressor.error())
                           : std::string("damaged JPEG image: ") +
                                 decompressor.error());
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
  // The library allocates the buffer, as `out` starts null, so it must be released with tjFree()
  // on both paths. A quality out of range is clamped: 0 becomes 1 and 150 becomes 100.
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
