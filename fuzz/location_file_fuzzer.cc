// Feeds raw bytes as location.json, which names the sync folder: the strict
// reader with the library files' nesting limit and the layout conversion.
// What is read must be written back to a file that reads the same, in the
// current layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "halvex/browser/library/library_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool converted = false;
  const halvex::LibraryLocation location =
      halvex::ParseLocationFile(text, &converted);
  CHECK(!converted || !location.folder.empty());
  if (location.folder.empty()) {
    return 0;
  }

  static base::ScopedTempDir* dir = [] {
    auto* temp = new base::ScopedTempDir();
    CHECK(temp->CreateUniqueTempDir());
    return temp;
  }();
  CHECK(halvex::WriteLocationFile(dir->GetPath(), location));
  std::string written;
  CHECK(base::ReadFileToString(dir->GetPath().Append(halvex::kLocationFileName),
                               &written));
  bool again_converted = true;
  const halvex::LibraryLocation again =
      halvex::ParseLocationFile(written, &again_converted);
  CHECK(!again_converted);
  CHECK(again.folder == location.folder);
  CHECK(again.pending_upload == location.pending_upload);
  return 0;
}
