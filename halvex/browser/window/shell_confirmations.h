// The questions the sidebar's menu commands and its Delete key ask before
// they act: moving tabs into a space of another profile, removing favorites
// or deleting folders, opening many favorites, closing tabs and deleting a
// space. Each builder makes the sheet's texts and buttons in the UI
// language; the window decides when to ask and what the answer does.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_CONFIRMATIONS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_CONFIRMATIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "halvex/browser/library/library_records.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// Tabs that reopen in a space of another profile. `tab_count` tab rows
// move; `tab_title` is the title of the one when it is alone.
ShellSidebarConfirmation BuildMoveToSpaceQuestion(
    size_t tab_count,
    const std::u16string& tab_title,
    const std::u16string& space_name,
    const std::u16string& profile_name);

// Removing favorites and folders. `rows` holds no tab rows;
// `favorites_inside` counts the favorites inside its folders at any depth.
ShellSidebarConfirmation BuildRemoveRowsQuestion(
    const std::vector<ShellRow>& rows,
    size_t favorites_inside);

// Opening `page_count` favorites at once.
ShellSidebarConfirmation BuildOpenRowsQuestion(size_t page_count);

// Closing `tab_count` tabs; `first_title` names the one when it is alone,
// and `has_favorite` tells that favorites are among the rows.
ShellSidebarConfirmation BuildCloseRowsQuestion(
    size_t tab_count,
    const std::u16string& first_title,
    bool has_favorite);

// Deleting a space that holds `favorite_count` favorites at any depth.
ShellSidebarConfirmation BuildDeleteSpaceQuestion(
    const std::u16string& space_name,
    size_t favorite_count,
    const std::u16string& profile_name);

// The toast after a space was deleted.
std::u16string DeletedSpaceToastText(const std::u16string& space_name);

// The favorites a node stands for: 1 for an entry; for a folder those of
// its subtree (folders are counted through, not counted).
uint64_t CountFavoritesInNode(const LibraryNode& node);
uint64_t CountFavoritesInNodes(const std::vector<LibraryNode>& nodes);

// Favorites (not folders) among `rows` and their children, at any depth.
size_t CountFavoriteRows(const std::vector<ShellRow>& rows);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_CONFIRMATIONS_H_
