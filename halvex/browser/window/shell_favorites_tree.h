// Walks over a space's favorites tree: where a node lives, the folders
// above it, and the ids of a node and everything below it.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_FAVORITES_TREE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_FAVORITES_TREE_H_

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "halvex/browser/library/library_records.h"

namespace halvex {

class LibraryModel;

// The id of the first space, in library order, whose tree holds the node;
// empty when none does.
std::string FindSpaceOfNode(const LibraryModel& library,
                            std::string_view node_id);

// A depth-first search of `tree` for the node: true when found, `path`
// then holding the folders from the top level down to the node's parent
// (empty for a top-level node).
bool FindNodePath(const std::vector<LibraryNode>& tree,
                  std::string_view node_id,
                  std::vector<const LibraryNode*>& path);

// Adds the node's id and the ids of all nodes below it, folders included.
void CollectNodeIds(std::set<std::string>& ids, const LibraryNode& node);

// Every node of a tree by id, with the ids of the folders above it (top
// level first); built once for answering many path questions.
class ShellNodePathIndex {
 public:
  explicit ShellNodePathIndex(const std::vector<LibraryNode>& tree);
  ShellNodePathIndex(const ShellNodePathIndex&) = delete;
  ShellNodePathIndex& operator=(const ShellNodePathIndex&) = delete;
  ~ShellNodePathIndex();

  // The folders above the node, or null when the tree does not hold it.
  const std::vector<std::string_view>* FindPath(std::string_view node_id) const;

 private:
  void Add(const std::vector<LibraryNode>& nodes,
           std::vector<std::string_view>& path);

  std::unordered_map<std::string_view, std::vector<std::string_view>> paths_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_FAVORITES_TREE_H_
