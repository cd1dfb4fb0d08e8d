/*
 * Holds the mode and the rows in separate statics, so storing rows leaves the mode as it was.
 */
#include "halvex/browser/window/shell_drag_payload.h"

#include <utility>

#include "base/no_destructor.h"

namespace halvex {

namespace {

uintptr_t g_drag_mode = 0;

std::vector<ShellRow>& DraggedRows() {
  static base::NoDestructor<std::vector<ShellRow>> rows;
  return *rows;
}

}  // namespace

void SetShellDragMode(uintptr_t mode) {
  g_drag_mode = mode;
  if ((mode & 1) == 0) {
    // Swapping with an empty temporary releases the buffer too, where clear() would keep its
    // capacity.
    std::vector<ShellRow>().swap(DraggedRows());
  }
}

uintptr_t ShellDragMode() {
  return g_drag_mode;
}

void SetShellDraggedRows(std::vector<ShellRow>&& rows) {
  DraggedRows() = std::move(rows);
}

const std::vector<ShellRow>& ShellDraggedRows() {
  return DraggedRows();
}

}  // namespace halvex
