// The sidebar's content view: a pin button over an outline of the current
// space's favorites and open tabs. New rows reach the outline in place when
// the shape of the tree is unchanged and by a full reload otherwise, with
// the selection, folder expansion and scroll position kept and the active
// row revealed when it changes. The content is the outline's data source
// and delegate: it dresses each cell from its row and keeps the sidebar's
// own selection rules. It reports user actions to the sidebar delegate.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "halvex/browser/ui/mac/shell_notices_mac.h"
#include "halvex/browser/ui/mac/shell_now_playing_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_peek_mac.h"
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"
#include "halvex/browser/ui/mac/shell_space_form_mac.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_drop_targets.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_popover.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_table_view.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_run_loop.h"
#include "ui/gfx/image/image.h"

namespace halvex {

class ShellDownloadsDelegate;
class ShellNoticesDelegate;
class ShellSidebarDelegate;

using SidebarItems = std::vector<mac::Strong<HalvexSidebarItem>>;

class HalvexSidebarContent : public NSView,
                             public NSOutlineViewDataSource,
                             public NSOutlineViewDelegate {
 public:
  // initWithDelegate:
  explicit HalvexSidebarContent(ShellSidebarDelegate* delegate);
  ~HalvexSidebarContent() override;

  // Forgets the delegates: afterwards nothing reaches the window.
  void detachDelegate();
  ShellSidebarDelegate* delegate() const { return delegate_; }

  // New rows: nothing when both lists and the favicons are unchanged; in
  // place when the tree keeps its shape; else a full reload.
  void setEntryRows(const std::vector<ShellRow>& entries,
                    const std::vector<ShellRow>& tabs);
  // Kept for the next rows; a changed map redraws every shown row then.
  void setFavicons(const std::map<std::string, gfx::Image>& favicons);
  // Stores both and reloads.
  void setLibraryCollapsed(bool library, bool tabs);
  void setDownloadsDelegate(ShellDownloadsDelegate* delegate);
  void setDownloads(const ShellDownloads& downloads);
  void setNoticesDelegate(ShellNoticesDelegate* delegate);
  void setNotices(const ShellNotices& notices);
  // Scrolls the entry's row into view and flashes it, now or once the row
  // is shown.
  void revealEntry(const std::string& entry_id);
  // Scrolls to the row and starts editing its name.
  void beginRenameEntry(const std::string& entry_id);
  void setPinned(bool pinned);
  void setSpaceRows(const std::vector<ShellSpaceRow>& rows);
  void setPrivateMode(const ShellPrivateMode& mode);
  void setNowPlaying(const std::vector<ShellNowPlaying>& pages);
  void setDeviceLayer(const ShellDeviceLayer& layer);
  // Opens the downloads list above the downloads line while it shows.
  void showDownloadsList();

  // What the user does on the sidebar's own controls.
  void rowClicked(NSObject* sender);
  void starClicked(NSView* button);
  void closeClicked(NSView* button);
  void pipClicked(NSView* button);
  void newTabClicked();
  void pinClicked();
  void spaceAddRequested();
  void devicesToggled();
  void privateResetClicked();
  void privateBackClicked();
  // A space was chosen: the list slides there beside its peek, or the
  // window switches at once when no peek can be shown.
  void spaceChosen(NSInteger index);
  // Shows the peek of another space beside the list; NO for an index
  // outside the spaces or without a delegate.
  bool showPeek(NSInteger index);
  // Places the private space's peek: ring, icon and capsule.
  void updatePrivatePeek();
  // 0 go to the page, 1 play or pause it, 2 picture in picture for it.
  void nowPlaying(int action, int32_t tab_id);

  const std::vector<ShellRow>& entryRows() const { return entry_rows_; }
  const std::vector<ShellRow>& tabRows() const { return tab_rows_; }
  const std::map<std::string, gfx::Image>& favicons() const {
    return favicons_;
  }
  bool libraryCollapsed() const { return library_collapsed_; }
  bool tabsCollapsed() const { return tabs_collapsed_; }
  ShellDownloadsDelegate* downloadsDelegate() const {
    return downloads_presenter_->delegate();
  }
  const ShellDownloads& downloads() const {
    return *downloads_presenter_->downloads();
  }
  ShellNoticesDelegate* noticesDelegate() const { return notices_->delegate(); }
  const std::vector<ShellNotice>& notices() const {
    return notices_->notices().items;
  }
  bool noticesExpanded() const { return notices_->notices().expanded; }
  // The entry waiting to be revealed; empty when none.
  const std::string& revealedEntry() const { return reveal_entry_; }
  // The entry or folder whose name is being edited; empty when none.
  const std::string& renamingEntry() const { return renaming_entry_; }
  bool isPinned() const { return pinned_; }
  const std::vector<ShellSpaceRow>& spaceRows() const { return space_rows_; }
  const ShellPrivateMode& privateMode() const { return private_mode_; }
  const std::vector<ShellNowPlaying>& nowPlaying() const {
    return now_playing_->items();
  }
  const ShellDeviceLayer& deviceLayer() const {
    return device_clip_->deviceLayer();
  }
  const std::string& currentSpace() const { return current_space_; }
  const std::u16string& spaceName() const { return space_name_; }
  const std::string& spaceColor() const { return space_color_; }
  const std::map<std::string, double>& offsets() const { return offsets_; }
  const std::optional<double>& pendingRestore() const {
    return restore_offset_;
  }
  double restoreUntil() const { return restore_until_; }
  bool listCovered() const { return list_covered_; }

  // The views.
  NSButton* pinButton() const { return pin_button_.get(); }
  HalvexSidebarOutline* outline() const { return outline_.get(); }
  NSScrollView* scrollView() const { return scroll_.get(); }
  HalvexDropHint* dropHint() const { return drop_hint_.get(); }
  HalvexSpaceBar* spaceBar() const { return space_bar_.get(); }
  HalvexDeviceLayerClip* deviceClip() const { return device_clip_.get(); }
  HalvexDownloadsPresenter* downloadsPresenter() const {
    return downloads_presenter_.get();
  }
  HalvexDownloadsLine* downloadsLine() const { return downloads_line_.get(); }
  HalvexNowPlayingLine* nowPlayingLine() const { return now_playing_.get(); }
  HalvexNoticesStack* noticesStack() const { return notices_.get(); }
  NSBox* globalLine() const { return global_line_.get(); }
  HalvexPrivateTint* privateTint() const { return private_tint_.get(); }
  NSTextField* privateNote() const { return private_note_.get(); }
  HalvexResetButton* privateReset() const { return private_reset_.get(); }
  HalvexSidebarPeek* privatePeek() const { return private_peek_.get(); }
  HalvexPrivateRing* privatePeekRing() const {
    return private_peek_ring_.get();
  }
  NSImageView* privatePeekIcon() const { return private_peek_icon_.get(); }
  NSView* privatePeekCapsule() const { return private_peek_capsule_.get(); }
  HalvexSidebarItem* librarySection() const { return library_section_.get(); }
  HalvexSidebarItem* tabsSection() const { return tabs_section_.get(); }
  NSRect listFrame() const { return list_frame_; }
  const std::set<std::string>& openFolders() const { return open_folders_; }
  const std::set<std::string>& closedFolders() const { return closed_folders_; }
  int64_t hoveredRow() const { return hovered_row_; }
  // Cells dressed from their rows so far.
  int64_t cellsConfigured() const { return cells_configured_; }
  // Full reloads so far.
  int64_t reloads() const { return reloads_; }

  // A row's key: "t:" + tab id for a tab row, "n:" + entry id for a
  // favorite or folder.
  static std::string rowKey(const ShellRow& row);
  // "t:" + tab id for a tab row, "e:" + entry id for a favorite.
  static std::string faviconKey(const ShellRow& row);
  // The row or, recursively, one of its children is active.
  static bool hasActiveRow(const ShellRow& row);

  // The row model.
  static bool itemsSameShapeAs(const SidebarItems& items,
                               const std::vector<ShellRow>& rows);
  void updateItems(const SidebarItems& items,
                   const std::vector<ShellRow>& rows,
                   bool all,
                   NSMutableIndexSet* changed);
  bool updateRowsInPlace(bool all);
  void showRows();
  void reload();
  static SidebarItems itemsFor(const std::vector<ShellRow>& rows);
  void expandFolders(const SidebarItems& items);
  void rememberFolder(HalvexSidebarItem* item, bool open);
  std::string activeKey() const;
  void revealActiveIfChanged(bool reveal);
  void revealPending();
  // Scrolling the list: to an offset, back to a remembered one, and the
  // list's place.
  void scrollListTo(double offset);
  // Scrolls `scroll` to `y`, or as far as it goes; YES when `y` was
  // reached.
  static bool scrollList(NSScrollView* scroll, double y);
  void restoreOffset();
  void placeSlide();

  // Cells and selection.
  void updateCloseButton(HalvexSidebarCell* cell, NSInteger row);
  NSIndexSet withCurrentRow(const NSIndexSet& rows) const;
  void clearSelection();
  // The selected rows, in the list's order.
  std::vector<ShellRow> selectedRows() const;
  // selectedRows while the list is the window's first responder; otherwise
  // empty.
  std::vector<ShellRow> keyboardSelection() const;
  const std::optional<std::string>& selectionAnchor() const {
    return selection_anchor_;
  }
  // Marks every row view by the outline's selection.
  void markRowView(NSTableRowView* view, NSInteger row) const;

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
  // Escape reached the list: clears a selection, else asks the delegate.
  bool escaped();
  // The pointer is over outline row `row` (-1: none).
  void setHoveredRow(NSInteger row);

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  bool performAction(SEL action, NSObject* sender) override;

  // NSOutlineViewDataSource:
  NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView* outline,
                                              NSObject* item) override;
  NSObject* outlineViewChildOfItem(NSOutlineView* outline,
                                   NSInteger index,
                                   NSObject* item) override;
  bool outlineViewIsItemExpandable(NSOutlineView* outline,
                                   NSObject* item) override;

