// A sidebar delegate for view tests: it answers whether focus came by Tab
// as told, counts the keyboard handed back to the page, and ignores the
// rest.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_

#include <string>
#include <vector>

#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

class FakeShellSidebarDelegate : public ShellSidebarDelegate {
 public:
  void set_focus_from_tab(bool from_tab) { focus_from_tab_ = from_tab; }
  int keys_returned() const { return keys_returned_; }
  int tab_focus_asked() const { return tab_focus_asked_; }
  // Escapes that reached the delegate, and what it answers them.
  int escapes() const { return escapes_; }
  void set_escape_handled(bool handled) { escape_handled_ = handled; }

  void ReturnKeysToPage() override { ++keys_returned_; }
  bool TakeTabKeyFocus() override {
    ++tab_focus_asked_;
    return focus_from_tab_;
  }
  bool OnSidebarEscape() override {
    ++escapes_;
    return escape_handled_;
  }
  void OnSpaceChosen(size_t space_index) override {}
  ShellSpacePeek BuildSpacePeek(size_t space_index) override { return {}; }
  void OnNewSpaceRequested() override {}
  void OnSpaceFormDone(const ShellSpaceFormResult& result) override {}
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }
  void OnEditSpaceRequested(size_t space_index) override {}
  void OnManageSpacesRequested() override {}
  void OnRowClicked(const ShellRow& row) override {}
  void CloseRow(const ShellRow& row) override {}
  void OnNewTabClicked() override {}
  void AddTabToFavorites(const ShellRow& tab_row) override {}
  void RemoveFromFavorites(const ShellRow& entry_row) override {}
  void ReturnToEntry(const ShellRow& row) override {}
  void UpdateEntryFromTab(const ShellRow& row) override {}
  void ReloadRow(const ShellRow& row) override {}
  void ToggleRowMuted(const ShellRow& row) override {}
  void ToggleRowPictureInPicture(const ShellRow& row) override {}
  void GoToNowPlaying(int tab_id) override {}
  void ToggleNowPlayingPaused(int tab_id) override {}
  void ToggleNowPlayingPictureInPicture(int tab_id) override {}
  void AddFolder(const std::string& parent_folder_id, int index) override {}
  void MoveEntries(const std::vector<ShellRow>& rows,
                   const std::string& parent_id,
                   int index) override {}
  void MoveTabs(const std::vector<int>& tab_ids, int index) override {}
  void MoveRowsIntoTabs(const std::vector<ShellRow>& rows, int index) override {
  }
  void DropForSplit(const ShellRow& dragged_row,
                    const std::u16string& dropped_url,
                    const ShellRow& target_row) override {}
  void MoveRowsToSpace(const std::vector<ShellRow>& rows,
                       const std::string& space_id) override {}
  void AddDroppedUrl(const std::u16string& url_text,
                     const std::u16string& title,
                     bool into_favorites,
                     const std::string& parent_id,
                     int index) override {}
  void RenameRow(const ShellRow& row, const std::u16string& title) override {}
  void EditEntry(const ShellRow& row,
                 const std::u16string& title,
                 const std::u16string& url_text) override {}
  void OpenEntry(const ShellRow& row, int how) override {}
  void CopyRowUrls(const std::vector<ShellRow>& rows) override {}
  void ApplyRowAction(const ShellRow& row, int action) override {}
  void AddRowsToFavorites(const std::vector<ShellRow>& rows) override {}
  void RemoveRowsFromFavorites(const std::vector<ShellRow>& rows) override {}
  void CloseRows(const std::vector<ShellRow>& rows) override {}
  void NewFolderWithRows(const std::vector<ShellRow>& rows) override {}
  void CombineIntoSplit(const ShellRow& first,
                        const ShellRow& second) override {}
  void SetSidebarPinned(bool pinned) override {}
  void OnSectionClicked(int section) override {}
  void ToggleDeviceLayer() override {}
  void CloseDeviceLayer() override {}
  void OnDeviceLayerEscape() override {}
  void ToggleDeviceLayerHeight() override {}
  void OnDeviceRowActivated(const std::string& row_id,
                            bool background) override {}
  void OnDeviceRowChecked(const std::string& row_id) override {}
  void OnDeviceRowCommand(const std::string& row_id, int command) override {}
  void ToggleDeviceSelection() override {}
  void OpenPickedDeviceTabs() override {}
  void SavePickedDeviceTabs() override {}
  void OpenDeviceSyncSettings() override {}
  void EnterPrivateSpace() override {}
  void LeavePrivateSpace() override {}
  void OnPrivateResetClicked() override {}

 private:
  bool focus_from_tab_ = false;
  int keys_returned_ = 0;
  int tab_focus_asked_ = 0;
  int escapes_ = 0;
  bool escape_handled_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_
