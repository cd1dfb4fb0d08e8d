/*
 * Loads one icon file off the calling sequence and swaps it in for the default picture. The
 * IconImage constructor picks the file and posts LoadIconFile to the thread pool; that reads and
 * decodes the bytes, and the result comes back to OnLoaded on the sequence that built the
 * IconImage. An empty gfx::Image stands for failure at each step, so OnLoaded has one check to
 * make before it changes anything.
 */
#include "extensions/browser/extension_icon_image.h"

#include <png.h>

#include <cstring>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "extensions/common/file_util.h"

namespace extensions {

namespace {

// Icon files larger than this are not read.
constexpr size_t kMaxIconFileSize = 4 << 20;
constexpr unsigned kMaxIconSide = 1024;

// Runs on a pool thread, so it works from its two paths alone and touches no IconImage.
gfx::Image LoadIconFile(const base::FilePath& root,
                        const base::FilePath& path) {
  base::File file = file_util::OpenExtensionFile(root, path);
  std::string bytes;
  if (base::ReadRegularFileToString(file, &bytes, kMaxIconFileSize) !=
      base::RegularFileRead::kRead) {
    return gfx::Image();
  }
  return DecodePngImage(bytes);
}

}  // namespace

gfx::Image GetDefaultExtensionIcon(int size) {
  if (size <= 0) {
    return gfx::Image();
  }
  // Widening to size_t before multiplying keeps the product out of int range; size 32 needs 32 *
  // 32 * 4 = 4096 bytes.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgba[i + 1] = rgba[i + 2] = 0x9E;
    rgba[i + 3] = 0xFF;
  }
  return gfx::Image::CreateFromRGBA(size, size, std::move(rgba));
}

gfx::Image DecodePngImage(const std::string& bytes) {
  // libpng's simplified API needs a zeroed struct with the version set before the first call.
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return gfx::Image();
  }
  // Only the header has been read here, so an oversized picture is refused before its pixels are
  // allocated; at most 1024 * 1024 * 4 bytes, 4 MiB, are.
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide ||
      image.height > kMaxIconSide) {
    png_image_free(&image);
    return gfx::Image();
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return gfx::Image();
  }
  return gfx::Image::CreateFromRGBA(static_cast<int>(image.width),
                                    static_cast<int>(image.height),
                                    std::move(rgba));
}

IconImage::IconImage(content::BrowserContext* context,
                     const Extension* extension,
                     const ExtensionIconSet& icon_set,
                     int resource_size_in_dip,
                     const gfx::Image& default_icon,
                     Observer* observer)
    : image_(default_icon) {
  if (observer) {
    observers_.AddObserver(observer);
  }
  const std::string& relative = icon_set.GetBestFor(resource_size_in_dip);
  if (!extension || relative.empty()) {
    return;
  }
  // The reply is bound to a weak pointer, so it is dropped if the IconImage is destroyed before
  // the file is read.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&LoadIconFile, extension->path(),
                     extension->GetResourcePath(relative)),
      base::BindOnce(&IconImage::OnLoaded, weak_factory_.GetWeakPtr()));
}

IconImage::~IconImage() {
  for (Observer& observer : observers_) {
    observer.OnExtensionIconImageDestroyed(this);
  }
}

void IconImage::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void IconImage::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void IconImage::OnLoaded(gfx::Image image) {
  if (image.IsEmpty()) {
    return;
  }
  // Both members are set before the loop, so an observer that calls image() or did_load() sees the
  // new state.
  image_ = std::move(image);
  did_load_ = true;
  for (Observer& observer : observers_) {
    observer.OnExtensionIconImageChanged(this);
  }
}

}  // namespace extensions
