// A copy of a library's spaces taken in few allocations: the texts of all
// nodes lie in two buffers and the nodes in one list, in pre-order, so that
// taking it costs little more than reading the library. The node records
// are made again from it where that costs nobody a frame, such as on a
// background runner.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_SNAPSHOT_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_SNAPSHOT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "halvex/browser/library/library_records.h"
#include "url/url_canon.h"

namespace halvex {

class LibrarySnapshot {
 public:
  LibrarySnapshot();
  explicit LibrarySnapshot(const std::vector<LibrarySpace>& spaces);
  LibrarySnapshot(LibrarySnapshot&&) noexcept;
  LibrarySnapshot& operator=(LibrarySnapshot&&) noexcept;
  ~LibrarySnapshot();

  // The spaces as they were taken; the snapshot is left empty.
  std::vector<LibrarySpace> TakeSpaces();

 private:
  // Where a text lies in its buffer.
  struct Span {
    size_t at = 0;
    size_t size = 0;
  };
  struct Node {
    LibraryNodeKind kind;
    Span id;
    Span title;
    Span created_at;
    // The number of children, whose nodes follow in pre-order.
    size_t children;
    // The address: its spec, components and validity.
    Span url;
    url::Parsed parsed;
    bool url_valid;
  };

  void Add(const std::vector<LibraryNode>& nodes);
  Span Keep(const std::string& text);
  Span Keep(const std::u16string& text);
  std::vector<LibraryNode> Make(size_t count, size_t& next) const;

  // The spaces without their nodes, and each one's number of top-level
  // nodes.
  std::vector<LibrarySpace> spaces_;
  std::vector<size_t> top_level_counts_;
  std::vector<Node> nodes_;
  std::string bytes_;
  std::u16string titles_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_SNAPSHOT_H_
