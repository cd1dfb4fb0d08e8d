/*
 * Turns a pointer position over the sidebar into the drop it would make, with the hint and line
 * position to show. DescribeSidebarDrop indexes the rows, tries a split with the row under the
 * pointer (kind 3), then compares y with tabs_top to pick the favorites or the tabs. Favorites
 * answer with a gap between rows (kind 2) or a folder (kind 1), tabs with a gap. Favorites rows
 * have to come before tab rows, and folders before their children, since the index is built in one
 * forward pass.
 */
#include "halvex/browser/window/shell_drop_targets.h"

#include <algorithm>
#include <cmath>

#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

std::u16string Quoted(const std::u16string& label) {
  return IsUiLanguageChinese() ? u"「" + label + u"」"
                               : u"\u201C" + label + u"\u201D";
}

std::u16string IntoFavoritesText() {
  return Localized(u"Into Favorites", u"放进收藏");
}
std::u16string IntoTabsText() {
  return Localized(u"Into Open Tabs", u"放进打开的标签页");
}
std::u16string NoChangeText() {
  return Localized(u"No Change", u"位置不变");
}
std::u16string TopOfText(const std::u16string& folder) {
  return IsUiLanguageChinese() ? u"放进" + Quoted(folder) + u"最前面"
                               : u"At the Top of " + Quoted(folder);
}
std::u16string EndOfText(const std::u16string& folder) {
  return IsUiLanguageChinese() ? u"放在" + Quoted(folder) + u"末尾"
                               : u"At the End of " + Quoted(folder);
}
std::u16string BeforeText(const std::u16string& row) {
  return IsUiLanguageChinese() ? u"放在" + Quoted(row) + u"前面"
                               : u"Before " + Quoted(row);
}
std::u16string AfterText(const std::u16string& row) {
  return IsUiLanguageChinese() ? u"放在" + Quoted(row) + u"后面"
                               : u"After " + Quoted(row);
}
std::u16string IntoText(const std::u16string& folder) {
  return IsUiLanguageChinese() ? u"放进" + Quoted(folder)
                               : u"Into " + Quoted(folder);
}
std::u16string SplitText(const std::u16string& row) {
  return IsUiLanguageChinese() ? u"与" + Quoted(row) + u"分屏"
                               : u"Split View with " + Quoted(row);
}
constexpr char16_t kByPointerPrefix[] = u"⇆ ";

// Below 0 or above 1 for a y outside the row. The minimum height of 1 avoids a division by zero.
float Fraction(const ShellDropRow& row, float y) {
  return (y - row.top) / std::max(row.height, 1.0f);
}

// What one pass over the rows learns.
struct RowIndex {
  std::vector<int32_t> parent;    // favorites: parent folder row, or -1
  std::vector<int32_t> position;  // favorites: sibling position;
                                  // tabs: position among the tab rows
  std::vector<char> dragged;
  // Set for a dragged row and, in the favorites, for everything below a dragged folder, so that a
  // folder is not offered a place inside itself.
  std::vector<char> covered;
  std::vector<int32_t> tab_rows;  // row index of each tab row
  int32_t first_tab = 0;
  int32_t favorites = 0;
  int32_t dragged_count = 0;
};

RowIndex IndexRows(const ShellDropList& list, const ShellDragSummary& drag) {
  const std::vector<ShellDropRow>& rows = list.rows;
  const int32_t n = static_cast<int32_t>(rows.size());
  RowIndex index;
  index.parent.assign(n, -1);
  index.position.assign(n, 0);
  index.dragged.assign(n, 0);
  index.covered.assign(n, 0);
  index.first_tab = n;
  // The folders enclosing the current row, outermost first. Cutting the chain to the row's level
  // leaves its ancestors: after folders at levels 0 and 1, another row at level 1 gets the level 0
  // folder as parent.
  std::vector<int32_t> folders;
  for (int32_t i = 0; i < n; ++i) {
    const ShellDropRow& row = rows[i];
    const bool dragged = drag.own_rows && row.dragged;
    index.dragged[i] = dragged;
    index.dragged_count += dragged;
    if (row.in_tabs) {
      if (index.first_tab == n) {
        index.first_tab = i;
      }
      index.position[i] = static_cast<int32_t>(index.tab_rows.size());
      index.tab_rows.push_back(i);
      index.covered[i] = dragged;
      continue;
    }
    ++index.favorites;
    const size_t level = static_cast<size_t>(std::max(row.level, 0));
    if (folders.size() > level) {
      folders.resize(level);
    }
    const int32_t parent = folders.empty() ? -1 : folders.back();
    index.parent[i] = parent;
    int32_t position = 0;
    // The nearest earlier row with the same level and parent is the previous sibling. Deeper rows
    // are passed over, and a shallower one ends the search at 0. For A, its children a and b, then
    // B, the positions are 0, 0, 1, 1.
    for (int32_t j = i - 1; j >= 0; --j) {
      if (rows[j].in_tabs || rows[j].level < row.level) {
        break;
      }
      if (rows[j].level == row.level && index.parent[j] == parent) {
        position = index.position[j] + 1;
        break;
      }
    }
    index.position[i] = position;
    index.covered[i] = dragged || (parent >= 0 && index.covered[parent]);
    if (row.folder) {
      folders.push_back(i);
    }
  }
  return index;
}

