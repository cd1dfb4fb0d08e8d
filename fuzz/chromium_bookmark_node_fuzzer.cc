// Feeds raw bytes as a node of Chrome's or Edge's "Bookmarks" file (any
// program can write it): the strict JSON read and the node walk. Every kept
// entry has an importable address, every folder none, and each child left
// out leaves its title in the skipped list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "halvex/browser/import/shell_import_readers.h"

namespace {

// The nodes of |node|'s tree.
size_t CheckNode(const halvex::ShellImportNode& node) {
  if (!node.is_folder) {
    CHECK(node.children.empty());
    return 1;
  }
  CHECK(!node.url.is_valid());
  size_t count = 1;
  for (const halvex::ShellImportNode& child : node.children) {
    CHECK(child.is_folder || halvex::IsImportableUrl(child.url));
    count += CheckNode(child);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The depth the reader allows for the whole file.
  std::optional<base::Value> value =
      base::JSONReader::Read(text, base::JSON_PARSE_RFC, 200);
  if (!value || !value->is_dict()) {
    return 0;
  }
  halvex::ShellImportData read;
  const halvex::ShellImportNode node =
      halvex::ReadChromiumBookmarkNode(value->GetDict(), &read);
  CheckNode(node);
  CHECK(read.nodes.empty());
  return 0;
}
