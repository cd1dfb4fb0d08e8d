/*
 * Checks that bit 0 of the mode decides whether stored rows survive, and that storing rows
 * replaces the old ones. Both tests set mode 0 at the end, because the state outlives a test.
 */
#include "halvex/browser/window/shell_drag_payload.h"

#include "gtest/gtest.h"

namespace halvex {
namespace {

std::vector<ShellRow> TwoRows() {
  std::vector<ShellRow> rows(2);
  rows[1].split_tab_id = 7;
  return rows;
}

TEST(ShellDragPayloadTest, ModeWithBitZeroClearDropsTheRows) {
  // Modes 3 and 2 show that a higher bit is stored but makes no difference to the rows.
  struct Case {
    uintptr_t mode;
    size_t rows_left;
  } cases[] = {{1, 2}, {3, 2}, {0, 0}, {2, 0}};
  for (const Case& c : cases) {
    SetShellDragMode(1);
    SetShellDraggedRows(TwoRows());
    SetShellDragMode(c.mode);
    EXPECT_EQ(ShellDragMode(), c.mode);
    EXPECT_EQ(ShellDraggedRows().size(), c.rows_left) << c.mode;
  }
  SetShellDragMode(0);
}

TEST(ShellDragPayloadTest, NewRowsReplaceTheOldOnes) {
  SetShellDragMode(1);
  SetShellDraggedRows(TwoRows());
  SetShellDraggedRows(std::vector<ShellRow>(1));
  ASSERT_EQ(ShellDraggedRows().size(), 1u);
  EXPECT_EQ(ShellDraggedRows()[0].split_tab_id, 0);
  SetShellDragMode(0);
  EXPECT_TRUE(ShellDraggedRows().empty());
}

}  // namespace
}  // namespace halvex