  // NSOutlineViewDelegate:
  mac::Strong<NSView> outlineViewViewForTableColumnItem(
      NSOutlineView* outline,
      NSTableColumn* column,
      NSObject* item) override;
  double outlineViewHeightOfRowByItem(NSOutlineView* outline,
                                      NSObject* item) override;
  mac::Strong<NSTableRowView> outlineViewRowViewForItem(
      NSOutlineView* outline,
      NSObject* item) override;
  bool outlineViewShouldExpandItem(NSOutlineView* outline,
                                   NSObject* item) override;
  bool outlineViewShouldShowOutlineCellForItem(NSOutlineView* outline,
                                               NSObject* item) override;
  NSIndexSet outlineViewSelectionIndexesForProposedSelection(
      NSOutlineView* outline,
      const NSIndexSet& proposed) override;
  void outlineViewSelectionDidChange(const NSNotification& note) override;
  void outlineViewItemDidExpand(const NSNotification& note) override;
  void outlineViewItemDidCollapse(const NSNotification& note) override;
  void outlineViewDidAddRowViewForRow(NSOutlineView* outline,
                                      NSTableRowView* row_view,
                                      NSInteger row) override;

  // Drag and drop of rows and links, the slide between spaces, and
  // switching spaces while dragging.
  mac::Strong<NSPasteboardItem> outlineViewPasteboardWriterForItem(
      NSOutlineView* outline,
      NSObject* item) override;
  void outlineViewDraggingSessionWillBegin(
      NSOutlineView* outline,
      NSDraggingSession* session,
      NSPoint screen_point,
      const std::vector<NSObject*>& items) override;
  void outlineViewDraggingSessionEnded(NSOutlineView* outline,
                                       NSDraggingSession* session,
                                       NSPoint screen_point,
                                       NSDragOperation operation) override;
  NSDragOperation outlineViewValidateDrop(NSOutlineView* outline,
                                          NSDraggingInfo* info,
                                          NSObject* item,
                                          NSInteger index) override;
  bool outlineViewAcceptDrop(NSOutlineView* outline,
                             NSDraggingInfo* info,
                             NSObject* item,
                             NSInteger index) override;
  void setDragImagesFor(NSDraggingSession* session,
                        const std::vector<NSObject*>& items);
  // The outline items a drag carries; nullopt for a drag of links or of
  // rows this sidebar does not list.
  std::optional<SidebarItems> draggedItemsFor(NSDraggingInfo* info) const;
  // Measures the list into the drop list and asks where the drop lands.
  ShellDropTarget dropTargetFor(NSDraggingInfo* info);
  void showDropHint(const ShellDropTarget* target);
  void clearDropHint();
  void listScrolled();
  void scrollForDrop(NSDraggingInfo* info);
  HalvexSidebarItem* sectionOf(NSObject* item) const;
  // The current space's index in the space rows; -1 when none is current.
  NSInteger currentSpaceIndex() const;
  void moveRows(const std::vector<ShellRow>* rows,
                NSInteger origin,
                NSInteger target);
  // Asks as a sheet whether tabs may reopen in `space`; `perform` runs on
  // "Move", `cancel` (may be null) otherwise.
  void askBeforeReopening(const std::vector<std::u16string>* titles,
                          const ShellSpaceRow* space,
                          base::OnceClosure perform,
                          base::OnceClosure cancel);
  void watchDrag();
  void watchDragPastLeftEdge();
  void dragEndedForced(bool forced);
  void returnToSpace(NSInteger index, int32_t tries);
  NSInteger spaceDropTargetFor(NSDraggingInfo* info) const;
  void setSpaceDropTarget(NSInteger index);
  void scheduleSpringTimer(double seconds);
  void springTimerFired();
  void trackDragEdgeAt(NSPoint point);
  void scheduleEdgeTimer(double seconds);
  void edgeTimerFired();
  void stopEdgeTimer();
  // A drag left the list or the view: the edge timer stops unless the
  // pointer is still over the sidebar.
  void dragLeftPart();
  mac::Strong<HalvexSidebarPeek> buildPeek(NSInteger index);
  mac::Strong<NSScrollView> takeListForPreview(double width);
  void removePeeks();
  void removeSwipeMonitor();
  bool handleSwipe(NSEvent* event);
  void followSwipe();
  void finishSwipe(bool ended, double timestamp);
  void settleTo(double target, bool commit);
  void settleStep();
  void endSlide();
  void showPrivatePeek();
  // NSView (a drop destination for the space bar and the view's edges):
  uint64_t draggingEntered(NSDraggingInfo* info) override;
  uint64_t draggingUpdated(NSDraggingInfo* info) override;
  void draggingExited(NSDraggingInfo* info) override;
  bool prepareForDragOperation(NSDraggingInfo* info) override;
  bool performDragOperation(NSDraggingInfo* info) override;
  void viewDidMoveToWindow() override;
  // State for tests.
  NSInteger dragOrigin() const { return drag_origin_; }
  bool dropTaken() const { return drop_taken_; }
  const ShellDropList& dropList() const { return drop_list_; }
  bool dropSplit() const { return drop_split_; }
  const ShellRow& dropSplitRow() const { return drop_split_row_; }
  bool overList() const { return over_list_; }
  NSInteger spaceDropTarget() const { return space_drop_target_; }
  int64_t edgeDirection() const { return edge_direction_; }
  bool edgeArmed() const { return edge_timer_ != nullptr; }
  bool dragWatched() const { return drag_watch_ != nullptr; }
  int32_t slideState() const { return slide_; }
  double slideX() const { return slide_x_; }
  NSInteger slideTarget() const { return slide_target_; }
  bool privatePast() const { return private_past_; }
  HalvexSidebarPeek* peekHolder() const { return peek_holder_.get(); }
  bool swipeMonitored() const { return swipe_monitor_ != nullptr; }
  // Context menus, their space images, and the favorite editor by id
  // (showConfirmation above asks its questions as sheets).
  // What a menu opened on outline row `row` (-1: below the rows) is for;
  // a right-click outside the selection drops the selection.
  ShellMenuTarget menuTargetForRow(NSInteger row);
  // Null without a delegate or when the window offers no items.
  mac::Strong<NSMenu> menuForRow(NSInteger row);
  // The space bar's menu for the space icon at `index`; any other index
  // stands for the bar itself.
  mac::Strong<NSMenu> menuForSpaceAt(NSInteger index);
  mac::Strong<NSMenu> menuForTarget(const ShellMenuTarget* target);
  // The image of a "space" item naming one of the space rows; null for
  // every other item.
  NSImage menuImageForItem(const ShellContextMenuItem& item) const;
  // Opens the favorite editor for the first shown favorite row of
  // `entry_id`; rows hidden in collapsed folders or sections are not found.
  void showEntryEditor(const std::string& entry_id);
  // Opens the favorite editor for `item`.
  virtual void showEditorForItem(HalvexSidebarItem* item);
  // The keyboard on the list, renaming in place, the favorite editor and
  // the new-space form.
  // The key of an outline item: "s:lib" or "s:tabs" for a section, the
  // row's key otherwise; empty for none.
  static std::string keyOfItem(const HalvexSidebarItem* item);
  // The first outline row whose item has the key row's key; -1 for none.
  int64_t keyRow() const;
  const std::string& keyKey() const { return key_key_; }
  const std::string& keyAnchor() const { return key_anchor_; }
  NSView* keyRing() const { return key_ring_.get(); }
  void setKeyRow(int64_t row);
  void placeKeyRing();
  void keysChanged(bool gained);
  bool handleKey(NSEvent* event);
  void extendSelectionFrom(int64_t from, int64_t to);
  void moveKeyRowBy(int32_t delta);
  void runMenuCommandForRow(const char* command, const ShellRow* row);
  void activateItem(HalvexSidebarItem* item, int64_t row);
  bool renaming() const { return renaming_; }
  void renameEntryNow(const std::string* entry_id);
  void beginRenameItem(HalvexSidebarItem* item);
  void finishRename(const ShellRow* row,
                    const std::u16string& title,
                    bool cancelled);
  void endRename(const ShellRow* row, const std::u16string* title);
  int64_t indexOfRow(const ShellRow* row) const;
  NSPopover* editPopover() const { return edit_popover_.get(); }
  // Opens the form above the space bar; the answer goes to the delegate.
  void showNewSpaceForm(const ShellSpaceForm* form);
  HalvexNewSpaceForm* spaceForm() const { return space_form_.get(); }

