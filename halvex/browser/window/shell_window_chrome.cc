// Window-wide chrome state: where the command bar sits over split panes,
// the sidebar's collapsed sections and the per-space layouts kept in the
// window layout file.
#include <algorithm>
#include <string>

#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

// Keeps the bar over the pane in use. It starts from the strip the empty page reserves for a
// floating sidebar; with two panes, the one without focus is cut off. In a page area 720 wide with
// panes at 0 and 361, focus on the right gives a leading inset of 361, and focus on the left a
// trailing one of 720 - 0 - 360 = 360.
void ShellWindow::UpdateCommandBarInsets() {
  if (!mac_views_.command_bar) {
    return;
  }
  int leading = empty_covered_;
  int trailing = 0;
  content::WebContents* right =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  if (right && left_dock_ && right_dock_ && page_area_) {
    if (IsSecondPaneFocused()) {
      leading = std::max(leading, right_dock_->x());
    } else {
      trailing = std::max(
          0, page_area_->width() - left_dock_->x() - left_dock_->width());
    }
  }
  mac_views_.command_bar->SetLeadingInset(leading);
  mac_views_.command_bar->SetTrailingInset(trailing);
}

// Returns whether an entry was dropped. Both the layout and the library must be loaded: against a
// library not read yet, every space would look deleted and its layout would be lost.
bool ShellWindow::PruneSpaceLayouts() {
  ShellWindowLayoutState& state = GetShellWindowLayoutState();
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!state.loaded || !library || !library->loaded()) {
    return false;
  }
  const size_t before = state.spaces.size();
  std::erase_if(state.spaces, [library](const auto& entry) {
    return !library->FindSpace(entry.first);
  });
  return state.spaces.size() < before;
}

void ShellWindow::OnSectionClicked(int section) {
  switch (section) {
    case 0:
      SetFavoritesCollapsed(!library_collapsed_);
      return;
    case 1:
      // Unlike the favorites, this flag belongs to the window and not to a space. The sidebar
      // takes both flags in one call, so the unchanged one is passed along.
      tabs_collapsed_ = !tabs_collapsed_;
      mac_views_.sidebar->SetLibraryCollapsed(library_collapsed_,
                                              tabs_collapsed_);
      SaveLayout();
      return;
    default:
      // The sidebar has no other sections.
      return;
  }
}

// An empty result means there is no space to keep a layout for, as in private mode.
std::string ShellWindow::LibrarySpaceIdForLayout() {
  std::string space_id = GetActiveSpaceId();
  if (space_id == kPrivateSpaceId || private_mode_) {
    space_id.clear();
  }
  return space_id;
}

void ShellWindow::SetFavoritesCollapsed(bool collapsed) {
  const std::string space_id = LibrarySpaceIdForLayout();
  // With no space to file it under, the state stays in this window and is not saved.
  if (space_id.empty()) {
    if (library_collapsed_ != collapsed) {
      library_collapsed_ = collapsed;
      mac_views_.sidebar->SetLibraryCollapsed(library_collapsed_,
                                              tabs_collapsed_);
    }
    return;
  }
  // The shared state is written first; each window, this one included, then reads it back, so
  // windows on the same space agree.
  GetShellWindowLayoutState().spaces[space_id] = collapsed;
  for (ShellWindow* window : GetAllWindows()) {
    window->ApplySpaceLayout();
  }
  SaveLayout();
}

void ShellWindow::ApplySpaceLayout() {
  const std::string space_id = LibrarySpaceIdForLayout();
  if (space_id.empty()) {
    return;
  }
  const ShellWindowLayoutState& state = GetShellWindowLayoutState();
  auto it = state.spaces.find(space_id);
  // A space without an entry of its own takes the general state.
  const bool collapsed =
      it != state.spaces.end() ? it->second : state.library_collapsed;
  // An unchanged state stops here, so the sidebar is not told again.
  if (collapsed == library_collapsed_) {
    return;
  }
  library_collapsed_ = collapsed;
  mac_views_.sidebar->SetLibraryCollapsed(library_collapsed_, tabs_collapsed_);
}

}  // namespace halvex
