/*
 * Compares, searches and counts trees of favorites, and makes ids and default names for them. A
 * folder owns its children by value, so copying or comparing a space walks its whole tree. Both
 * FindNodeInList overloads go through one recursive template, and searching and counting recurse
 * as deep as the folders nest. No state is kept between calls.
 */
#include "halvex/browser/library/library_records.h"

#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "base/uuid.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

// NodeList is deduced as a const or non-const vector, and that constness carries through
// node.children into the returned pointer. The result points into the caller's tree, so inserting
// or erasing there can leave it stale.
template <typename NodeList>
NodeListLocation<NodeList> FindIn(NodeList& nodes, std::string_view id) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    auto& node = nodes[i];
    if (node.id == id) {
      return {&nodes, i, true};
    }
    if (node.is_folder()) {
      NodeListLocation<NodeList> inner = FindIn(node.children, id);
      if (inner.found) {
        return inner;
      }
    }
  }
  return {};
}

}  // namespace

LibraryNode::LibraryNode() = default;
LibraryNode::LibraryNode(const LibraryNode&) = default;
LibraryNode::LibraryNode(LibraryNode&&) noexcept = default;
LibraryNode& LibraryNode::operator=(const LibraryNode&) = default;
LibraryNode& LibraryNode::operator=(LibraryNode&&) noexcept = default;
LibraryNode::~LibraryNode() = default;

bool LibraryNode::operator==(const LibraryNode& other) const {
  // possibly_invalid_spec() can be read from an empty or invalid GURL, so entries with a broken
  // address still compare by text. Children compare in order: the same favorites rearranged are
  // unequal.
  return kind == other.kind && id == other.id && title == other.title &&
         url.possibly_invalid_spec() == other.url.possibly_invalid_spec() &&
         url.is_valid() == other.url.is_valid() &&
         created_at == other.created_at && children == other.children;
}

LibrarySpace::LibrarySpace() = default;
LibrarySpace::LibrarySpace(const LibrarySpace&) = default;
LibrarySpace::LibrarySpace(LibrarySpace&&) noexcept = default;
LibrarySpace& LibrarySpace::operator=(const LibrarySpace&) = default;
LibrarySpace& LibrarySpace::operator=(LibrarySpace&&) noexcept = default;
LibrarySpace::~LibrarySpace() = default;

bool LibrarySpace::operator==(const LibrarySpace& other) const {
  return id == other.id && name == other.name && profile == other.profile &&
         profile_ref == other.profile_ref && icon == other.icon &&
         color == other.color && nodes == other.nodes;
}

std::string MakeLibraryId(std::string_view prefix) {
  std::string id(prefix);
  id += base::Uuid::GenerateRandomV4().AsLowercaseString();
  return id;
}

LibraryNodeLocation FindNodeInList(std::vector<LibraryNode>& nodes,
                                   std::string_view id) {
  return FindIn(nodes, id);
}

ConstLibraryNodeLocation FindNodeInList(const std::vector<LibraryNode>& nodes,
                                        std::string_view id) {
  return FindIn(nodes, id);
}

bool IsValidSpaceColor(std::string_view color) {
  for (const SpaceColorEntry& entry : kSpaceColors) {
    if (color == entry.key) {
      return true;
    }
  }
  return false;
}

size_t CountEntries(const std::vector<LibraryNode>& nodes) {
  size_t count = 0;
  for (const LibraryNode& node : nodes) {
    if (node.is_folder()) {
      count += CountEntries(node.children);
    } else {
      ++count;
    }
  }
  return count;
}

std::u16string DefaultSpaceName(std::string_view local_profile) {
  // The match is exact, so "default" falls through and is returned unchanged, as is an empty name.
  if (local_profile == "Default") {
    return IsUiLanguageChinese() ? u"个人" : u"Personal";
  }
  return base::UTF8ToUTF16(local_profile);
}

}  // namespace halvex
