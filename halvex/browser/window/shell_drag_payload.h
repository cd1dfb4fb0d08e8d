// What is being dragged out of the sidebar or a pane bar, for the drop
// targets (the sidebar outline and the page drop zone) to read, and the
// mode by which the page refuses a drag entering it while rows are dragged.
// Process-wide, UI thread only.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DRAG_PAYLOAD_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DRAG_PAYLOAD_H_

#include <cstdint>
#include <vector>

#include "halvex/browser/core/shell_row.h"

namespace halvex {

// 1 while rows or a pane are dragged, 0 otherwise. A mode with bit 0 clear
// also drops the dragged rows.
void SetShellDragMode(uintptr_t mode);
uintptr_t ShellDragMode();
void SetShellDraggedRows(std::vector<ShellRow>&& rows);
const std::vector<ShellRow>& ShellDraggedRows();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DRAG_PAYLOAD_H_
