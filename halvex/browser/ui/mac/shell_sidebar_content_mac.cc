#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

HalvexSidebarContent::HalvexSidebarContent(ShellSidebarDelegate* delegate)
    : delegate_(delegate) {}

HalvexSidebarContent::~HalvexSidebarContent() = default;

void HalvexSidebarContent::detachDelegate() {
  delegate_ = nullptr;
  downloads_delegate_ = nullptr;
  notices_delegate_ = nullptr;
}

void HalvexSidebarContent::setEntryRows(const std::vector<ShellRow>& entries,
                                        const std::vector<ShellRow>& tabs) {
  entry_rows_ = entries;
  tab_rows_ = tabs;
}

void HalvexSidebarContent::setFavicons(
    const std::map<std::string, gfx::Image>& favicons) {
  favicons_ = favicons;
}

void HalvexSidebarContent::setLibraryCollapsed(bool library, bool tabs) {
  library_collapsed_ = library;
  tabs_collapsed_ = tabs;
}

void HalvexSidebarContent::setDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  downloads_delegate_ = delegate;
}

void HalvexSidebarContent::setDownloads(const ShellDownloads& downloads) {
  downloads_ = downloads;
}

void HalvexSidebarContent::setNoticesDelegate(ShellNoticesDelegate* delegate) {
  notices_delegate_ = delegate;
}

void HalvexSidebarContent::setNotices(const std::vector<ShellNotice>& notices,
                                      bool expanded) {
  notices_ = notices;
  notices_expanded_ = expanded;
}

void HalvexSidebarContent::revealEntry(const std::string& entry_id) {
  revealed_entry_ = entry_id;
}

void HalvexSidebarContent::beginRenameEntry(const std::string& entry_id) {
  revealed_entry_ = entry_id;
  renaming_entry_ = entry_id;
}

void HalvexSidebarContent::setPinned(bool pinned) {
  pinned_ = pinned;
}

void HalvexSidebarContent::setSpaceRows(
    const std::vector<ShellSpaceRow>& rows) {
  space_rows_ = rows;
}

void HalvexSidebarContent::setPrivateMode(const ShellPrivateMode& mode) {
  private_mode_ = mode;
}

void HalvexSidebarContent::setNowPlaying(
    const std::vector<ShellNowPlaying>& pages) {
  now_playing_ = pages;
}

void HalvexSidebarContent::setDeviceLayer(const ShellDeviceLayer& layer) {
  device_layer_ = layer;
}

// static
std::string HalvexSidebarContent::rowKey(const ShellRow& row) {
  return row.kind == 1 ? "t:" + base::NumberToString(row.tab_id)
                       : "n:" + row.entry_id;
}

void HalvexSidebarContent::selectRowsWithKeys(std::set<std::string> keys) {
  selected_keys_ = std::move(keys);
}

std::vector<ShellRow> HalvexSidebarContent::selectedRows() const {
  std::vector<ShellRow> selected;
  if (selected_keys_.empty()) {
    return selected;
  }
  // Depth first: a folder, then the rows under it.
  std::vector<const ShellRow*> pending;
  auto push_all = [&pending](const std::vector<ShellRow>& rows) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      pending.push_back(&*it);
    }
  };
  for (const std::vector<ShellRow>* rows : {&tab_rows_, &entry_rows_}) {
    push_all(*rows);
  }
  while (!pending.empty()) {
    const ShellRow* row = pending.back();
    pending.pop_back();
    if (selected_keys_.count(rowKey(*row))) {
      selected.push_back(*row);
    }
    push_all(row->children);
  }
  return selected;
}

std::vector<ShellRow> HalvexSidebarContent::keyboardSelection() const {
  return hasKeys() ? selectedRows() : std::vector<ShellRow>();
}

bool HalvexSidebarContent::hasKeys() const {
  return window() && window()->firstResponder() == this;
}

bool HalvexSidebarContent::takeKeys() {
  if (!window() || (entry_rows_.empty() && tab_rows_.empty())) {
    return false;
  }
  window()->makeFirstResponder(this);
  return hasKeys();
}

bool HalvexSidebarContent::focusIsFromTab() {
  return delegate_ && delegate_->TakeTabKeyFocus();
}

void HalvexSidebarContent::giveKeysBack() {
  if (delegate_) {
    delegate_->ReturnKeysToPage();
  }
}

bool HalvexSidebarContent::keepsPanelOut() const {
  return hasKeys();
}

bool HalvexSidebarContent::isControl(const NSView* view) const {
  return view && view != this;
}

bool HalvexSidebarContent::showConfirmation(
    const ShellSidebarConfirmation* question) {
  // The question needs the window's menu source to answer to and a window
  // to put the sheet on; the sheet itself belongs to the confirmation view,
  // which this sidebar does not have, so no question is shown and the
  // caller forgets it.
  return false;
}

bool HalvexSidebarContent::resignFirstResponder() {
  if (keys_gone_) {
    keys_gone_.Run();
  }
  return true;
}

}  // namespace halvex