bool IsFavorite(const ShellDropList& list, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(list.rows.size()) &&
         !list.rows[i].in_tabs;
}

// An open folder with children: its next row is a deeper favorites row.
bool ShowsChildren(const ShellDropList& list, int32_t i) {
  return list.rows[i].folder && IsFavorite(list, i + 1) &&
         list.rows[i + 1].level > list.rows[i].level;
}

std::u16string FavoritesPrefix(const ShellDragSummary& drag) {
  return drag.own_rows && drag.tabs ? Localized(u"As Favorite: ", u"变为收藏，")
                                    : std::u16string();
}

std::u16string TabsPrefix(const ShellDragSummary& drag) {
  return drag.own_rows && (drag.entries || drag.folders)
             ? Localized(u"As Tab: ", u"变为标签页，")
             : std::u16string();
}

// above and below are the rows around the gap, or -1 at an end of the list; at least one must be a
// row. after means the pointer belongs to the row above, which lets x pick the level and makes the
// hint prefer the previous sibling.
ShellDropTarget FavoritesGap(const ShellDropList& list,
                             const ShellDragSummary& drag,
                             const RowIndex& index,
                             int32_t above,
                             int32_t below,
                             bool after,
                             float x) {
  const std::vector<ShellDropRow>& rows = list.rows;
  ShellDropTarget target;
  int32_t level = 0;
  int32_t parent = -1;
  int32_t position = 0;
  bool by_pointer = false;
  bool top_of_folder = false;
  const int32_t below_level = below >= 0 ? rows[below].level : 0;
  if (above >= 0) {
    const int32_t above_level = rows[above].level;
    if (ShowsChildren(list, above)) {
      level = above_level + 1;
    } else if (after && above_level > below_level) {
      // Where the level falls after the row above, the gap can belong to several levels, and x
      // picks one. Between rows at levels 2 and 0, x = 70 gives floor(1.25) = 1. Clamping before
      // the cast keeps a far-off x from overflowing the int.
      const float chosen = std::floor((x - 20) / 40);
      level = static_cast<int32_t>(std::clamp(chosen,
                                              static_cast<float>(below_level),
                                              static_cast<float>(above_level)));
      by_pointer = true;
    } else {
      level = below_level;
    }
    if (level == above_level + 1) {
      parent = above;
      position = 0;
      top_of_folder = true;
    } else {
      // Climbs to the ancestor at the chosen level; the drop goes right after it. From a level 2
      // row with level 0 chosen, that is the top-level folder holding the row.
      int32_t r = above;
      while (r >= 0 && rows[r].level > level) {
        r = index.parent[r];
      }
      if (r >= 0) {
        parent = index.parent[r];
        position = index.position[r] + 1;
      }
    }
  }
  if (parent >= 0 && index.covered[parent]) {
    return ShellDropTarget();
  }
  target.kind = 2;
  target.into_library = true;
  target.row = parent;
  target.container = parent;
  // Counts the siblings as they stand, dragged ones included.
  target.index = position;
  target.level = level;
  target.line_y =
      above >= 0 ? rows[above].top + rows[above].height : rows[below].top;
  target.level_by_pointer = by_pointer;

  // The siblings at the chosen place, with the dragged ones taken out.
  int32_t adjusted = position;
  int32_t last_dragged = -1;
  std::vector<int32_t> kept;
  for (int32_t i = 0; i < index.first_tab; ++i) {
    if (index.parent[i] != parent || rows[i].in_tabs) {
      continue;
    }
    if (index.dragged[i]) {
      // Dragging A of A, B, C to the gap after B turns position 2 into 1, which lies between the
      // kept rows B and C.
      if (index.position[i] < position) {
        --adjusted;
      }
      last_dragged = index.position[i];
    } else {
      kept.push_back(i);
    }
  }
  // A single row dropped on either side of itself stays put: for B in A, B, C, positions 1 and 2
  // both give adjusted 1, B's own position.
  target.no_change =
      index.dragged_count == 1 && last_dragged >= 0 && adjusted == last_dragged;
  const int32_t kept_count = static_cast<int32_t>(kept.size());
  const int32_t previous =
      adjusted - 1 >= 0 && adjusted - 1 < kept_count ? kept[adjusted - 1] : -1;
  const int32_t next =
      adjusted >= 0 && adjusted < kept_count ? kept[adjusted] : -1;
  std::u16string hint;
  if (target.no_change) {
    hint = NoChangeText();
  } else {
    // The end of a folder is named by the folder. IntoFavoritesText is left for a top level whose
    // rows are all being dragged.
    if (top_of_folder) {
      hint = TopOfText(rows[parent].label);
    } else if (next >= 0 && !(previous >= 0 && after)) {
      hint = BeforeText(rows[next].label);
    } else if (parent >= 0 && next < 0) {
      hint = EndOfText(rows[parent].label);
    } else if (previous >= 0) {
      hint = AfterText(rows[previous].label);
    } else {
      hint = IntoFavoritesText();
    }
    hint = FavoritesPrefix(drag) + hint;
  }
  // Added last, so the mark also leads a no-change hint.
  if (by_pointer) {
    hint = kByPointerPrefix + hint;
  }
  target.hint = std::move(hint);
  return target;
}

