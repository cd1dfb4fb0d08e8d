// One row of the sidebar: a favorite (with or without its open tab), an
// open tab that no favorite claims, or a folder with its rows nested under
// it. A plain value: nothing in it points into the library or the tabs.
#ifndef HALVEX_BROWSER_CORE_SHELL_ROW_H_
#define HALVEX_BROWSER_CORE_SHELL_ROW_H_

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

// ShellRow kinds.
inline constexpr int32_t kShellRowEntry = 0;
inline constexpr int32_t kShellRowTab = 1;
inline constexpr int32_t kShellRowFolder = 2;

struct ShellRow {
  ShellRow();
  ShellRow(const ShellRow&);
  ShellRow(ShellRow&&) noexcept;
  ShellRow& operator=(const ShellRow&);
  ShellRow& operator=(ShellRow&&) noexcept;
  ~ShellRow();

  // Every field equal, the children's too.
  bool operator==(const ShellRow& other) const;

  // 0 a favorite entry, 1 a tab, 2 a favorites folder.
  int32_t kind = 0;
  // The library title of an entry or folder; the page title of a tab.
  std::u16string title;
  // The library entry or folder id; empty for a tab row.
  std::string entry_id;
  // The tab's id, also of a favorite whose page is open; 0 without a tab.
  int32_t tab_id = 0;
  // An entry's library URL, or a tab's visible URL, in display form.
  std::u16string url;
  // The row's tab is the one in front, or shares a split with it.
  bool active = false;
  // A favorite's tab has navigated away from the favorite's URL.
  bool diverged = false;
  // The row's tab plays sound now / is muted / has played sound since its
  // last navigation / shows picture-in-picture.
  bool audible = false;
  bool muted = false;
  bool media = false;
  bool picture_in_picture = false;
  // Camera and microphone capture; nothing sets them yet.
  bool capturing_video = false;
  bool capturing_audio = false;
  // The row's tab is mirrored to another surface.
  bool shared = false;
  // The split partner folded into this row: its tab id (0 for none), page
  // title and visible URL in display form.
  int32_t split_tab_id = 0;
  std::u16string split_title;
  std::u16string split_url;
  // A folder's rows, in library order.
  std::vector<ShellRow> children;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_SHELL_ROW_H_
