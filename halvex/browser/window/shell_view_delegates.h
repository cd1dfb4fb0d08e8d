// The interfaces through which the shell window's native views report what
// the user does. The views display plain records and call back here; the
// shell window implements every interface. A view keeps a plain pointer to
// the interface it was given: the window outlives the views because it
// detaches them (destroys the bridges) before anything else of it goes.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_VIEW_DELEGATES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_VIEW_DELEGATES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/base/window_open_disposition.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace halvex {

struct ShellCommandResult;
struct ShellContextMenuItem;
struct ShellExtensionsMenu;
struct ShellHistoryMenuItem;
struct ShellMenuTarget;
struct ShellRow;
struct ShellSpaceFormResult;
struct ShellSpacePeek;

// Context menus of every view, and the answers of sidebar confirmations.
class ShellContextMenuSource {
 public:
  virtual std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) = 0;
  virtual void RunMenuCommand(const ShellMenuTarget& target,
                              const std::string& command_id,
                              const std::string& value) = 0;
  // The pending sidebar confirmation `id` is forgotten; its action runs
  // when `confirmed` (the first button ended it). Unknown ids do nothing.
  virtual void OnConfirmationAnswered(int id, bool confirmed) = 0;

  virtual ~ShellContextMenuSource() = default;
};

// The native sidebar: spaces, rows, favorites, folders, the devices layer
// and the private space.
class ShellSidebarDelegate {
 public:
  virtual void OnSpaceChosen(size_t space_index) = 0;
  virtual ShellSpacePeek BuildSpacePeek(size_t space_index) = 0;
  virtual void OnNewSpaceRequested() = 0;
  virtual void OnSpaceFormDone(const ShellSpaceFormResult& result) = 0;
  virtual ShellContextMenuSource* GetMenuSource() = 0;
  virtual void OnEditSpaceRequested(size_t space_index) = 0;
  virtual void OnManageSpacesRequested() = 0;
  // For the second half of a split cell the row carries the partner's id.
  virtual void OnRowClicked(const ShellRow& row) = 0;
  virtual void ReturnKeysToPage() {}
  virtual bool TakeTabKeyFocus() = 0;
  virtual void OnDeleteRowsPressed(const std::vector<ShellRow>& rows) {}
  virtual void CloseRow(const ShellRow& row) = 0;
  virtual void OnNewTabClicked() = 0;
  virtual void AddTabToFavorites(const ShellRow& tab_row) = 0;
  virtual void RemoveFromFavorites(const ShellRow& entry_row) = 0;
  virtual void ReturnToEntry(const ShellRow& row) = 0;
  virtual void UpdateEntryFromTab(const ShellRow& row) = 0;
  virtual void ReloadRow(const ShellRow& row) = 0;
  virtual void ToggleRowMuted(const ShellRow& row) = 0;
  virtual void ToggleRowPictureInPicture(const ShellRow& row) = 0;
  virtual void GoToNowPlaying(int tab_id) = 0;
  virtual void ToggleNowPlayingPaused(int tab_id) = 0;
  virtual void ToggleNowPlayingPictureInPicture(int tab_id) = 0;
  virtual void AddFolder(const std::string& parent_folder_id, int index) = 0;
  virtual void MoveEntries(const std::vector<ShellRow>& rows,
                           const std::string& parent_id,
                           int index) = 0;
  virtual void MoveTabs(const std::vector<int>& tab_ids, int index) = 0;
  virtual void MoveRowsIntoTabs(const std::vector<ShellRow>& rows,
                                int index) = 0;
  // `dropped_url` is empty when a row was dropped.
  virtual void DropForSplit(const ShellRow& dragged_row,
                            const std::u16string& dropped_url,
                            const ShellRow& target_row) = 0;
  virtual void MoveRowsToSpace(const std::vector<ShellRow>& rows,
                               const std::string& space_id) = 0;
  virtual void AddDroppedUrl(const std::u16string& url_text,
                             const std::u16string& title,
                             bool into_favorites,
                             const std::string& parent_id,
                             int index) = 0;
  virtual void RenameRow(const ShellRow& row, const std::u16string& title) = 0;
  virtual void EditEntry(const ShellRow& row,
                         const std::u16string& title,
                         const std::u16string& url_text) = 0;
  // 0: switch to its tab or open it; 1: open in a new tab.
  virtual void OpenEntry(const ShellRow& row, int how) = 0;
  virtual void CopyRowUrls(const std::vector<ShellRow>& rows) = 0;
  // 0 and 1 move between the Temporary Box and the tabs, 2 to 4 split
  // actions.
  virtual void ApplyRowAction(const ShellRow& row, int action) = 0;
  virtual void AddRowsToFavorites(const std::vector<ShellRow>& rows) = 0;
  virtual void RemoveRowsFromFavorites(const std::vector<ShellRow>& rows) = 0;
  virtual void CloseRows(const std::vector<ShellRow>& rows) = 0;
  virtual void NewFolderWithRows(const std::vector<ShellRow>& rows) = 0;
  virtual void CombineIntoSplit(const ShellRow& first,
                                const ShellRow& second) = 0;
  virtual void SetSidebarPinned(bool pinned) = 0;
  virtual void OnSectionClicked(int section) = 0;
  virtual void ToggleDeviceLayer() = 0;
  virtual void CloseDeviceLayer() = 0;
  virtual void OnDeviceLayerEscape() = 0;
  virtual void ToggleDeviceLayerHeight() = 0;
  virtual void OnDeviceRowActivated(const std::string& row_id,
                                    bool background) = 0;
  virtual void OnDeviceRowChecked(const std::string& row_id) = 0;
  virtual void OnDeviceRowCommand(const std::string& row_id, int command) = 0;
  virtual void ToggleDeviceSelection() = 0;
  virtual void OpenPickedDeviceTabs() = 0;
  virtual void SavePickedDeviceTabs() = 0;
  virtual void OpenDeviceSyncSettings() = 0;
  virtual void EnterPrivateSpace() = 0;
  virtual void LeavePrivateSpace() = 0;
  virtual void OnPrivateResetClicked() = 0;
  // True when something took the Escape key (the sidebar then keeps the
  // keyboard).
  virtual bool OnSidebarEscape() = 0;

