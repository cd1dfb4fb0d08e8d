// Feeds raw bytes as an HTML bookmark file and as text with character
// references. Whatever is read keeps only importable entries, nests at most
// as deep as the reader allows, and the decoder always yields valid UTF-16.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/import/shell_html_bookmarks.h"

namespace {

void CheckNodes(const std::vector<halvex::ShellImportNode>& nodes, int depth) {
  // The root is the top list; its folders reach the depth limit.
  CHECK_LT(depth, halvex::kMaxHtmlBookmarkListDepth);
  for (const halvex::ShellImportNode& node : nodes) {
    if (node.is_folder) {
      CHECK(!node.url.is_valid());
      CheckNodes(node.children, depth + 1);
    } else {
      CHECK(halvex::IsImportableUrl(node.url));
      CHECK(node.children.empty());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  halvex::ShellImportData read;
  if (halvex::ReadHtmlBookmarkText(text, &read)) {
    CheckNodes(read.nodes, 0);
  } else {
    CHECK(read.nodes.empty());
    CHECK(read.skipped.empty());
  }
  const std::u16string decoded = halvex::DecodeHtmlText(text);
  // Decoding never grows the text, and its output converts back cleanly.
  CHECK_LE(decoded.size(), text.size());
  std::string utf8;
  CHECK(base::UTF16ToUTF8(decoded.data(), decoded.size(), &utf8));
  return 0;
}