ShellDropTarget IntoFolder(const ShellDropList& list,
                           const ShellDragSummary& drag,
                           const RowIndex& index,
                           int32_t folder) {
  if (index.covered[folder]) {
    return ShellDropTarget();
  }
  ShellDropTarget target;
  target.kind = 1;
  target.into_library = true;
  target.row = folder;
  target.container = folder;
  // A drop on a folder counts as going to its end, so with children a and b, dragging b alone onto
  // it changes nothing, while dragging a does. The walk crosses the whole subtree because the last
  // direct child may have deeper rows after it.
  if (index.dragged_count == 1 && ShowsChildren(list, folder)) {
    int32_t last_child = -1;
    for (int32_t i = folder + 1;
         IsFavorite(list, i) && list.rows[i].level > list.rows[folder].level;
         ++i) {
      if (index.parent[i] == folder) {
        last_child = i;
      }
    }
    if (last_child >= 0 && index.dragged[last_child]) {
      target.no_change = true;
      target.hint = NoChangeText();
      return target;
    }
  }
  target.hint = FavoritesPrefix(drag) + IntoText(list.rows[folder].label);
  return target;
}

ShellDropTarget DescribeFavoritesDrop(const ShellDropList& list,
                                      const ShellDragSummary& drag,
                                      const RowIndex& index,
                                      float x,
                                      float y) {
  const std::vector<ShellDropRow>& rows = list.rows;
  if (!list.library_takes_drops) {
    ShellDropTarget refused;
    refused.refused = true;
    return refused;
  }
  if (index.favorites == 0) {
    ShellDropTarget target;
    target.kind = 2;
    target.into_library = true;
    target.index = 0;
    target.line_y = list.library_top;
    target.hint = FavoritesPrefix(drag) + IntoFavoritesText();
    return target;
  }
  const int32_t first = 0;
  const int32_t last = index.first_tab - 1;
  if (y < rows[first].top) {
    return FavoritesGap(list, drag, index, -1, first, false, x);
  }
  if (y >= rows[last].top + rows[last].height) {
    return FavoritesGap(list, drag, index, last, -1, true, x);
  }
  int32_t r = first;
  // A y in a space between two rows goes to the lower one with a negative fraction, and so becomes
  // the gap above it.
  while (r < last && !(y < rows[r].top + rows[r].height)) {
    ++r;
  }
  if (index.covered[r]) {
    return ShellDropTarget();
  }
  const int32_t above = r > first ? r - 1 : -1;
  const int32_t below = r < last ? r + 1 : -1;
  const float f = Fraction(rows[r], y);
  // The middle half of a folder means into it, the outer quarters are gaps. With top 100 and
  // height 40, y 108 (0.2) is the gap above, 120 (0.5) the folder, 132 (0.8) the gap below.
  if (rows[r].folder) {
    if (f < 0.25f) {
      return FavoritesGap(list, drag, index, above, r, false, x);
    }
    if (f > 0.75f) {
      return FavoritesGap(list, drag, index, r, below, true, x);
    }
    return IntoFolder(list, drag, index, r);
  }
  if (f < 0.5f) {
    return FavoritesGap(list, drag, index, above, r, false, x);
  }
  return FavoritesGap(list, drag, index, r, below, true, x);
}

