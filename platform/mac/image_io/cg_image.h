// ImageIO: image sources that decode PNG and icns data, and image
// destinations that encode images as icns data (each member stored as
// PNG). Sources and destinations may be used on any sequence.
#ifndef MAC_IMAGE_IO_CG_IMAGE_H_
#define MAC_IMAGE_IO_CG_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The uniform type identifier of icns data.
inline constexpr char kUTTypeAppleICNS[] = "com.apple.icns";

// Decoded pixels, premultiplied-free RGBA rows top to bottom.
struct CGImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class CGImageSource {
 public:
  // Null when `data` is neither PNG nor icns data.
  static std::unique_ptr<CGImageSource> CreateWithData(std::string_view data);
  ~CGImageSource();

  // The images it holds: one for PNG, each member of icns.
  size_t GetCount() const { return members_.size(); }
  // The decoded image at `index`; null when out of range or undecodable.
  std::shared_ptr<const CGImage> CreateImageAtIndex(size_t index) const;

 private:
  CGImageSource();
  // Each member's PNG bytes.
  std::vector<std::string> members_;
};

class CGImageDestination {
 public:
  // Writes into `*out` on Finalize; null for a type other than icns.
  static std::unique_ptr<CGImageDestination>
  CreateWithData(std::string* out, std::string_view type, size_t count);
  ~CGImageDestination();

  void AddImage(std::shared_ptr<const CGImage> image);
  // False when no image was added, more than `count` were, or one has a
  // size icns cannot hold (square 16, 32, 64, 128, 256, 512 or 1024).
  bool Finalize();

 private:
  CGImageDestination(std::string* out, size_t count);
  std::string* const out_;
  const size_t count_;
  std::vector<std::shared_ptr<const CGImage>> images_;
};

#endif  // MAC_IMAGE_IO_CG_IMAGE_H_
