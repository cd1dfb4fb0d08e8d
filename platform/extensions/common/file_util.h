// Loading an unpacked extension from its folder.
#ifndef EXTENSIONS_COMMON_FILE_UTIL_H_
#define EXTENSIONS_COMMON_FILE_UTIL_H_

#include <string>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "extensions/common/mojom/manifest.mojom.h"

namespace extensions {

class Extension;

namespace file_util {

// The largest manifest read.
inline constexpr size_t kMaxManifestSize = 1 << 20;

// The extension in `folder` (its manifest.json read with the JSON reader,
// the icon files it names present), or null with `error` saying what is
// wrong. Blocks on file work.
scoped_refptr<Extension> LoadExtension(const base::FilePath& folder,
                                       mojom::ManifestLocation location,
                                       int flags,
                                       std::string* error);

}  // namespace file_util
}  // namespace extensions

#endif  // EXTENSIONS_COMMON_FILE_UTIL_H_
