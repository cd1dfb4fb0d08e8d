/*
 * Reads PNG and icns data into images and writes images back as icns. A source checks the
 * container's lengths once and copies the PNG bytes out of it; pixels are decoded later, when an
 * image is asked for. A destination collects images and does its encoding in Finalize. In icns
 * data a type of four characters and a big-endian length come before each body, and that length
 * counts its own 8-byte header.
 */
#include "mac/image_io/cg_image.h"

#include <limits>
#include <optional>
#include <utility>

#include "ui/gfx/codec/png_codec.h"

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The icns member type of each square size.
const char* IcnsType(int size) {
  switch (size) {
    case 16:
      return "icp4";
    case 32:
      return "icp5";
    case 64:
      return "icp6";
    case 128:
      return "ic07";
    case 256:
      return "ic08";
    case 512:
      return "ic09";
    case 1024:
      return "ic10";
  }
  return nullptr;
}

// The caller makes sure that four bytes follow `at`. Going through uint8_t keeps a signed char
// such as 0x89 from spreading its sign into the higher bytes; 00 00 01 08 reads as 264.
uint32_t ReadBe32(std::string_view data, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3]));
}

void PutBe32(std::string* out, uint32_t value) {
  out->push_back(static_cast<char>(value >> 24));
  out->push_back(static_cast<char>((value >> 16) & 0xff));
  out->push_back(static_cast<char>((value >> 8) & 0xff));
  out->push_back(static_cast<char>(value & 0xff));
}

// The length of 8 is given explicitly to leave out the literal's terminating zero.
bool IsPng(std::string_view data) {
  return data.size() >= 8 &&
         data.substr(0, 8) == std::string_view(kPngSignature, 8);
}

std::shared_ptr<const CGImage> DecodePng(std::string_view data) {
  std::optional<gfx::PNGCodec::DecodedImage> decoded =
      gfx::PNGCodec::Decode(data, std::numeric_limits<int>::max());
  if (!decoded) {
    return nullptr;
  }
  auto image = std::make_shared<CGImage>();
  image->width = decoded->width;
  image->height = decoded->height;
  image->rgba = std::move(decoded->rgba);
  return image;
}

bool EncodePng(const CGImage& image, std::string* out) {
  std::optional<std::string> bytes =
      gfx::PNGCodec::EncodeRGBA(image.width, image.height, image.rgba);
  if (!bytes) {
    return false;
  }
  *out = std::move(*bytes);
  return true;
}

}  // namespace

CGImageSource::CGImageSource() = default;
CGImageSource::~CGImageSource() = default;

// static
std::unique_ptr<CGImageSource> CGImageSource::CreateWithData(
    std::string_view data) {
  std::unique_ptr<CGImageSource> source(new CGImageSource());
  if (IsPng(data)) {
    source->members_.emplace_back(data);
    return source;
  }
  // The size test comes first because ReadBe32 needs bytes 4 to 7. The stated length must match
  // exactly, so cut-off or padded data is refused.
  if (data.size() < 8 || data.substr(0, 4) != "icns" ||
      ReadBe32(data, 4) != data.size()) {
    return nullptr;
  }
  size_t at = 8;
  while (at + 8 <= data.size()) {
    const uint32_t length = ReadBe32(data, at + 4);
    // A length under 8 would wrap the subtraction below, and 0 would keep the loop in place. The
    // loop condition keeps data.size() - at from wrapping.
    if (length < 8 || length > data.size() - at) {
      return nullptr;
    }
    const std::string_view body = data.substr(at + 8, length - 8);
    // Members in other encodings are skipped without failing, so indexes count the PNG members.
    if (IsPng(body)) {
      source->members_.emplace_back(body);
    }
    at += length;
  }
  return source;
}

std::shared_ptr<const CGImage> CGImageSource::CreateImageAtIndex(
    size_t index) const {
  // Decodes anew on each call; nothing is cached.
  return index < members_.size() ? DecodePng(members_[index]) : nullptr;
}

// `out` is kept as a plain pointer and must stay valid until Finalize has run.
CGImageDestination::CGImageDestination(std::string* out, size_t count)
    : out_(out), count_(count) {}
CGImageDestination::~CGImageDestination() = default;

// static
std::unique_ptr<CGImageDestination> CGImageDestination::CreateWithData(
    std::string* out,
    std::string_view type,
    size_t count) {
  if (!out || type != kUTTypeAppleICNS) {
    return nullptr;
  }
  return std::unique_ptr<CGImageDestination>(
      new CGImageDestination(out, count));
}

void CGImageDestination::AddImage(std::shared_ptr<const CGImage> image) {
  if (image) {
    images_.push_back(std::move(image));
  }
}

// Builds everything in local strings and assigns `*out_` last, so a failure leaves the caller's
// string as it was. `count_` is an upper limit; fewer images are accepted.
bool CGImageDestination::Finalize() {
  if (images_.empty() || images_.size() > count_) {
    return false;
  }
  std::string body;
  for (const auto& image : images_) {
    const char* type =
        image->width == image->height ? IcnsType(image->width) : nullptr;
    std::string png;
    if (!type || !EncodePng(*image, &png)) {
      return false;
    }
    body.append(type, 4);
    // The length includes the header: a PNG of 100 bytes is stored with 108.
    PutBe32(&body, static_cast<uint32_t>(png.size() + 8));
    body += png;
  }
  std::string icns = "icns";
  PutBe32(&icns, static_cast<uint32_t>(body.size() + 8));
  *out_ = icns + body;
  return true;
}
