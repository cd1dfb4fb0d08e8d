// A sidebar delegate for view tests: it answers whether focus came by Tab
// as told, counts the keyboard handed back to the page, and records every
// other call with its arguments, as "Name(arg, ...)".
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"

#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// Most overrides turn their arguments into text with the Describe overloads and pass them to
// Record, which appends one line to calls_. Keyboard, Tab focus and Escape calls go to counters
// instead, so their order relative to the recorded calls is not kept. Nothing here changes any
// rows or spaces.
class FakeShellSidebarDelegate : public ShellSidebarDelegate {
 public:
  // The calls so far, oldest first.
  const std::vector<std::string>& calls() const { return calls_; }
  // Empties only the recorded lines. The counters and the preset answers stay, so a test that
  // reuses the delegate has to compare counts with their earlier values.
  void ClearCalls() { calls_.clear(); }

  // Stays in force until set again; asking does not use it up.
  void set_focus_from_tab(bool from_tab) { focus_from_tab_ = from_tab; }
  int keys_returned() const { return keys_returned_; }
  int tab_focus_asked() const { return tab_focus_asked_; }
  // Escapes that reached the delegate, and what it answers them.
  int escapes() const { return escapes_; }
  void set_escape_handled(bool handled) { escape_handled_ = handled; }

