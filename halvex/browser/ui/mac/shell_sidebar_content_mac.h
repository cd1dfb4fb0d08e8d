// The sidebar's content view: it keeps what the shell window last sent it,
// holds the keyboard for the list and reports to the sidebar delegate. The
// list, its cells and the hosted lines draw from these records.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_view.h"
#include "ui/gfx/image/image.h"

namespace halvex {

class ShellDownloadsDelegate;
class ShellNoticesDelegate;
class ShellSidebarDelegate;

class HalvexSidebarContent : public NSView {
 public:
  // initWithDelegate:
  explicit HalvexSidebarContent(ShellSidebarDelegate* delegate);
  ~HalvexSidebarContent() override;

  // Forgets the delegates: afterwards nothing reaches the window.
  void detachDelegate();
  ShellSidebarDelegate* delegate() const { return delegate_; }

  // The records, kept as last given.
  void setEntryRows(const std::vector<ShellRow>& entries,
                    const std::vector<ShellRow>& tabs);
  void setFavicons(const std::map<std::string, gfx::Image>& favicons);
  void setLibraryCollapsed(bool library, bool tabs);
  void setDownloadsDelegate(ShellDownloadsDelegate* delegate);
  void setDownloads(const ShellDownloads& downloads);
  void setNoticesDelegate(ShellNoticesDelegate* delegate);
  void setNotices(const std::vector<ShellNotice>& notices, bool expanded);
  void revealEntry(const std::string& entry_id);
  // Scrolls to the row and starts editing its name.
  void beginRenameEntry(const std::string& entry_id);
  void setPinned(bool pinned);
  void setSpaceRows(const std::vector<ShellSpaceRow>& rows);
  void setPrivateMode(const ShellPrivateMode& mode);
  void setNowPlaying(const std::vector<ShellNowPlaying>& pages);
  void setDeviceLayer(const ShellDeviceLayer& layer);

  const std::vector<ShellRow>& entryRows() const { return entry_rows_; }
  const std::vector<ShellRow>& tabRows() const { return tab_rows_; }
  const std::map<std::string, gfx::Image>& favicons() const {
    return favicons_;
  }
  bool libraryCollapsed() const { return library_collapsed_; }
  bool tabsCollapsed() const { return tabs_collapsed_; }
  ShellDownloadsDelegate* downloadsDelegate() const {
    return downloads_delegate_;
  }
  const ShellDownloads& downloads() const { return downloads_; }
  ShellNoticesDelegate* noticesDelegate() const { return notices_delegate_; }
  const std::vector<ShellNotice>& notices() const { return notices_; }
  bool noticesExpanded() const { return notices_expanded_; }
  const std::string& revealedEntry() const { return revealed_entry_; }
  // The entry or folder whose name is being edited; empty when none.
  const std::string& renamingEntry() const { return renaming_entry_; }
  bool isPinned() const { return pinned_; }
  const std::vector<ShellSpaceRow>& spaceRows() const { return space_rows_; }
  const ShellPrivateMode& privateMode() const { return private_mode_; }
  const std::vector<ShellNowPlaying>& nowPlaying() const {
    return now_playing_;
  }
  const ShellDeviceLayer& deviceLayer() const { return device_layer_; }

  // A row's key: "t:" + tab id for a tab row, "n:" + entry id for a
  // favorite or folder.
  static std::string rowKey(const ShellRow& row);
  // The selection, by row key: it holds across row updates, and rows that
  // are gone drop out of it.
  void selectRowsWithKeys(std::set<std::string> keys);
  const std::set<std::string>& selectedRowKeys() const {
    return selected_keys_;
  }
  // The selected rows in the list's order: favorites (folders before their
  // rows), then tabs.
  std::vector<ShellRow> selectedRows() const;
  // selectedRows while the list is the window's first responder; otherwise
  // empty.
  std::vector<ShellRow> keyboardSelection() const;

  // The keyboard: the list has it while it is the window's first
  // responder.
  bool hasKeys() const;
  // Gives the list the keyboard; NO without a window or without rows.
  bool takeKeys();
  // Focus came by the Tab key just now (asked of the delegate).
  bool focusIsFromTab();
  // Hands the keyboard back to the page.
  void giveKeysBack();
  // Called when the list loses the keyboard.
  void setKeysGone(base::RepeatingClosure block) {
    keys_gone_ = std::move(block);
  }
  // The unpinned panel must stay out (the list has the keyboard).
  bool keepsPanelOut() const;
  // `view` is one of the sidebar's controls, not its bare background.
  bool isControl(const NSView* view) const;
  // Asks a confirmation as a sheet; NO when it cannot be shown.
  bool showConfirmation(const ShellSidebarConfirmation* question);

  // NSView:
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  bool resignFirstResponder() override;

 private:
  ShellSidebarDelegate* delegate_;
  ShellDownloadsDelegate* downloads_delegate_ = nullptr;
  ShellNoticesDelegate* notices_delegate_ = nullptr;
  std::vector<ShellRow> entry_rows_;
  std::vector<ShellRow> tab_rows_;
  std::map<std::string, gfx::Image> favicons_;
  bool library_collapsed_ = false;
  bool tabs_collapsed_ = false;
  ShellDownloads downloads_;
  std::vector<ShellNotice> notices_;
  bool notices_expanded_ = false;
  std::string renaming_entry_;
  std::string revealed_entry_;
  bool pinned_ = true;
  std::vector<ShellSpaceRow> space_rows_;
  ShellPrivateMode private_mode_;
  std::vector<ShellNowPlaying> now_playing_;
  ShellDeviceLayer device_layer_;
  std::set<std::string> selected_keys_;
  base::RepeatingClosure keys_gone_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_
