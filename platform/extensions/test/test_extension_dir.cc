/*
 * Writes an extension's files into a temporary folder and loads the extension through
 * file_util::LoadExtension. The manifest and the files it names have to be written before Load,
 * which works on the folder as it stands at that call.
 */
#include "extensions/test/test_extension_dir.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/files/file_util.h"
#include "extensions/common/file_util.h"

namespace extensions {

std::string EncodeTestPng(int width, int height, uint32_t argb) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  // Reorders ARGB into RGBA bytes: 0x80FF0000 becomes FF 00 00 80.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = (argb >> 16) & 0xFF;
    rgba[i + 1] = (argb >> 8) & 0xFF;
    rgba[i + 2] = argb & 0xFF;
    rgba[i + 3] = argb >> 24;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer libpng only reports the size needed; the second call writes into a string of
  // that size. A row stride of 0 means rows packed without gaps.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0,
                            nullptr);
  bytes.resize(size);
  return bytes;
}

std::string MinimalManifest(const std::string& name) {
  // `name` goes into the JSON as it stands, so it must not need escaping.
  return R"({"manifest_version": 3, "name": ")" + name +
         R"(", "version": "1.0", "action": {}})";
}

TestExtensionDir::TestExtensionDir() {
  (void)dir_.CreateUniqueTempDir();
}

TestExtensionDir::~TestExtensionDir() = default;

void TestExtensionDir::WriteManifest(const std::string& json) {
  WriteFile("manifest.json", json);
}

void TestExtensionDir::WriteFile(const std::string& relative,
                                 const std::string& contents) {
  base::FilePath file = dir_.GetPath().Append(relative);
  // Makes the parent folders first, so `relative` may name a file in a subfolder.
  base::CreateDirectory(file.DirName());
  base::WriteFile(file, contents);
}

scoped_refptr<const Extension> TestExtensionDir::Load(
    std::string* error,
    mojom::ManifestLocation location,
    int flags) {
  // Gives LoadExtension somewhere to write when the caller passes no `error`.
  std::string ignored;
  return file_util::LoadExtension(dir_.GetPath(), location, flags,
                                  error ? error : &ignored);
}

}  // namespace extensions
