// Plain records that the shell window hands to its native views and gets
// back from them. They hold values only, never pointers into a model.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "halvex/browser/core/shell_row.h"

namespace halvex {

// What a context menu was opened on.
struct ShellMenuTarget {
  ShellMenuTarget();
  ShellMenuTarget(const ShellMenuTarget&);
  ShellMenuTarget& operator=(const ShellMenuTarget&);
  ~ShellMenuTarget();

  // 0 one row, 1 a row of a selection, 2 favorites header, 3 open-tabs
  // header, 4 below the rows, 5 a space, 6 a pane bar's menu button, 7 the
  // Temporary Box pages, 8 a download row.
  int32_t kind = 0;
  ShellRow row;
  std::vector<ShellRow> rows;
  std::string id;
  int32_t pane_tab_id = 0;
  bool pane_empty = false;
  bool pane_split = false;
  uint64_t download_id = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_
