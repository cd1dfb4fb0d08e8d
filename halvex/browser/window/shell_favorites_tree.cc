/*
 * Finds where a favorites node sits by depth-first recursion, either with a fresh search per
 * question or from an index built once, both giving the folders above the node from the top level
 * down, without the node itself.
 */
#include "halvex/browser/window/shell_favorites_tree.h"

#include "halvex/browser/library/library_model.h"

namespace halvex {

std::string FindSpaceOfNode(const LibraryModel& library,
                            std::string_view node_id) {
  if (node_id.empty()) {
    return std::string();
  }
  std::vector<const LibraryNode*> path;
  for (const LibrarySpace& space : library.spaces()) {
    path.clear();
    if (FindNodePath(library.GetSpaceNodes(space.id), node_id, path)) {
      return space.id;
    }
  }
  return std::string();
}

bool FindNodePath(const std::vector<LibraryNode>& tree,
                  std::string_view node_id,
                  std::vector<const LibraryNode*>& path) {
  for (const LibraryNode& node : tree) {
    if (node.id == node_id) {
      return true;
    }
    if (node.is_folder()) {
      // The folder stays on the path only when the node is found below it: success returns before
      // the pop. The path is not cleared first, so callers pass it in empty.
      path.push_back(&node);
      if (FindNodePath(node.children, node_id, path)) {
        return true;
      }
      path.pop_back();
    }
  }
  return false;
}

void CollectNodeIds(std::set<std::string>& ids, const LibraryNode& node) {
  ids.insert(node.id);
  for (const LibraryNode& child : node.children) {
    CollectNodeIds(ids, child);
  }
}

// Keys and path entries are views into the ids in `tree`, which must outlive the index unchanged.
// If folder A holds B and B holds p, p maps to {A, B} and A to an empty path.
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