 private:
  HalvexSidebarItem* ItemAt(NSInteger row) const;
  mac::Strong<NSView> HeaderCell();
  mac::Strong<NSView> RowCell(HalvexSidebarItem* item);
  // The favicon of `key`, a letter icon, or the globe.
  NSImage IconFor(const std::string& key,
                  const std::u16string& title,
                  const std::u16string& url) const;
  void KeysChanged(bool has);
  // Teardown: ends a tracked drag and a running slide.
  void EndDragAndSlide();

  // The row of the sender inside the outline, or -1 when it sits in none.
  NSInteger RowOfButton(NSView* button) const;
  // The list's bottom edge above the hosted lines and the private block;
  // places those as it goes.
  double PlaceLines(double width, double height);

  ShellSidebarDelegate* delegate_;
  base::RepeatingClosure keys_gone_;
  ShellPrivateMode private_mode_;
  mac::Strong<HalvexPrivateTint> private_tint_;
  mac::Strong<NSTextField> private_note_;
  mac::Strong<HalvexResetButton> private_reset_;
  mac::Strong<HalvexSidebarPeek> private_peek_;
  mac::Strong<HalvexPrivateRing> private_peek_ring_;
  mac::Strong<NSImageView> private_peek_icon_;
  mac::Strong<NSView> private_peek_capsule_;
  mac::Strong<NSTextField> private_peek_label_;
  bool private_slide_ = false;
  bool private_past_ = false;
  mac::Strong<NSButton> pin_button_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexSidebarOutline> outline_;
  mac::Strong<NSTableColumn> column_;
  mac::Strong<HalvexDropHint> drop_hint_;
  mac::Strong<NSObject> scroll_observer_;
  mac::Strong<HalvexSpaceBar> space_bar_;
  mac::Strong<HalvexDeviceLayerClip> device_clip_;
  bool list_covered_ = false;
  std::string reveal_entry_;
  std::string active_key_;
  mac::Strong<HalvexDownloadsPresenter> downloads_presenter_;
  mac::Strong<HalvexDownloadsLine> downloads_line_;
  mac::Strong<HalvexNowPlayingLine> now_playing_;
  mac::Strong<HalvexNoticesStack> notices_;
  mac::Strong<NSBox> global_line_;
  mac::Strong<HalvexSidebarItem> library_section_;
  mac::Strong<HalvexSidebarItem> tabs_section_;
  std::map<std::string, gfx::Image> favicons_;
  bool favicons_changed_ = false;
  std::vector<ShellRow> entry_rows_;
  std::vector<ShellRow> tab_rows_;
  std::set<std::string> open_folders_;
  std::set<std::string> closed_folders_;
  bool pinned_ = false;
  bool library_collapsed_ = false;
  bool tabs_collapsed_ = false;
  std::u16string space_name_;
  std::string space_color_;
  int64_t hovered_row_ = -1;
  bool reloading_ = false;
  bool over_list_ = false;
  bool own_expansion_ = false;
  bool renaming_ = false;
  bool rows_pending_ = false;
  std::string renaming_entry_;
  NSRect list_frame_;
  // The slide between spaces: 0 while idle; the space being slid to and
  // the list's sideways offset.
  int32_t slide_ = 0;
  NSInteger slide_target_ = -1;
  double slide_x_ = 0;
  std::vector<ShellSpaceRow> space_rows_;
  std::string current_space_;
  std::map<std::string, double> offsets_;
  std::optional<double> restore_offset_;
  double restore_until_ = 0;
  std::optional<std::string> selection_anchor_;
  int64_t cells_configured_ = 0;
  int64_t reloads_ = 0;
  // Drag and drop, the slide between spaces and switching spaces while
  // dragging.
  SidebarItems dragged_;
  bool dragging_here_ = false;
  ShellDropList drop_list_;
  SidebarItems drop_items_;
  bool drop_noop_ = false;
  bool drop_split_ = false;
  ShellRow drop_split_row_ = [] {
    ShellRow row;
    row.kind = kShellRowTab;
    return row;
  }();
  NSInteger drag_origin_ = -1;
  bool drop_taken_ = false;
  mac::Strong<NSTimer> drag_watch_;
  mac::Strong<NSTimer> edge_timer_;
  int64_t edge_direction_ = 0;
  bool edge_past_left_ = false;
  NSInteger space_drop_target_ = -1;
  mac::Strong<NSTimer> spring_timer_;
  bool slide_commit_ = false;
  bool slide_arrived_ = false;
  bool slide_next_ = false;
  mac::Strong<NSTimer> slide_timer_;
  double settle_start_ = 0;
  double settle_duration_ = 0;
  double settle_from_ = 0;
  double settle_to_ = 0;
  int32_t slide_generation_ = 0;
  mac::Strong<HalvexSidebarPeek> peek_holder_;
  std::map<NSInteger, mac::Strong<HalvexSidebarPeek>> peeks_;
  mac::Strong<NSObject> swipe_monitor_;
  bool swipe_inside_ = false;
  bool swipe_decided_ = false;
  bool swipe_captured_ = false;
  double swipe_ = 0;
  double swipe_vertical_ = 0;
  double swipe_recent_ = 0;
  double swipe_last_move_ = 0;

  // The keyboard on the list, renaming, the favorite editor and the form.
  std::string key_key_;
  std::string key_anchor_;
  mac::Strong<NSView> key_ring_;
  mac::Strong<NSPopover> edit_popover_;
  std::vector<mac::Strong<NSObject>> edit_targets_;
  mac::Strong<HalvexNewSpaceForm> space_form_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTENT_MAC_H_