  virtual ~ShellSidebarDelegate() = default;
};

// Pane bars, the popup bar, the extensions menu, the site information
// panel, the page request card and the save prompt.
class ShellToolbarDelegate {
 public:
  // 0 back, 1 forward, 2 reload, 3 stop.
  virtual void OnPaneNavigate(int tab_id, int action) = 0;
  virtual std::vector<ShellHistoryMenuItem> GetHistoryMenu(int tab_id,
                                                           bool forward) = 0;
  virtual void OnHistoryItemChosen(size_t index, int event_flags) = 0;
  virtual void OnAddressClicked(int tab_id) = 0;
  virtual void OnPaneAction(int tab_id, int action) = 0;
  virtual ShellContextMenuSource* GetMenuSource() = 0;
  virtual ShellExtensionsMenu GetExtensionsMenu(int tab_id) = 0;
  virtual void OnExtensionsMenuAction(int tab_id,
                                      int action,
                                      const std::string& extension_id) = 0;
  virtual void PinExtension(const std::string& extension_id) = 0;
  virtual void OpenExtensionsPage(const std::string& extension_id) = 0;
  // Whether a pending prompt was answered.
  virtual bool OnInstalledBubbleClosed(const std::string& extension_id,
                                       bool by_user) = 0;
  // `from_menu`: from the extensions menu (false: a pinned button);
  // `anchor` in widget coordinates.
  virtual void OnExtensionButtonClicked(int tab_id,
                                        const std::string& extension_id,
                                        bool from_menu,
                                        const gfx::Rect& anchor) = 0;
  virtual void OnExtensionButtonMenu(int tab_id,
                                     const std::string& extension_id,
                                     bool from_menu,
                                     const gfx::Rect& anchor) = 0;
  virtual void OnSidebarPinRequested() = 0;
  virtual void FocusPane(int tab_id) {}
  virtual void OnMoveToTabsClicked(int tab_id) {}
  virtual void OnSiteInfoAction(int tab_id,
                                const std::string& row_id,
                                int action,
                                int value,
                                int extra) {}
  virtual void OnSiteInfoClosed(int tab_id) {}
  virtual void OnPageRequestAnswered(int tab_id, int choice) {}
  virtual void OnPageRequestClosed(int tab_id) {}
  // The save prompt's answer for its tab; `row` is -1 unless a row was
  // chosen.
  virtual void OnSavePromptAnswered(int tab_id, int answer, int row) {}

