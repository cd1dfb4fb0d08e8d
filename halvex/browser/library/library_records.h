// The library's records: spaces, their favorites trees and the library
// profiles, with the small helpers over them that the model and the sync
// engine share.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_RECORDS_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

namespace halvex {

// Id prefixes. An id is a prefix followed by a lower-case version-4 UUID
// text (36 characters), 39 characters in all.
inline constexpr char kSpaceIdPrefix[] = "sp_";
inline constexpr char kEntryIdPrefix[] = "en_";
inline constexpr char kFolderIdPrefix[] = "fd_";
inline constexpr char kProfileIdPrefix[] = "pf_";
// A device id is "dv_" followed by the first 12 characters of a UUID text.
inline constexpr char kDeviceIdPrefix[] = "dv_";

enum class LibraryNodeKind : int32_t {
  kEntry = 0,
  kFolder = 1,
};

// One favorite (entry) or folder.
struct LibraryNode {
  LibraryNode();
  LibraryNode(const LibraryNode&);
  LibraryNode(LibraryNode&&) noexcept;
  LibraryNode& operator=(const LibraryNode&);
  LibraryNode& operator=(LibraryNode&&) noexcept;
  ~LibraryNode();

  bool is_folder() const { return kind == LibraryNodeKind::kFolder; }
  bool is_entry() const { return kind == LibraryNodeKind::kEntry; }

  // Field-by-field equality, the whole subtree included.
  bool operator==(const LibraryNode& other) const;

  LibraryNodeKind kind = LibraryNodeKind::kEntry;
  // "en_" + UUID text for an entry, "fd_" + UUID text for a folder.
  std::string id;
  std::u16string title;
  // Entries only, in display form (internal pages as halvex://<host>).
  GURL url;
  // ISO 8601 UTC text with milliseconds and "Z"; stored, never parsed.
  std::string created_at;
  // Folders only, in display order.
  std::vector<LibraryNode> children;
};

// One space.
struct LibrarySpace {
  LibrarySpace();
  LibrarySpace(const LibrarySpace&);
  LibrarySpace(LibrarySpace&&) noexcept;
  LibrarySpace& operator=(const LibrarySpace&);
  LibrarySpace& operator=(LibrarySpace&&) noexcept;
  ~LibrarySpace();

  bool operator==(const LibrarySpace& other) const;

  // "sp_" + UUID text.
  std::string id;
  std::u16string name;
  // The local browser profile's directory name (device-local, never synced).
  std::string profile;
  // The library profile's id ("pf_" + UUID text), or empty.
  std::string profile_ref;
  // Symbol name, or empty.
  std::string icon;
  // One of the eight space colour keys, or empty.
  std::string color;
  // Top level of the favorites tree, in display order.
  std::vector<LibraryNode> nodes;
};

// The synced identity of a local browser profile.
struct LibraryProfile {
  bool operator==(const LibraryProfile& other) const = default;

  // "pf_" + UUID text.
  std::string id;
  std::u16string name;
};

// Where FindNodeInList found a node: the list that holds it and its index
// there. `list` is null and `found` false when the id names nothing.
template <typename NodeList>
struct NodeListLocation {
  NodeList* list = nullptr;
  size_t index = 0;
  bool found = false;

  auto& node() const { return (*list)[index]; }
};
using LibraryNodeLocation = NodeListLocation<std::vector<LibraryNode>>;
using ConstLibraryNodeLocation =
    NodeListLocation<const std::vector<LibraryNode>>;

// `prefix` followed by a new random lower-case UUID text.
std::string MakeLibraryId(std::string_view prefix);

// Depth-first, pre-order search of `nodes` for `id`; the first match wins.
LibraryNodeLocation FindNodeInList(std::vector<LibraryNode>& nodes,
                                   std::string_view id);
ConstLibraryNodeLocation FindNodeInList(const std::vector<LibraryNode>& nodes,
                                        std::string_view id);

// True exactly for the eight space colour keys ("red", "amber", "green",
// "teal", "cyan", "blue", "violet", "pink"), compared whole and in lower case.
bool IsValidSpaceColor(std::string_view color);

// Entries in `nodes` at every depth; folders are not counted.
size_t CountEntries(const std::vector<LibraryNode>& nodes);

// The name a space or library profile gets when none is given: "Personal"
// ("个人" under a Simplified Chinese UI) for the profile "Default", else the
// profile name itself.
std::u16string DefaultSpaceName(std::string_view local_profile);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_RECORDS_H_
