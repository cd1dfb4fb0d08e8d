// Where a drag over the sidebar would land and what the sidebar says about
// it: the rows are plain geometry, the answer a plain record. Also the
// vertical span of a row with its nested rows and the auto-scroll speed
// near the list's edges.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DROP_TARGETS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DROP_TARGETS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

// One visible row of the sidebar list, in list order.
struct ShellDropRow {
  bool in_tabs = false;
  // Favorites: nesting depth from 0; tabs: 0.
  int32_t level = 0;
  bool folder = false;
  bool split = false;
  bool dragged = false;
  float top = 0;
  float height = 0;
  // The title, or the address when the title is empty.
  std::u16string label;
};

struct ShellDropList {
  // Favorites rows first, then tab rows; no section headers.
  std::vector<ShellDropRow> rows;
  float library_top = 0;
  float tabs_top = 0;
  float tab_rows_top = 0;
  // False in the private space.
  bool library_takes_drops = true;
};

struct ShellDragSummary {
  bool own_rows = false;
  bool tabs = false;
  bool entries = false;
  bool folders = false;
  bool splits = false;
};

struct ShellDropTarget {
  // 0 no drop, 1 into a folder, 2 at a gap, 3 split view with a row.
  int32_t kind = 0;
  bool refused = false;
  bool into_library = false;
  int32_t row = -1;
  int32_t index = -1;
  bool no_change = false;
  float line_y = 0;
  int32_t level = 0;
  int32_t container = -1;
  bool level_by_pointer = false;
  std::u16string hint;

  friend bool operator==(const ShellDropTarget&,
                         const ShellDropTarget&) = default;
};

// The pointer at (x, y) in list coordinates.
ShellDropTarget DescribeSidebarDrop(const ShellDropList& list,
                                    const ShellDragSummary& drag,
                                    float x,
                                    float y);

// The row's top and the bottom of its last nested favorites row; 0 and 0
// for an index outside the rows.
void DropRowSpan(const ShellDropList& list,
                 int32_t row,
                 float* top,
                 float* bottom);

// Points to scroll this tick for a pointer `y` below the top of a visible
// list `height` high: negative near the top, positive near the bottom.
float SidebarDragScrollStep(float y, float height);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DROP_TARGETS_H_
