// An unpacked extension's folder for tests: a temporary folder with a
// manifest.json and whatever files the test writes, and the extension
// loaded from it.
#ifndef EXTENSIONS_TEST_TEST_EXTENSION_DIR_H_
#define EXTENSIONS_TEST_TEST_EXTENSION_DIR_H_

#include <cstdint>
#include <string>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"

namespace extensions {

// PNG bytes of a `width` by `height` picture of one ARGB colour.
std::string EncodeTestPng(int width, int height, uint32_t argb);

// A manifest of version 3 with `name`, version "1.0" and an empty action.
std::string MinimalManifest(const std::string& name);

class TestExtensionDir {
 public:
  TestExtensionDir();
  TestExtensionDir(const TestExtensionDir&) = delete;
  TestExtensionDir& operator=(const TestExtensionDir&) = delete;
  ~TestExtensionDir();

  const base::FilePath& path() const { return dir_.GetPath(); }
  void WriteManifest(const std::string& json);
  void WriteFile(const std::string& relative, const std::string& contents);
  // The extension loaded from the folder (location unpacked unless given),
  // or null with `error` set.
  scoped_refptr<const Extension> Load(
      std::string* error = nullptr,
      mojom::ManifestLocation location = mojom::ManifestLocation::kUnpacked,
      int flags = Extension::NO_FLAGS);

 private:
  base::ScopedTempDir dir_;
};

}  // namespace extensions

#endif  // EXTENSIONS_TEST_TEST_EXTENSION_DIR_H_