  virtual ~ShellToolbarDelegate() = default;
};

// The command bar view.
class ShellCommandBarDelegate {
 public:
  virtual void OnCommandBarTextChanged(const std::u16string& text,
                                       int mode,
                                       bool composing) = 0;
  // `disposition` is the modifier held: 0 none, 1 Command, 2 Option,
  // 3 Shift.
  virtual void OnCommandBarResultChosen(const ShellCommandResult& result,
                                        int mode,
                                        int disposition) = 0;
  virtual void OnCommandBarDismissed() = 0;
  virtual void OnCommandBarBack() = 0;
  virtual void OnCommandBarRowActionsRequested(
      const ShellCommandResult& result) = 0;

  virtual ~ShellCommandBarDelegate() = default;
};

// The page overlay: Temporary Box, zoom notice, find bar, toasts and page
// drops.
class ShellPageOverlayDelegate {
 public:
  virtual void OnBoxAction(int action, int tab_id) = 0;
  virtual ShellContextMenuSource* GetMenuSource() = 0;
  // `done`: the drag of the card's edge ended.
  virtual void OnBoxCardMoved(const gfx::Size& wanted_size, bool done) = 0;
  virtual void OnBoxFolding(bool folding) = 0;
  // 0 zoom out, 1 zoom in, 2 reset.
  virtual void OnZoomNoticeAction(int tab_id, int action) = 0;
  virtual void OnFindTextChanged(const std::u16string& text) = 0;
  virtual void OnFindNext(bool forward) = 0;
  virtual void OnFindBarClosed() = 0;
  virtual void OnFindBarFolded(bool folded) = 0;
  virtual void OnToastAction(int serial) = 0;
  virtual void OnToastHovered(int serial, bool hovered) = 0;
  virtual void OnToastShown(int serial) = 0;
  virtual void OnPageDrop(int zone_kind,
                          const std::vector<ShellRow>& rows,
                          const std::u16string& url_text) = 0;
  virtual void ReturnKeysFromOverlay(int reason) = 0;

  virtual ~ShellPageOverlayDelegate() = default;
};

// The downloads views.
class ShellDownloadsDelegate {
 public:
  virtual void OpenDownload(uint64_t id) = 0;
  virtual void ShowDownloadInFolder(uint64_t id) = 0;
  virtual void RetryDownload(uint64_t id) = 0;
  virtual void CancelDownload(uint64_t id) = 0;
  virtual void PauseDownload(uint64_t id) = 0;
  virtual void ResumeDownload(uint64_t id) = 0;
  virtual void KeepDownload(uint64_t id) = 0;
  virtual void DiscardDownload(uint64_t id) = 0;
  virtual void RemoveDownload(uint64_t id) = 0;
  virtual void ClearFinishedDownloads() = 0;
  virtual void ToggleDownloadGroup(const std::string& group_id) = 0;
  virtual void ShowAllDownloads() = 0;
  virtual void MarkDownloadsSeen() = 0;
  virtual void SetDownloadsListShown(bool shown) = 0;
  virtual void OnDownloadsConfirmAnswered(bool confirmed) = 0;
  virtual void OnDownloadsConfirmMerge() {}
  virtual void ResumeAllDownloads() = 0;
  virtual ShellContextMenuSource* GetMenuSource() = 0;

  virtual ~ShellDownloadsDelegate() = default;
};

// The notice cards, the notices stack and its bell.
class ShellNoticesDelegate {
 public:
  virtual void PressNoticeButton(const std::string& notice_id,
                                 int button_index) = 0;
  virtual void OpenNoticeLink(const std::string& notice_id) = 0;
  virtual void CloseNotice(const std::string& notice_id) = 0;
  virtual void SetNoticesExpanded(bool expanded) = 0;
  virtual void OnNoticeBellClicked() = 0;

  virtual ~ShellNoticesDelegate() = default;
};

// The overview of pages reports the chosen card and its dismissal.
class ShellOverviewDelegate {
 public:
  virtual void ChooseTab(int tab_id) = 0;
  virtual void DismissFromUser() = 0;
  virtual void ReportViewport(const std::vector<int>& tab_ids) {}

  virtual ~ShellOverviewDelegate() = default;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_VIEW_DELEGATES_H_
