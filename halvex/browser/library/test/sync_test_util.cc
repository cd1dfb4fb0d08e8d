/*
 * Builds library records from UTF-8 text, and prints libraries and operation lists as text that
 * tests can compare whole. Nothing is sorted while printing, so two libraries with the same spaces
 * or nodes in a different order give different texts. Nesting shows only as indentation, which
 * DescribeNodes adds as it walks down the tree.
 */
#include "halvex/browser/library/test/sync_test_util.h"

#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "url/gurl.h"

namespace halvex::test {

namespace {

// Appends each node before its children, with two spaces per level. DescribeLibrary starts at
// depth 1, so a top-level node is indented by two spaces and its child by four.
void DescribeNodes(const std::vector<LibraryNode>& nodes,
                   int depth,
                   std::string& out) {
  for (const LibraryNode& node : nodes) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.id;
    out += " '" + base::UTF16ToUTF8(node.title) + "'";
    if (node.is_folder()) {
      out += " folder";
    } else {
      out += " " + node.url.spec();
    }
    out += " " + node.created_at + "\n";
    DescribeNodes(node.children, depth + 1, out);
  }
}

}  // namespace

LibraryNode Entry(std::string id,
                  std::string_view title,
                  std::string_view url,
                  std::string created_at) {
  LibraryNode node;
  node.kind = LibraryNodeKind::kEntry;
  node.id = std::move(id);
  node.title = base::UTF8ToUTF16(title);
  // GURL normalises the text, so a bare host is printed with a trailing slash.
  node.url = GURL(std::string(url));
  node.created_at = std::move(created_at);
  return node;
}

LibraryNode Folder(std::string id,
                   std::string_view title,
                   std::vector<LibraryNode> children) {
  LibraryNode node;
  node.kind = LibraryNodeKind::kFolder;
  node.id = std::move(id);
  node.title = base::UTF8ToUTF16(title);
  // Folders take no creation time from the caller; this constant equals Entry's default, which
  // keeps printed libraries the same from run to run.
  node.created_at = "2026-01-02T03:04:05.006Z";
  node.children = std::move(children);
  return node;
}

LibrarySpace Space(std::string id,
                   std::string_view name,
                   std::vector<LibraryNode> nodes,
                   std::string color,
                   std::string icon,
                   std::string profile_ref) {
  LibrarySpace space;
  space.id = std::move(id);
  space.name = base::UTF8ToUTF16(name);
  space.nodes = std::move(nodes);
  space.color = std::move(color);
  space.icon = std::move(icon);
  // Fills profile_ref and leaves the space's profile at its default; DescribeLibrary likewise
  // prints profile_ref alone.
  space.profile_ref = std::move(profile_ref);
  return space;
}

LibraryProfile Profile(std::string id, std::string_view name) {
  return LibraryProfile{std::move(id), base::UTF8ToUTF16(name)};
}

std::string DescribeLibrary(const std::vector<LibrarySpace>& spaces,
                            const std::vector<LibraryProfile>& profiles) {
  std::string out;
  for (const LibraryProfile& profile : profiles) {
    out += "profile " + profile.id + " '" + base::UTF16ToUTF8(profile.name) +
           "'\n";
  }
  for (const LibrarySpace& space : spaces) {
    out += "space " + space.id + " '" + base::UTF16ToUTF8(space.name) +
           "' icon=" + space.icon + " color=" + space.color +
           " profile=" + space.profile_ref + "\n";
    DescribeNodes(space.nodes, 1, out);
  }
  return out;
}

std::string DescribeOps(const SyncOpList& ops) {
  std::string out;
  for (const SyncOp& op : ops) {
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    // A missing name or id becomes "?", so a malformed operation still takes up its line.
    out += name ? *name : "?";
    out += " ";
    out += id ? *id : "?";
    if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
      out += " set";
      // Prints the keys without their values, so two operations that set the same keys to
      // different values look alike here.
      for (const auto [key, value] : *set) {
        out += " " + key;
      }
    }
    // Each of these fields is printed only when present, so an absent position differs from an
    // empty one, which prints "pos=". A space_pos operation on sp_remote with position z reads
    // "space_pos sp_remote pos=z".
    if (const std::string* space = op.FindString(kOpSpaceKey)) {
      out += " space=" + *space;
    }
    if (const std::string* parent = op.FindString(kOpParentKey)) {
      out += " parent=" + *parent;
    }
    if (const std::string* pos = op.FindString(kOpPosKey)) {
      out += " pos=" + *pos;
    }
    out += "\n";
  }
  return out;
}

}  // namespace halvex::test
