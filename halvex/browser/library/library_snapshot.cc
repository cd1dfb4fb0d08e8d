/*
 * Flattens a library's tree of nodes into shared buffers and builds the tree again from them. The
 * constructor walks the tree twice, first adding up sizes and then copying, where Add writes
 * records in pre-order and Keep appends their texts. TakeSpaces reads the records back through
 * Make with one running index, so both walks must visit the nodes in the same order.
 */
#include "halvex/browser/library/library_snapshot.h"

#include <utility>

#include "url/gurl.h"

namespace halvex {

namespace {

// What the nodes at every depth hold: nodes, bytes of their texts and code
// units of their titles.
struct Sizes {
  size_t nodes = 0;
  size_t bytes = 0;
  size_t title_units = 0;
};

void AddSizes(const std::vector<LibraryNode>& nodes, Sizes& sizes) {
  for (const LibraryNode& node : nodes) {
    ++sizes.nodes;
    sizes.bytes += node.id.size() + node.created_at.size() +
                   node.url.possibly_invalid_spec().size();
    sizes.title_units += node.title.size();
    AddSizes(node.children, sizes);
  }
}

}  // namespace

LibrarySnapshot::LibrarySnapshot() = default;
LibrarySnapshot::LibrarySnapshot(LibrarySnapshot&&) noexcept = default;
LibrarySnapshot& LibrarySnapshot::operator=(LibrarySnapshot&&) noexcept =
    default;
LibrarySnapshot::~LibrarySnapshot() = default;

LibrarySnapshot::LibrarySnapshot(const std::vector<LibrarySpace>& spaces) {
  // Sized once, from a first pass.
  Sizes sizes;
  for (const LibrarySpace& space : spaces) {
    AddSizes(space.nodes, sizes);
  }
  nodes_.reserve(sizes.nodes);
  bytes_.reserve(sizes.bytes);
  titles_.reserve(sizes.title_units);
  spaces_.reserve(spaces.size());
  top_level_counts_.reserve(spaces.size());
  for (const LibrarySpace& space : spaces) {
    LibrarySpace& kept = spaces_.emplace_back();
    kept.id = space.id;
    kept.name = space.name;
    kept.profile = space.profile;
    kept.profile_ref = space.profile_ref;
    kept.icon = space.icon;
    kept.color = space.color;
    top_level_counts_.push_back(space.nodes.size());
    Add(space.nodes);
  }
}

void LibrarySnapshot::Add(const std::vector<LibraryNode>& nodes) {
  for (const LibraryNode& node : nodes) {
    nodes_.push_back(
        {node.kind, Keep(node.id), Keep(node.title), Keep(node.created_at),
         node.children.size(), Keep(node.url.possibly_invalid_spec()),
         node.url.parsed_for_possibly_invalid_spec(), node.url.is_valid()});
    Add(node.children);
  }
}

// Spans hold offsets, not pointers, so they stay right when the buffer grows. Keeping "ab" and
// then "cde" in an empty buffer gives {0, 2} and {2, 3}.
LibrarySnapshot::Span LibrarySnapshot::Keep(const std::string& text) {
  const Span span{bytes_.size(), text.size()};
  bytes_.append(text);
  return span;
}

LibrarySnapshot::Span LibrarySnapshot::Keep(const std::u16string& text) {
  const Span span{titles_.size(), text.size()};
  titles_.append(text);
  return span;
}

std::vector<LibrarySpace> LibrarySnapshot::TakeSpaces() {
  std::vector<LibrarySpace> spaces = std::move(spaces_);
  size_t next = 0;
  for (size_t i = 0; i < spaces.size(); ++i) {
    // `next` runs on across the spaces: with top-level counts 2 and 1 and no children, the second
    // space starts at record 2.
    spaces[i].nodes = Make(top_level_counts_[i], next);
  }
  *this = LibrarySnapshot();
  return spaces;
}

std::vector<LibraryNode> LibrarySnapshot::Make(size_t count,
                                               size_t& next) const {
  std::vector<LibraryNode> nodes(count);
  for (LibraryNode& node : nodes) {
    // The index moves on before the children are made, so they start at the record after their
    // parent. For a folder with two entries, the folder reads record 0 and the nested call reads 1
    // and 2.
    const Node& kept = nodes_[next++];
    node.kind = kept.kind;
    node.id.assign(bytes_, kept.id.at, kept.id.size);
    node.title.assign(titles_, kept.title.at, kept.title.size);
    node.created_at.assign(bytes_, kept.created_at.at, kept.created_at.size);
    // The parsed components are offsets from the start of the spec, so the spec is cut out as a
    // string of its own. Passing them with the validity spares parsing the address again.
    node.url = GURL(bytes_.substr(kept.url.at, kept.url.size), kept.parsed,
                    kept.url_valid);
    node.children = Make(kept.children, next);
  }
  return nodes;
}

}  // namespace halvex