  void ReturnKeysToPage() override { ++keys_returned_; }
  // Counts the question and gives the preset answer, which is false until a test sets it.
  bool TakeTabKeyFocus() override {
    ++tab_focus_asked_;
    return focus_from_tab_;
  }
  // Counted whether or not the preset answer says the Escape was handled.
  bool OnSidebarEscape() override {
    ++escapes_;
    return escape_handled_;
  }
  void OnSpaceChosen(size_t space_index) override {
    Record("OnSpaceChosen", {Describe(space_index)});
  }
  // Records the request and returns a default-initialized peek, whatever the index.
  ShellSpacePeek BuildSpacePeek(size_t space_index) override {
    Record("BuildSpacePeek", {Describe(space_index)});
    return {};
  }
  // A call without arguments still gets its brackets: "OnNewSpaceRequested()".
  void OnNewSpaceRequested() override { Record("OnNewSpaceRequested"); }
  // The form's contents are not written out; the line is "OnSpaceFormDone(form)" for any result.
  void OnSpaceFormDone(const ShellSpaceFormResult& result) override {
    Record("OnSpaceFormDone", {Describe(result)});
  }
  // A question, not an action: not recorded.
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }
  void OnEditSpaceRequested(size_t space_index) override {
    Record("OnEditSpaceRequested", {Describe(space_index)});
  }
  void OnManageSpacesRequested() override { Record("OnManageSpacesRequested"); }
  void OnRowClicked(const ShellRow& row) override {
    Record("OnRowClicked", {Describe(row)});
  }
  void CloseRow(const ShellRow& row) override {
    Record("CloseRow", {Describe(row)});
  }
  void OnNewTabClicked() override { Record("OnNewTabClicked"); }
  void AddTabToFavorites(const ShellRow& tab_row) override {
    Record("AddTabToFavorites", {Describe(tab_row)});
  }
  void RemoveFromFavorites(const ShellRow& entry_row) override {
    Record("RemoveFromFavorites", {Describe(entry_row)});
  }
  void ReturnToEntry(const ShellRow& row) override {
    Record("ReturnToEntry", {Describe(row)});
  }
  void UpdateEntryFromTab(const ShellRow& row) override {
    Record("UpdateEntryFromTab", {Describe(row)});
  }
  void ReloadRow(const ShellRow& row) override {
    Record("ReloadRow", {Describe(row)});
  }
  void ToggleRowMuted(const ShellRow& row) override {
    Record("ToggleRowMuted", {Describe(row)});
  }
  void ToggleRowPictureInPicture(const ShellRow& row) override {
    Record("ToggleRowPictureInPicture", {Describe(row)});
  }
  // A bare tab id goes through the int overload, so tab 7 gives "GoToNowPlaying(7)", without the
  // "t:" that a tab row gets.
  void GoToNowPlaying(int tab_id) override {
    Record("GoToNowPlaying", {Describe(tab_id)});
  }
  void ToggleNowPlayingPaused(int tab_id) override {
    Record("ToggleNowPlayingPaused", {Describe(tab_id)});
  }
  void ToggleNowPlayingPictureInPicture(int tab_id) override {
    Record("ToggleNowPlayingPictureInPicture", {Describe(tab_id)});
  }
  // Text is written without quotes, so an empty parent id shows as a gap: "AddFolder(, 0)".
  void AddFolder(const std::string& parent_folder_id, int index) override {
    Record("AddFolder", {Describe(parent_folder_id), Describe(index)});
  }
  // Tab row 3 and entry e1 with tab 5, moved to parent f at index 2, give "MoveEntries([t:3
  // n:e1/5], f, 2)".
  void MoveEntries(const std::vector<ShellRow>& rows,
                   const std::string& parent_id,
                   int index) override {
    Record("MoveEntries",
           {Describe(rows), Describe(parent_id), Describe(index)});
  }
  // Ids are joined with spaces inside the brackets, and arguments with commas: "MoveTabs([3 5],
  // 0)".
  void MoveTabs(const std::vector<int>& tab_ids, int index) override {
    Record("MoveTabs", {Describe(tab_ids), Describe(index)});
  }
  void MoveRowsIntoTabs(const std::vector<ShellRow>& rows, int index) override {
    Record("MoveRowsIntoTabs", {Describe(rows), Describe(index)});
  }
  // All three arguments are written whatever was dragged, so the URL keeps the second place even
  // when it is empty.
  void DropForSplit(const ShellRow& dragged_row,
                    const std::u16string& dropped_url,
                    const ShellRow& target_row) override {
    Record("DropForSplit", {Describe(dragged_row), Describe(dropped_url),
                            Describe(target_row)});
  }
  void MoveRowsToSpace(const std::vector<ShellRow>& rows,
                       const std::string& space_id) override {
    Record("MoveRowsToSpace", {Describe(rows), Describe(space_id)});
  }
  // The flag is written as a word in third place. Commas in the URL or title are not escaped, so
  // such a line cannot be split back into its arguments reliably.
  void AddDroppedUrl(const std::u16string& url_text,
                     const std::u16string& title,
                     bool into_favorites,
                     const std::string& parent_id,
                     int index) override {
    Record("AddDroppedUrl",
           {Describe(url_text), Describe(title), Describe(into_favorites),
            Describe(parent_id), Describe(index)});
  }
  void RenameRow(const ShellRow& row, const std::u16string& title) override {
    Record("RenameRow", {Describe(row), Describe(title)});
  }
  void EditEntry(const ShellRow& row,
                 const std::u16string& title,
                 const std::u16string& url_text) override {
    Record("EditEntry", {Describe(row), Describe(title), Describe(url_text)});
  }
  void OpenEntry(const ShellRow& row, int how) override {
    Record("OpenEntry", {Describe(row), Describe(how)});
  }
  void CopyRowUrls(const std::vector<ShellRow>& rows) override {
    Record("CopyRowUrls", {Describe(rows)});
  }
  void ApplyRowAction(const ShellRow& row, int action) override {
    Record("ApplyRowAction", {Describe(row), Describe(action)});
  }
  void AddRowsToFavorites(const std::vector<ShellRow>& rows) override {
    Record("AddRowsToFavorites", {Describe(rows)});
  }
  void RemoveRowsFromFavorites(const std::vector<ShellRow>& rows) override {
    Record("RemoveRowsFromFavorites", {Describe(rows)});
  }
  // The list form keeps its brackets even for a single row, which sets "CloseRows([t:3])" apart
  // from "CloseRow(t:3)".
  void CloseRows(const std::vector<ShellRow>& rows) override {
    Record("CloseRows", {Describe(rows)});
  }
  void NewFolderWithRows(const std::vector<ShellRow>& rows) override {
    Record("NewFolderWithRows", {Describe(rows)});
  }
  // The order of the rows is kept, so swapping them gives a different line.
  void CombineIntoSplit(const ShellRow& first,
                        const ShellRow& second) override {
    Record("CombineIntoSplit", {Describe(first), Describe(second)});
  }
  void SetSidebarPinned(bool pinned) override {
    Record("SetSidebarPinned", {Describe(pinned)});
  }
  void OnSectionClicked(int section) override {
    Record("OnSectionClicked", {Describe(section)});
  }
  void ToggleDeviceLayer() override { Record("ToggleDeviceLayer"); }
  void CloseDeviceLayer() override { Record("CloseDeviceLayer"); }
  void OnDeviceLayerEscape() override { Record("OnDeviceLayerEscape"); }
  void ToggleDeviceLayerHeight() override { Record("ToggleDeviceLayerHeight"); }
  void OnDeviceRowActivated(const std::string& row_id,
                            bool background) override {
    Record("OnDeviceRowActivated", {Describe(row_id), Describe(background)});
  }
  void OnDeviceRowChecked(const std::string& row_id) override {
    Record("OnDeviceRowChecked", {Describe(row_id)});
  }
  void OnDeviceRowCommand(const std::string& row_id, int command) override {
    Record("OnDeviceRowCommand", {Describe(row_id), Describe(command)});
  }
  void ToggleDeviceSelection() override { Record("ToggleDeviceSelection"); }
  void OpenPickedDeviceTabs() override { Record("OpenPickedDeviceTabs"); }
  void SavePickedDeviceTabs() override { Record("SavePickedDeviceTabs"); }
  void OpenDeviceSyncSettings() override { Record("OpenDeviceSyncSettings"); }
  void EnterPrivateSpace() override { Record("EnterPrivateSpace"); }
  void LeavePrivateSpace() override { Record("LeavePrivateSpace"); }
  void OnPrivateResetClicked() override { Record("OnPrivateResetClicked"); }

 private:
  // A row as "t:<tab>" for a tab row, "n:<entry>" otherwise, with
  // "/<tab>" when such a row has a tab.
  static std::string Describe(const ShellRow& row) {
    // The kind decides, not the tab id, because other rows can have a tab too.
    if (row.kind == kShellRowTab) {
      return "t:" + base::NumberToString(row.tab_id);
    }
    // A tab id of 0 counts as no tab: entry e1 gives "n:e1" with tab 0 and "n:e1/5" with tab 5.
    return "n:" + row.entry_id +
           (row.tab_id ? "/" + base::NumberToString(row.tab_id) : "");
  }
  static std::string Describe(const std::vector<ShellRow>& rows) {
    std::string out = "[";
    for (const ShellRow& row : rows) {
      // A length above 1 means that something already follows the "[", so a space is due. This
      // works because a described row is at least two characters long. An empty list gives "[]".
      out += (out.size() > 1 ? " " : "") + Describe(row);
    }
    return out + "]";
  }
  static std::string Describe(const std::vector<int>& ids) {
    std::string out = "[";
    for (int id : ids) {
      // Same separator test as for rows; a number always has at least one digit.
      out += (out.size() > 1 ? " " : "") + base::NumberToString(id);
    }
    return out + "]";
  }
  // Returned as it is, so ids and free text look alike in a line.
  static std::string Describe(const std::string& text) { return text; }
  static std::string Describe(const std::u16string& text) {
    return base::UTF16ToUTF8(text);
  }
  // A plain char pointer would land here and print "true", since pointer to bool is a standard
  // conversion and ranks above building a std::string. Pass real strings.
  static std::string Describe(bool value) { return value ? "true" : "false"; }
  static std::string Describe(int value) { return base::NumberToString(value); }
  // Needed beside the int and bool overloads: without it a size_t would convert equally well to
  // either, and the call would be ambiguous.
  static std::string Describe(size_t value) {
    return base::NumberToString(value);
  }
  // A fixed word, so tests can see that a form came back but not what it held.
  static std::string Describe(const ShellSpaceFormResult& result) {
    return "form";
  }
  // Joins the ready-made texts with ", " between them: the name "RenameRow" with "t:3" and "News"
  // becomes "RenameRow(t:3, News)". Tests compare these lines as text, so a change of format here
  // affects every recorded call.
  void Record(const char* name, std::vector<std::string> args = {}) {
    std::string call = std::string(name) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
      // No comma before the first argument.
      call += (i ? ", " : "") + args[i];
    }
    calls_.push_back(call + ")");
  }

  std::vector<std::string> calls_;
  // Until told otherwise, focus did not come by Tab.
  bool focus_from_tab_ = false;
  int keys_returned_ = 0;
  int tab_focus_asked_ = 0;
  int escapes_ = 0;
  // Until told otherwise, an Escape is reported as not handled.
  bool escape_handled_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_SIDEBAR_DELEGATE_H_
