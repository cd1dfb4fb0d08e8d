#include "halvex/browser/window/shell_favorites_tree.h"

namespace halvex {

void CollectNodeIds(std::set<std::string>& ids, const LibraryNode& node) {
  ids.insert(node.id);
  for (const LibraryNode& child : node.children) {
    CollectNodeIds(ids, child);
  }
}

ShellNodePathIndex::ShellNodePathIndex(const std::vector<LibraryNode>& tree) {
  std::vector<std::string_view> path;
  Add(tree, path);
}

ShellNodePathIndex::~ShellNodePathIndex() = default;

const std::vector<std::string_view>* ShellNodePathIndex::FindPath(
    std::string_view node_id) const {
  auto it = paths_.find(node_id);
  return it == paths_.end() ? nullptr : &it->second;
}

void ShellNodePathIndex::Add(const std::vector<LibraryNode>& nodes,
                             std::vector<std::string_view>& path) {
  for (const LibraryNode& node : nodes) {
    // The first node met under an id wins, as in a depth-first search.
    paths_.try_emplace(node.id, path);
    if (node.is_folder()) {
      path.push_back(node.id);
      Add(node.children, path);
      path.pop_back();
    }
  }
}

}  // namespace halvex
