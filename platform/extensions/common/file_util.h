// Loading an unpacked extension from its folder.
#ifndef EXTENSIONS_COMMON_FILE_UTIL_H_
#define EXTENSIONS_COMMON_FILE_UTIL_H_

#include <string>

#include "base/files/file.h"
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
// wrong. Every file is opened as OpenExtensionFile does. Blocks on file
// work.
scoped_refptr<Extension> LoadExtension(const base::FilePath& folder,
                                       mojom::ManifestLocation location,
                                       int flags,
                                       std::string* error);

// Opens `path`, a file inside the extension folder `root` (as
// Extension::GetResourcePath makes it), for reading. Only a regular file
// reached through no symbolic link opens: a link anywhere below `root`,
// even one to another file of the folder, is refused, so that no path in a
// manifest leads outside the folder; and a FIFO, socket or device is refused
// at once rather than blocking the read. Those fail with
// FILE_ERROR_NOT_A_FILE, as a path outside `root` does. Blocks.
base::File OpenExtensionFile(const base::FilePath& root,
                             const base::FilePath& path);

}  // namespace file_util
}  // namespace extensions

#endif  // EXTENSIONS_COMMON_FILE_UTIL_H_