// Tabs form a flat list, so x plays no part and dragged folders are refused. The resulting index
// is a position among the tab rows, not a row index.
ShellDropTarget DescribeTabsDrop(const ShellDropList& list,
                                 const ShellDragSummary& drag,
                                 const RowIndex& index,
                                 float y) {
  const std::vector<ShellDropRow>& rows = list.rows;
  ShellDropTarget target;
  if (drag.own_rows && drag.folders) {
    target.refused = true;
    return target;
  }
  target.kind = 2;
  target.level = 0;
  const std::vector<int32_t>& tabs = index.tab_rows;
  const int32_t count = static_cast<int32_t>(tabs.size());
  if (count == 0) {
    target.index = 0;
    target.line_y = list.tab_rows_top;
    target.hint = TabsPrefix(drag) + IntoTabsText();
    return target;
  }
  int32_t k = 0;
  while (k < count && !(y < rows[tabs[k]].top + rows[tabs[k]].height)) {
    ++k;
  }
  // A y past the last tab keeps the gap at count. With tabs 30 high at 200, 230 and 260, y 240 is
  // above the second one's middle (245) and gives gap 1, while y 250 gives gap 2.
  bool upper_half = false;
  int32_t gap = count;
  if (k < count) {
    const ShellDropRow& row = rows[tabs[k]];
    upper_half = y < row.top + row.height * 0.5f;
    gap = upper_half ? k : k + 1;
  }
  target.index = gap;
  const int32_t above = gap > 0 ? tabs[gap - 1] : -1;
  const int32_t below = gap < count ? tabs[gap] : -1;
  target.line_y =
      above >= 0 ? rows[above].top + rows[above].height : rows[below].top;
  // A single dragged tab touching the gap would land where it already is. A dragged favorite
  // matches neither side and gets the usual text.
  if (index.dragged_count == 1 && ((above >= 0 && index.dragged[above]) ||
                                   (below >= 0 && index.dragged[below]))) {
    target.no_change = true;
    target.hint = NoChangeText();
    return target;
  }
  const std::u16string text = below >= 0 && (above < 0 || upper_half)
                                  ? BeforeText(rows[below].label)
                                  : AfterText(rows[above].label);
  target.hint = TabsPrefix(drag) + text;
  return target;
}

}  // namespace

ShellDropTarget DescribeSidebarDrop(const ShellDropList& list,
                                    const ShellDragSummary& drag,
                                    float x,
                                    float y) {
  const RowIndex index = IndexRows(list, drag);
  const std::vector<ShellDropRow>& rows = list.rows;
  // Tried before the gaps because the middle third overlaps them: on a plain row with top 100 and
  // height 30, y 115 splits, while y 105 goes on to the gap above. Several dragged rows, folders
  // and splits skip this step.
  if (!drag.own_rows ||
      (index.dragged_count == 1 && !drag.folders && !drag.splits)) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const ShellDropRow& row = rows[i];
      if (!(row.top <= y && y < row.top + row.height)) {
        continue;
      }
      const float f = Fraction(row, y);
      if (!row.folder && !row.split && !index.covered[i] && f >= 1.0f / 3 &&
          f <= 2.0f / 3) {
        ShellDropTarget target;
        target.kind = 3;
        target.row = static_cast<int32_t>(i);
        target.into_library = !row.in_tabs;
        target.hint = SplitText(row.label);
        return target;
      }
      break;
    }
  }
  if (y < list.tabs_top) {
    return DescribeFavoritesDrop(list, drag, index, x, y);
  }
  return DescribeTabsDrop(list, drag, index, y);
}

// Spans a row and the deeper favorites rows following it, so an open folder is covered down to its
// last descendant. An index out of range, such as -1, gives 0 and 0. Both pointers are written in
// either case and must not be null.
void DropRowSpan(const ShellDropList& list,
                 int32_t row,
                 float* top,
                 float* bottom) {
  if (row < 0 || row >= static_cast<int32_t>(list.rows.size())) {
    *top = 0;
    *bottom = 0;
    return;
  }
  const ShellDropRow& start = list.rows[row];
  *top = start.top;
  *bottom = start.top + start.height;
  for (size_t i = row + 1; i < list.rows.size(); ++i) {
    const ShellDropRow& next = list.rows[i];
    if (next.in_tabs || next.level <= start.level) {
      break;
    }
    *bottom = next.top + next.height;
  }
}

// Negative scrolls up, positive down. The step grows with the depth into the edge zone and is
// rounded up, so y 18 gives -5. It keeps growing past the edge until the cap: y -50 gives 24, cut
// to -22. With a height under 72 the zones overlap and the top one wins.
float SidebarDragScrollStep(float y, float height) {
  constexpr float kZone = 36;
  constexpr float kMaxStep = 22;
  float depth = 0;
  float sign = 0;
  if (y < kZone) {
    depth = kZone - y;
    sign = -1;
  } else if (y > height - kZone) {
    depth = y - (height - kZone);
    sign = 1;
  } else {
    return 0;
  }
  return sign * std::min(std::ceil(depth / kZone * 10), kMaxStep);
}

}  // namespace halvex
