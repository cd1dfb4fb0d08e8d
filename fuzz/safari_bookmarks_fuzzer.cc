// Feeds raw bytes as Safari's "Bookmarks.plist" (binary or XML): the
// property-list read and the walk of its lists. Either the file is read, and
// its top level holds only non-empty folders whose folders nest at most as
// deep as the reader allows, with importable entries only; or the reading
// fails with a message and a detail naming the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "halvex/browser/import/shell_import_readers.h"

namespace {

void CheckNode(const halvex::ShellImportNode& node, int depth) {
  if (!node.is_folder) {
    CHECK(halvex::IsImportableUrl(node.url));
    CHECK(node.children.empty());
    return;
  }
  CHECK_LE(depth, halvex::kMaxImportFolderDepth);
  for (const halvex::ShellImportNode& child : node.children) {
    CheckNode(child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::ScopedTempDir* dir = [] {
    auto* temp = new base::ScopedTempDir();
    CHECK(temp->CreateUniqueTempDir());
    return temp;
  }();
  const base::FilePath path = dir->GetPath().Append("Bookmarks.plist");
  CHECK(base::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(data), size)));
  halvex::ShellImportData read;
  if (!halvex::ReadSafariBookmarksPlist(path, &read)) {
    CHECK(!read.message.empty());
    CHECK(read.detail.starts_with("Bookmarks.plist: "));
    return 0;
  }
  CHECK(read.message.empty());
  for (const halvex::ShellImportNode& node : read.nodes) {
    CHECK(node.is_folder);
    CHECK(!node.children.empty());
    CheckNode(node, 0);
  }
  return 0;
}
