// One row of the sidebar: a tab, a split cell of two tabs, or a folder with
// rows nested under it.
#ifndef HALVEX_BROWSER_CORE_SHELL_ROW_H_
#define HALVEX_BROWSER_CORE_SHELL_ROW_H_

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

struct ShellRow {
  ShellRow();
  ShellRow(const ShellRow&);
  ShellRow(ShellRow&&) noexcept;
  ShellRow& operator=(const ShellRow&);
  ShellRow& operator=(ShellRow&&) noexcept;
  ~ShellRow();

  // 0 a favorite entry, 1 a tab, 2 a favorites folder.
  int32_t kind = 0;
  std::u16string title;
  // The library entry or folder id; empty for a tab without one.
  std::string entry_id;
  // The tab's id; 0 for a row without a tab.
  int32_t tab_id = 0;
  // The row's tab is the active tab.
  bool active = false;
  // The tab id of the second half of a split cell; 0 for any other row.
  int32_t split_tab_id = 0;
  // Rows nested under a folder or a split.
  std::vector<ShellRow> children;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_SHELL_ROW_H_
