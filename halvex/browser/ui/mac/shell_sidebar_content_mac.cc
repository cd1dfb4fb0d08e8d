/*
 * Builds the sidebar view and keeps its outline list in step with the rows, spaces, private mode
 * and device layer it is given. New rows arrive through setEntryRows, which either patches the
 * existing items in place or rebuilds them with reload; the outline then asks this object, its
 * data source and delegate, for items, cells and selection. Clicks go the other way, to delegate_,
 * which is null after detachDelegate and so is checked before use. Selection survives a rebuild by
 * row key, not row number. setSpaceRows should run before the new space's rows arrive, because it
 * saves the old list's scroll offset.
 */
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/user_defaults.h"
#include "ui/gfx/image/image_mac.h"

namespace halvex {

namespace {

constexpr double kRowHeight = 37;
constexpr double kNewTabHeight = 53;
constexpr double kListTop = 35;
// Matches kDownloadsTop less kLineHeight (79 - 37 = 42), so the list or the next line ends at the
// same height above the bottom edge whether or not the downloads line is shown. It also leaves 4
// points above the 38 point space bar.
constexpr double kListBottomInset = 42;
constexpr double kSpaceBarHeight = 38;
constexpr double kLineHeight = 37;
constexpr double kDownloadsTop = 79;
constexpr double kPeekRing = 46;
constexpr double kResetHeight = 36;
constexpr char kPipIdentifier[] = "halvex-pip";
constexpr char kRowIdentifier[] = "row";
constexpr char kHeaderIdentifier[] = "header";
constexpr char kNewTabIdentifier[] = "newtab";
constexpr char kUrlType[] = "public.url";
constexpr char kStringType[] = "public.utf8-plain-text";

HalvexSidebarItem* AsItem(NSObject* item) {
  return static_cast<HalvexSidebarItem*>(item);
}

// The item an expand or collapse notification is about; null for none.
HalvexSidebarItem* ItemOf(const NSNotification& note) {
  auto it = note.userInfo.find(NSOutlineViewItemKey);
  return it == note.userInfo.end() ? nullptr : AsItem(it->second.get());
}

// The number of rows that are not folders, through every folder.
int CountEntries(const std::vector<ShellRow>& rows) {
  int count = 0;
  for (const ShellRow& row : rows) {
    // A folder adds what it holds and nothing for itself: one loose entry beside a folder of two
    // gives 3, and an empty folder gives 0.
    count += row.kind == kShellRowFolder ? CountEntries(row.children) : 1;
  }
  return count;
}

// Calls `method` on the content while it lives.
template <typename... Args>
auto Weakly(HalvexSidebarContent* content,
            void (HalvexSidebarContent::*method)(Args...)) {
  // The callback holds the content weakly, so a subview that keeps it creates no ownership cycle,
  // and a call after the content is gone does nothing. Callbacks that must return a value are
  // written out in the constructor, since this one has no result to give for a dead content.
  return base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak,
         void (HalvexSidebarContent::*method)(Args...), Args... args) {
        if (HalvexSidebarContent* c = weak.get()) {
          (c->*method)(args...);
        }
      },
      mac::Weak<HalvexSidebarContent>(content), method);
}

}  // namespace

// Builds the subviews and wires their callbacks, with weak references back to this view. The order
// of creation matters in places: the drop hint and the peek are inserted relative to scroll_, and
// the final setPinned and reload need the button, the sections and the outline to exist.
HalvexSidebarContent::HalvexSidebarContent(ShellSidebarDelegate* delegate)
    : delegate_(delegate) {
  setClipsToBounds(true);

  private_tint_ = mac::Make<HalvexPrivateTint>();
  private_tint_->setHidden(true);
  addSubview(private_tint_.get());

  pin_button_ = mac::Make<NSButton>();
  pin_button_->setBordered(false);
  pin_button_->setTitle(u"");
  pin_button_->setImage(SidebarSymbol("sidebar.left", 14));
  pin_button_->setImageOnly(true);
  pin_button_->setTarget(this);
  pin_button_->setAction(SEL("pinClicked:"));
  addSubview(pin_button_.get());

  // The two sections are made once and live as long as the view, while their children are replaced
  // on each reload. The outline finds an item by its pointer, so rowForItem and reloadItem keep
  // working for the sections across reloads.
  library_section_ = mac::Make<HalvexSidebarItem>();
  library_section_->setIsSection(true);
  library_section_->setSection(0);
  tabs_section_ = mac::Make<HalvexSidebarItem>();
  tabs_section_->setIsSection(true);
  tabs_section_->setSection(1);

  outline_ = mac::Make<HalvexSidebarOutline>();
  column_ = mac::Make<NSTableColumn>(kRowIdentifier);
  column_->setResizingMask(NSTableColumnAutoresizingMask);
  outline_->addTableColumn(column_.get());
  outline_->setOutlineTableColumn(column_.get());
  outline_->setHeaderView(false);
  outline_->setStyle(NSTableViewStyle::kPlain);
  outline_->setBackgroundColor(NSColor::clearColor());
  outline_->setSelectionHighlightStyle(
      NSTableViewSelectionHighlightStyle::kNone);
  outline_->setIntercellSpacing({0, 0});
  outline_->setIndentationPerLevel(8);
  outline_->setFloatsGroupRows(false);
  outline_->setAutoresizesOutlineColumn(false);
  outline_->setColumnAutoresizingStyle(
      NSTableViewColumnAutoresizingStyle::kUniform);
  outline_->setDataSource(this);
  outline_->setDelegate(this);
  // The action is sent as a selector and reaches rowClicked through performAction, as do those of
  // the pin, reset and cell buttons. A new selector needs a branch there as well, or it falls
  // through to NSView.
  outline_->setTarget(this);
  outline_->setAction(SEL("rowClicked:"));
  outline_->setAllowsMultipleSelection(true);
  outline_->setAllowsEmptySelection(true);
  outline_->setDraggingDestinationFeedbackStyle(
      NSTableViewDraggingDestinationFeedbackStyle::kNone);
  outline_->setAccessibilityLabel(Localized(u"Sidebar", u"侧栏"));
  outline_->setHoverChanged(Weakly(this, &HalvexSidebarContent::setHoveredRow));
  outline_->setMenuForRow(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak, NSInteger row) {
        HalvexSidebarContent* content = weak.get();
        return content ? content->menuForRow(row) : mac::Strong<NSMenu>();
      },
      mac::Weak<HalvexSidebarContent>(this)));
  outline_->setKeysChanged(Weakly(this, &HalvexSidebarContent::KeysChanged));
  outline_->setDragEnded(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak) {
        if (HalvexSidebarContent* content = weak.get()) {
          content->dragEndedForced(false);
        }
      },
      mac::Weak<HalvexSidebarContent>(this)));
  outline_->setDragExited(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak) {
        if (HalvexSidebarContent* content = weak.get()) {
          content->dragLeftPart();
          content->clearDropHint();
        }
      },
      mac::Weak<HalvexSidebarContent>(this)));
  outline_->setKeyHandler(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak, NSEvent* event) {
        HalvexSidebarContent* content = weak.get();
        return content && content->handleKey(event);
      },
      mac::Weak<HalvexSidebarContent>(this)));
  outline_->setEscaped(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak) {
        HalvexSidebarContent* content = weak.get();
        return content && content->escaped();
      },
      mac::Weak<HalvexSidebarContent>(this)));

  // The first type carries the bundle identifier, which gives each application its own type for
  // dragged rows. Both the outline and this view register for the same list, so a drag is also
  // noticed over the parts of the sidebar around the list.
  const std::vector<std::string> types = {
      mac::MainBundleIdentifier() + ".sidebar.rows", kUrlType, kStringType};
  outline_->registerForDraggedTypes(types);
  registerForDraggedTypes(types);
  outline_->setDraggingSourceOperationMask(
      NSDragOperationCopy | NSDragOperationMove, /*local=*/true);
  outline_->setDraggingSourceOperationMask(NSDragOperationCopy,
                                           /*local=*/false);

  scroll_ = mac::Make<NSScrollView>();
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setScrollerStyle(NSScrollerStyle::kOverlay);
  scroll_->setDocumentView(outline_.get());
  // A clip view reports its scrolling as bounds changes, and posts them only when asked to, so
  // without this line the observer below would not run. The observer token is kept in order to be
  // removed in the destructor.
  scroll_->contentView()->setPostsBoundsChangedNotifications(true);
  scroll_observer_ = NSNotificationCenter::defaultCenter()->addObserverForName(
      NSViewBoundsDidChangeNotification, scroll_->contentView(),
      base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak, const NSNotification&) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->listScrolled();
            }
          },
          mac::Weak<HalvexSidebarContent>(this)));
  addSubview(scroll_.get());

  drop_hint_ = mac::Make<HalvexDropHint>();
  drop_hint_->setOutline(outline_.get());
  addSubview(drop_hint_.get(), NSWindowOrderingMode::kAbove, scroll_.get());

  space_bar_ = mac::Make<HalvexSpaceBar>();
  space_bar_->setChosen(Weakly(this, &HalvexSidebarContent::spaceChosen));
  space_bar_->setAdded(Weakly(this, &HalvexSidebarContent::spaceAddRequested));
  space_bar_->setDevicesToggled(
      Weakly(this, &HalvexSidebarContent::devicesToggled));
  space_bar_->setMenuForSpace(base::BindRepeating(
      [](mac::Weak<HalvexSidebarContent> weak, NSInteger index) {
        HalvexSidebarContent* content = weak.get();
        return content ? content->menuForSpaceAt(index) : mac::Strong<NSMenu>();
      },
      mac::Weak<HalvexSidebarContent>(this)));
  space_bar_->setBackClicked(
      Weakly(this, &HalvexSidebarContent::privateBackClicked));
  addSubview(space_bar_.get());

  downloads_presenter_ = mac::Make<HalvexDownloadsPresenter>();
  downloads_line_ = mac::Make<HalvexDownloadsLine>(downloads_presenter_.get());
  downloads_line_->setHidden(true);
  addSubview(downloads_line_.get());

  now_playing_ = mac::Make<HalvexNowPlayingLine>();
  now_playing_->setHidden(true);
  // Makes one callback per button, with the action number bound in front of the tab id that the
  // line supplies. The numbers 0, 1 and 2 have to agree with the switch in nowPlaying.
  auto now_playing = [this](int action) {
    return base::BindRepeating(
        [](mac::Weak<HalvexSidebarContent> weak, int action, int32_t tab_id) {
          if (HalvexSidebarContent* content = weak.get()) {
            content->nowPlaying(action, tab_id);
          }
        },
        mac::Weak<HalvexSidebarContent>(this), action);
  };
  now_playing_->setChosen(now_playing(0));
  now_playing_->setPlayPause(now_playing(1));
  now_playing_->setPictureInPicture(now_playing(2));
  addSubview(now_playing_.get());

  notices_ = mac::Make<HalvexNoticesStack>();
  addSubview(notices_.get());

  private_note_ = NSTextField::wrappingLabelWithString(u"");
  private_note_->setFont(NSFont::systemFontOfSize(11));
  private_note_->setTextColor(NSColor::secondaryLabelColor());
  private_note_->setAlignment(NSTextAlignmentCenter);
  private_note_->setSelectable(false);
  private_note_->setHidden(true);
  addSubview(private_note_.get());

  private_reset_ = mac::Make<HalvexResetButton>();
  private_reset_->setTarget(this);
  private_reset_->setAction(SEL("privateResetClicked:"));
  private_reset_->setHidden(true);
  addSubview(private_reset_.get());

  global_line_ = mac::Make<NSBox>();
  global_line_->setBoxType(NSBoxType::kSeparator);
  global_line_->setHidden(true);
  addSubview(global_line_.get());

  private_peek_ = mac::Make<HalvexSidebarPeek>();
  private_peek_->setHidden(true);
  private_peek_->setClipsToBounds(true);
  // Placed below the list, so the list covers it wherever the two overlap.
  addSubview(private_peek_.get(), NSWindowOrderingMode::kBelow, scroll_.get());
  mac::Strong<HalvexPrivateTint> peek_tint = mac::Make<HalvexPrivateTint>();
  peek_tint->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  private_peek_->addSubview(peek_tint.get());
  private_peek_ring_ =
      mac::Make<HalvexPrivateRing>(NSMakeRect(0, 0, kPeekRing, kPeekRing));
  private_peek_->addSubview(private_peek_ring_.get());
  private_peek_icon_ = mac::Make<NSImageView>();
  private_peek_icon_->setContentTintColor(NSColor::systemIndigoColor());
  private_peek_->addSubview(private_peek_icon_.get());
  private_peek_capsule_ = mac::Make<NSView>();
  private_peek_capsule_->setWantsLayer(true);
  private_peek_capsule_->layer()->backgroundColor =
      NSColor::colorWithSRGB(40 / 255.0, 36 / 255.0, 90 / 255.0, 0.85);
  private_peek_capsule_->setHidden(true);
  private_peek_->addSubview(private_peek_capsule_.get());
  private_peek_label_ = NSTextField::labelWithString(u"");
  private_peek_label_->setFont(
      NSFont::systemFontOfSize(12, NSFontWeightSemibold));
  private_peek_label_->setTextColor(
      NSColor::colorWithSRGB(201 / 255.0, 200 / 255.0, 1, 1));
  private_peek_label_->setAlignment(NSTextAlignmentCenter);
  private_peek_label_->setLineBreakMode(NSLineBreakByClipping);
  private_peek_capsule_->addSubview(private_peek_label_.get());

  device_clip_ = mac::Make<HalvexDeviceLayerClip>(delegate);
  addSubview(device_clip_.get());

  // These come last because reload makes the outline call back into this object for its sections,
  // cells and row views.
  setPinned(true);
  reload();
}

HalvexSidebarContent::~HalvexSidebarContent() {
  removeSwipeMonitor();
  EndDragAndSlide();
  if (scroll_observer_) {
    NSNotificationCenter::defaultCenter()->removeObserver(
        scroll_observer_.get());
  }
  // The outline may outlive the content (a row view or cell holding it):
  // it must not reach back.
  outline_->setDataSource(nullptr);
  outline_->setDelegate(nullptr);
}

void HalvexSidebarContent::detachDelegate() {
  // Cleared first, so that anything set off by closing the popovers or ending the drag below finds
  // no delegate here. The subviews that hold a delegate of their own are detached one by one.
  delegate_ = nullptr;
  notices_->setDelegate(nullptr);
  // The downloads list may still be open and outlive the window.
  downloads_presenter_->setDelegate(nullptr);
  device_clip_->detachDelegate();
  // The favorite editor and the space form answer to no one now.
  if (edit_popover_) {
    edit_popover_->close();
  }
  if (space_form_) {
    space_form_->close();
  }
  removeSwipeMonitor();
  EndDragAndSlide();
}

void HalvexSidebarContent::EndDragAndSlide() {
  // A drag still tracked here ends as a forced end would, without going
  // back to its space: the timers that would end it hold the view weakly.
  if (drag_origin_ >= 0 || drag_watch_) {
    // Both fields are set before the forced end, so that it finds no origin space to return to and
    // takes the drop as dealt with.
    drag_origin_ = -1;
    drop_taken_ = true;
    dragEndedForced(true);
  }
  if (spring_timer_) {
    spring_timer_->invalidate();
    spring_timer_ = nullptr;
  }
  dragged_.clear();
  dragging_here_ = false;
  endSlide();
}

// Rows.

void HalvexSidebarContent::setEntryRows(const std::vector<ShellRow>& entries,
                                        const std::vector<ShellRow>& tabs) {
  // Equal rows cost nothing unless the favicons changed, since setFavicons only raises a flag and
  // leaves the repaint to this call. Favicons therefore have to be set before the rows they belong
  // to.
  if (!favicons_changed_ && entries == entry_rows_ && tabs == tab_rows_) {
    return;
  }
  const bool all = favicons_changed_;
  favicons_changed_ = false;
  entry_rows_ = entries;
  tab_rows_ = tabs;
  if (renaming_) {
    // A rename edits a field inside a cell, which a reload would replace. The rows are stored and
    // marked pending instead, and the list on screen stays as it is.
    rows_pending_ = true;
    return;
  }
  // Patching in place is tried first because it keeps the items, the selection and the scroll
  // position. Only a change in the list's shape, or a state that rules out patching, costs a full
  // rebuild.
  if (updateRowsInPlace(all)) {
    revealActiveIfChanged(true);
  } else {
    showRows();
  }
  // The key row keeps its key: the ring goes to wherever its row is now.
  placeKeyRing();
}

// static
bool HalvexSidebarContent::itemsSameShapeAs(const SidebarItems& items,
                                            const std::vector<ShellRow>& rows) {
  // Compares what decides the list's structure: the number, kind, key and order of rows, through
  // every folder. A new title or address leaves the shape alone, so it can be patched; a closed,
  // added or moved tab does not.
  if (items.size() != rows.size()) {
    return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShellRow& had = items[i]->row();
    const ShellRow& row = rows[i];
    if (had.kind != row.kind || rowKey(had) != rowKey(row)) {
      return false;
    }
    // A folder's active state counts as shape because expandFolders may open a folder just for
    // holding the active row. When the active row enters or leaves a folder, the open state has to
    // be worked out again by a reload.
    if (row.kind == kShellRowFolder &&
        (hasActiveRow(had) != hasActiveRow(row) ||
         !itemsSameShapeAs(items[i]->children(), row.children))) {
      return false;
    }
  }
  return true;
}

// Walks items and rows side by side, which is meaningful only after itemsSameShapeAs has matched
// them. Indexes are collected rather than reloaded at once; no row is added or removed here, so
// they stay valid until the caller uses them.
void HalvexSidebarContent::updateItems(const SidebarItems& items,
                                       const std::vector<ShellRow>& rows,
                                       bool all,
                                       NSMutableIndexSet* changed) {
  for (size_t i = 0; i < items.size() && i < rows.size(); ++i) {
    HalvexSidebarItem* item = items[i].get();
    // This is -1 for an item inside a collapsed folder. Such an item still takes its new row
    // below, so that it is right when the folder opens, but it has no index to redraw.
    const NSInteger row = outline_->rowForItem(item);
    if (!(item->row() == rows[i])) {
      item->setRow(rows[i]);
      if (row >= 0) {
        changed->addIndex(row);
      }
    } else if (all && row >= 0) {
      // With new favicons, rows whose data is equal are redrawn too, because the icon is not part
      // of ShellRow and the comparison above can't see it.
      changed->addIndex(row);
    }
    if (rows[i].kind == kShellRowFolder) {
      updateItems(item->children(), rows[i].children, all, changed);
    }
  }
}

// Returns false, with nothing changed, when the caller must rebuild. A pending restore_offset_
// means that the space has just changed, and only the showRows path puts that offset back.
bool HalvexSidebarContent::updateRowsInPlace(bool all) {
  if (reloading_ || restore_offset_ || !library_section_ || !tabs_section_) {
    return false;
  }
  static const std::vector<ShellRow> kNone;
  // A collapsed library section has no children, so it is compared with an empty list. New entries
  // then still match and do not force a rebuild.
  const std::vector<ShellRow>& entries =
      library_collapsed_ ? kNone : entry_rows_;
  if (!itemsSameShapeAs(library_section_->children(), entries) ||
      !itemsSameShapeAs(tabs_section_->children(), tab_rows_)) {
    return false;
  }
  NSMutableIndexSet changed;
  updateItems(library_section_->children(), entries, all, &changed);
  updateItems(tabs_section_->children(), tab_rows_, all, &changed);
  // The section rows are redrawn each time: the header shows the number of entries while the
  // library is collapsed, and that can change although no visible row did.
  for (HalvexSidebarItem* section :
       {library_section_.get(), tabs_section_.get()}) {
    const NSInteger row = outline_->rowForItem(section);
    if (row >= 0) {
      changed.addIndex(row);
    }
  }
  // Reloading a row index replaces its cell but keeps its row view, so the mark of the current row
  // has to be moved by hand. Rows without a view are skipped; they get the mark when
  // outlineViewRowViewForItem makes one.
  for (NSInteger row : changed) {
    HalvexSidebarItem* item = ItemAt(row);
    auto* view =
        dynamic_cast<HalvexSidebarRowView*>(outline_->rowViewAtRow(row, false));
    if (item && !item->isSection() && view &&
        view->current() != item->row().active) {
      view->setCurrent(item->row().active);
    }
  }
  outline_->reloadDataForRowIndexes(changed, NSIndexSet::indexSetWithIndex(0));
  return true;
}

// Rebuilds the list and settles where it ends up. Normally the old offset is put back. After a
// space change the saved offset of that space is used instead, and a pending reveal runs after
// either one, so it has the last word over both.
void HalvexSidebarContent::showRows() {
  const double offset = scroll_->contentView()->bounds().origin.y;
  reload();
  // Read before restoreOffset, which may clear the optional. While restoring, the active row is
  // recorded but not scrolled to, as that would undo the offset just restored.
  const bool restoring = restore_offset_.has_value();
  if (!restoring) {
    // The document needs its new height before it is scrolled, or the offset would be measured
    // against the old list.
    scroll_->layoutSubtreeIfNeeded();
    scrollListTo(offset);
  }
  restoreOffset();
  revealPending();
  revealActiveIfChanged(!restoring);
}

// Replaces the items with new ones and restores selection and expansion. The strong reference
// keeps this view alive while the outline calls back into it.
void HalvexSidebarContent::reload() {
  mac::Strong<HalvexSidebarContent> hold(this);
  ++reloads_;
  std::set<std::string> keys;
  // The keys must be collected before setChildren, while the outline still maps its rows to the
  // old items. With the tab of key "t:7" selected at row 3, the loop further down selects it again
  // at row 5 if that is where it now stands.
  for (NSInteger row : outline_->selectedRowIndexes()) {
    HalvexSidebarItem* item = ItemAt(row);
    if (item && !item->isSection()) {
      keys.insert(rowKey(item->row()));
    }
  }
  library_section_->setChildren(library_collapsed_ ? SidebarItems()
                                                   : itemsFor(entry_rows_));
  tabs_section_->setChildren(itemsFor(tab_rows_));
  // While this is set, rememberFolder records nothing, so folders opened by the code below do not
  // pass for folders the user opened.
  reloading_ = true;
  outline_->reloadData();
  // Lets the expansions through outlineViewShouldExpandItem, which otherwise refuses them while
  // over_list_ is set. The sections go first, because the folders become rows only once their
  // section is open.
  own_expansion_ = true;
  outline_->expandItem(library_section_.get());
  outline_->expandItem(tabs_section_.get());
  expandFolders(library_section_->children());
  own_expansion_ = false;
  NSMutableIndexSet selected;
  if (!keys.empty()) {
    for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
      HalvexSidebarItem* item = ItemAt(row);
      if (!item->isSection() && keys.count(rowKey(item->row()))) {
        selected.addIndex(row);
      }
    }
  }
  // Done after the expansions, since each of them shifts the rows below it. An empty set clears
  // whatever selection the outline kept by row number.
  outline_->selectRowIndexes(selected, /*extend=*/false);
  reloading_ = false;
  // Reset directly rather than through setHoveredRow: the number belonged to the old list, and
  // there is no old row left to update.
  hovered_row_ = -1;
}

// static
SidebarItems HalvexSidebarContent::itemsFor(const std::vector<ShellRow>& rows) {
  SidebarItems items;
  items.reserve(rows.size());
  for (const ShellRow& row : rows) {
    mac::Strong<HalvexSidebarItem> item = mac::Make<HalvexSidebarItem>();
    item->setRow(row);
    if (row.kind == kShellRowFolder) {
      item->setChildren(itemsFor(row.children));
    }
    items.push_back(std::move(item));
  }
  return items;
}

void HalvexSidebarContent::expandFolders(const SidebarItems& items) {
  for (const auto& item : items) {
    const ShellRow& row = item->row();
    if (row.kind != kShellRowFolder) {
      continue;
    }
    // A folder the user opened stays open. One that merely holds the active row opens too, unless
    // the user closed it. For example, an untouched folder opens when its tab becomes active, and
    // stays shut after the user has collapsed it.
    const bool open =
        open_folders_.count(row.entry_id) ||
        (hasActiveRow(row) && !closed_folders_.count(row.entry_id));
    if (!open) {
      continue;
    }
    // The parent is expanded before its children so that they are rows by the time they are
    // expanded. A closed folder is skipped with all it holds.
    outline_->expandItem(item.get());
    expandFolders(item->children());
  }
}

// Keeps the folder's cell and the remembered state in step with the outline. The cell is updated
// even during a reload, because the expansion can come after the cell was made; the sets are
// changed only for expansions outside a reload.
void HalvexSidebarContent::rememberFolder(HalvexSidebarItem* item, bool open) {
  if (!item) {
    return;
  }
  const NSInteger row = outline_->rowForItem(item);
  if (row >= 0 && !item->isSection()) {
    if (auto* cell = dynamic_cast<HalvexSidebarCell*>(
            outline_->viewAtColumn(0, row, false))) {
      cell->setFolder(true, open);
    }
  }
  if (reloading_ || item->isSection()) {
    return;
  }
  // The id is put in one set and taken out of the other, so no folder is in both. Each set holds
  // explicit choices, and a folder in neither follows the active row in expandFolders.
  const std::string& id = item->row().entry_id;
  (open ? open_folders_ : closed_folders_).insert(id);
  (open ? closed_folders_ : open_folders_).erase(id);
}

std::string HalvexSidebarContent::activeKey() const {
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (!item->isSection() && item->row().active) {
      // Joins both ids so that an entry that moves to another tab counts as a change: "a1/7"
      // becomes "a1/9". Only rows the outline shows are looked at, so an active row in a closed
      // folder gives the empty string.
      return item->row().entry_id + "/" +
             base::NumberToString(item->row().tab_id);
    }
  }
  return std::string();
}

void HalvexSidebarContent::revealActiveIfChanged(bool reveal) {
  const std::string key = activeKey();
  if (key == active_key_) {
    return;
  }
  // Stored even when no scrolling is wanted, so the next update with the same active row does not
  // scroll either. The list moves once per change, and the user can then scroll away freely.
  active_key_ = key;
  if (!reveal || key.empty()) {
    return;
  }
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (!item->isSection() && item->row().active) {
      outline_->scrollRowToVisible(row);
      return;
    }
  }
}

void HalvexSidebarContent::revealEntry(const std::string& entry_id) {
  // Kept until a matching row exists. If the entry is not in the list yet, each later showRows
  // tries again; an empty id drops the request.
  reveal_entry_ = entry_id;
  revealPending();
}

void HalvexSidebarContent::revealPending() {
  if (reveal_entry_.empty()) {
    return;
  }
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (item->isSection() || item->row().entry_id != reveal_entry_) {
      continue;
    }
    reveal_entry_.clear();
    outline_->scrollRowToVisible(row);
    // Asks for the view to be made if needed, since a row that was out of sight until now may have
    // none to flash.
    if (auto* view = dynamic_cast<HalvexSidebarRowView*>(
            outline_->rowViewAtRow(row, true))) {
      view->flash();
    }
    return;
  }
}

void HalvexSidebarContent::setFavicons(
    const std::map<std::string, gfx::Image>& favicons) {
  // Both maps are ordered by key, so comparing them pair by pair is enough. Images count as equal
  // when they share their storage, without comparing pixels; an identical picture decoded again is
  // treated as new.
  if (favicons.size() == favicons_.size() &&
      std::equal(favicons.begin(), favicons.end(), favicons_.begin(),
                 [](const auto& a, const auto& b) {
                   return a.first == b.first &&
                          a.second.SharesRepresentationWith(b.second);
                 })) {
    return;
  }
  favicons_ = favicons;
  favicons_changed_ = true;
}

void HalvexSidebarContent::setLibraryCollapsed(bool library, bool tabs) {
  library_collapsed_ = library;
  tabs_collapsed_ = tabs;
  reload();
}

void HalvexSidebarContent::scrollListTo(double offset) {
  scroll_->contentView()->scrollToPoint({0, std::max(0.0, offset)});
}

// static
bool HalvexSidebarContent::scrollList(NSScrollView* scroll, double y) {
  // Scrolls as far as the content allows and tells whether y was reached. With a document of 900
  // and 600 visible, the reach is 300: y = 250 scrolls there and returns true, while y = 400 stops
  // at 300 and returns false. A negative y goes to 0 and counts as reached.
  NSClipView* clip = scroll->contentView();
  NSView* document = scroll->documentView();
  const double reach = std::max((document ? document->frame().size.height : 0) -
                                    clip->bounds().size.height,
                                0.0);
  const double target = std::min(y, reach);
  clip->scrollToPoint({0, std::max(target, 0.0)});
  return y <= target;
}

void HalvexSidebarContent::restoreOffset() {
  if (!restore_offset_) {
    return;
  }
  // The offset is good for one second after the space change. Past that it is dropped, so rows
  // that arrive late do not move a list the user may already be scrolling.
  if (CACurrentMediaTime() > restore_until_) {
    restore_offset_.reset();
    return;
  }
  scroll_->layoutSubtreeIfNeeded();
  // A list still too short keeps the offset for its next rows.
  if (scrollList(scroll_.get(), *restore_offset_)) {
    restore_offset_.reset();
  }
}

// The hosted lines.

void HalvexSidebarContent::setDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  downloads_presenter_->setDelegate(delegate);
}

void HalvexSidebarContent::setDownloads(const ShellDownloads& downloads) {
  // The presenter is given the data before the line updates, because the line was built on that
  // presenter. A layout is needed only when the line appears or goes, as its height is fixed.
  downloads_presenter_->setDownloads(downloads);
  const bool hidden = downloads.items.empty() && downloads.unfinished.empty();
  if (hidden != downloads_line_->isHidden()) {
    downloads_line_->setHidden(hidden);
    setNeedsLayout(true);
  }
  downloads_line_->update();
}

void HalvexSidebarContent::showDownloadsList() {
  if (!downloads_line_->isHidden()) {
    downloads_presenter_->showFromView(downloads_line_.get());
  }
}

void HalvexSidebarContent::setNoticesDelegate(ShellNoticesDelegate* delegate) {
  notices_->setDelegate(delegate);
}

void HalvexSidebarContent::setNotices(const ShellNotices& notices) {
  notices_->setNotices(notices);
  // Asked for on each change, not just on showing or hiding, because the height of the stack
  // depends on the notices in it.
  setNeedsLayout(true);
}

void HalvexSidebarContent::setNowPlaying(
    const std::vector<ShellNowPlaying>& pages) {
  now_playing_->setItems(pages);
  if (pages.empty() != now_playing_->isHidden()) {
    now_playing_->setHidden(pages.empty());
  }
  setNeedsLayout(true);
}

void HalvexSidebarContent::nowPlaying(int action, int32_t tab_id) {
  if (!delegate_) {
    return;
  }
  switch (action) {
    case 0:
      delegate_->GoToNowPlaying(tab_id);
      break;
    case 1:
      delegate_->ToggleNowPlayingPaused(tab_id);
      break;
    case 2:
      delegate_->ToggleNowPlayingPictureInPicture(tab_id);
      break;
  }
}

void HalvexSidebarContent::beginRenameEntry(const std::string& entry_id) {
  // Later, so that a rename asked for with new rows finds them.
  mac::DispatchAsyncMain(
      FROM_HERE,
      base::BindOnce(
          [](mac::Weak<HalvexSidebarContent> weak, const std::string& id) {
            if (HalvexSidebarContent* content = weak.get()) {
              // The pointer refers to the copy of the id bound into the callback, so it is valid
              // for the length of this call and must not be kept.
              content->renameEntryNow(&id);
            }
          },
          mac::Weak<HalvexSidebarContent>(this), entry_id));
}

void HalvexSidebarContent::setPinned(bool pinned) {
  // Changes the look of the button and nothing else. pinClicked merely asks the delegate for the
  // opposite state, and the button follows once this is called. The tip names what a click would
  // do, not the present state.
  pinned_ = pinned;
  const std::u16string tip = pinned
                                 ? Localized(u"Unpin Sidebar", u"取消固定侧栏")
                                 : Localized(u"Pin Sidebar", u"固定侧栏");
  pin_button_->setContentTintColor(pinned ? NSColor::controlAccentColor()
                                          : NSColor::secondaryLabelColor());
  pin_button_->setToolTip(tip);
  pin_button_->setAccessibilityLabel(tip);
}

// Spaces, private mode and the devices layer.

void HalvexSidebarContent::setSpaceRows(
    const std::vector<ShellSpaceRow>& rows) {
  space_bar_->setRows(rows);
  space_rows_ = rows;
  std::string current;
  for (const ShellSpaceRow& row : rows) {
    if (row.active) {
      space_name_ = row.name;
      space_color_ = row.color;
      current = row.id;
    }
  }
  // The header shows the current space's name and colour.
  outline_->reloadItem(library_section_.get());
  // The rest handles a change of space. A rename or recolouring of the same space stops here, with
  // its header already refreshed, and leaves the scroll position alone.
  if (current == current_space_) {
    return;
  }
  if (!current_space_.empty()) {
    // Has to happen while the list still shows the space being left. Leaving a space at 240 stores
    // 240, and coming back asks for 240 again; a space without a stored offset starts at 0.
    offsets_[current_space_] = scroll_->contentView()->bounds().origin.y;
  }
  current_space_ = current;
  auto it = offsets_.find(current_space_);
  // Even 0 gives the optional a value, so updateRowsInPlace refuses to patch and the new rows go
  // through showRows, where the offset is applied.
  restore_offset_ = it == offsets_.end() ? 0 : it->second;
  restore_until_ = CACurrentMediaTime() + 1;
  // The new space's rows arrived under a committed slide: the list turns
  // invisible under the peek, or the waiting slide ends.
  if (slide_ == 2 && slide_commit_) {
    slide_arrived_ = true;
    placeSlide();
  } else if (slide_ == 3) {
    endSlide();
  }
}

void HalvexSidebarContent::setPrivateMode(const ShellPrivateMode& mode) {
  if (mode == private_mode_) {
    return;
  }
  const bool active_changed = mode.active != private_mode_.active;
  // Stored before the header is reloaded, as HeaderCell reads the title and the private state from
  // here.
  private_mode_ = mode;
  private_tint_->setHidden(!mode.active);
  private_reset_->setHidden(!mode.active);
  private_note_->setHidden(!mode.active);
  private_note_->setStringValue(mode.note);
  private_reset_->setWords(mode.confirming ? mode.confirm : mode.reset,
                           mode.confirming);
  space_bar_->setPrivate(mode.active, mode.back);
  updatePrivatePeek();
  if (active_changed) {
    outline_->reloadItem(library_section_.get());
    // Needed because PlaceLines takes room for the reset button and the note from the list while
    // private mode is active.
    setNeedsLayout(true);
  }
}

void HalvexSidebarContent::privateResetClicked() {
  if (delegate_) {
    delegate_->OnPrivateResetClicked();
  }
}

void HalvexSidebarContent::setDeviceLayer(const ShellDeviceLayer& layer) {
  space_bar_->setDeviceLayer(layer);
  device_clip_->setDeviceLayer(layer);
  if (layer.open == list_covered_) {
    return;
  }
  // Must be set before the next two calls. RowCell reads it to hide the star and the tooltip, and
  // setHoveredRow uses it to keep the list without a hovered row while the layer is open.
  list_covered_ = layer.open;
  setHoveredRow(-1);
  reload();
}

void HalvexSidebarContent::devicesToggled() {
  if (delegate_) {
    delegate_->ToggleDeviceLayer();
  }
}

// static
std::string HalvexSidebarContent::rowKey(const ShellRow& row) {
  // The prefix keeps the two kinds of id apart: tab 7 is "t:7", while an entry or folder with the
  // id "7" is "n:7". Selection, its anchor and the shape comparison rely on a key staying the same
  // for as long as the row exists.
  return row.kind == kShellRowTab ? "t:" + base::NumberToString(row.tab_id)
                                  : "n:" + row.entry_id;
}

// static
std::string HalvexSidebarContent::faviconKey(const ShellRow& row) {
  // The same scheme with a different prefix for entries. These strings have to match the keys of
  // the map passed to setFavicons, so they can't be exchanged for those of rowKey.
  return row.kind == kShellRowTab ? "t:" + base::NumberToString(row.tab_id)
                                  : "e:" + row.entry_id;
}

// static
bool HalvexSidebarContent::hasActiveRow(const ShellRow& row) {
  return row.active ||
         std::any_of(row.children.begin(), row.children.end(),
                     [](const ShellRow& child) { return hasActiveRow(child); });
}

// Cells and selection.

HalvexSidebarItem* HalvexSidebarContent::ItemAt(NSInteger row) const {
  // The outline owns the lookup and the pointer is borrowed. It is null for a row outside the
  // list, such as -1, so callers with a row from a click or an event check it, while loops up to
  // numberOfRows do not.
  return AsItem(outline_->itemAtRow(row));
}

NSImage HalvexSidebarContent::IconFor(const std::string& key,
                                      const std::u16string& title,
                                      const std::u16string& url) const {
  // Falls back in steps: the favicon if there is one that isn't empty, then a coloured letter
  // taken from the title, then a globe when no letter can be had.
  auto it = favicons_.find(key);
  if (it != favicons_.end() && !it->second.IsEmpty()) {
    return gfx::ToNSImage(it->second);
  }
  const std::u16string letter = GetIconLetter(title);
  if (!letter.empty()) {
    return SidebarLetterImage(letter,
                              NSColor::colorWithARGB(GetIconColor(title, url)));
  }
  return SidebarSymbol("globe", 13);
}

mac::Strong<NSView> HalvexSidebarContent::HeaderCell() {
  mac::Strong<NSView> view =
      outline_->makeViewWithIdentifier(kHeaderIdentifier, this);
  mac::Strong<HalvexSidebarHeader> header(
      dynamic_cast<HalvexSidebarHeader*>(view.get()));
  if (!header) {
    header = mac::Make<HalvexSidebarHeader>();
    header->setIdentifier(kHeaderIdentifier);
  }
  // The view may be a recycled one, so everything that depends on state is set again here,
  // including empty values such as the count of an open library.
  const std::u16string name =
      private_mode_.active ? private_mode_.title : space_name_;
  header->setSpaceName(name);
  header->setAccessibilityLabel(name);
  header->setSpaceColor(space_color_);
  header->setPrivate(private_mode_.active);
  header->count()->setStringValue(
      library_collapsed_ && !private_mode_.active
          ? base::NumberToString16(CountEntries(entry_rows_))
          : std::u16string());
  header->chevron()->setImage(
      SidebarSymbol(library_collapsed_ ? "chevron.right" : "chevron.down", 10));
  // The chevron shows only while the pointer is on the header. setHoveredRow changes it without
  // making the cell again, so the two conditions have to stay alike.
  header->chevron()->setHidden(private_mode_.active ||
                               outline_->rowForItem(library_section_.get()) !=
                                   hovered_row_);
  header->setNeedsLayout(true);
  return header;
}

mac::Strong<NSView> HalvexSidebarContent::RowCell(HalvexSidebarItem* item) {
  ++cells_configured_;
  mac::Strong<NSView> view =
      outline_->makeViewWithIdentifier(kRowIdentifier, this);
  mac::Strong<HalvexSidebarCell> cell(
      dynamic_cast<HalvexSidebarCell*>(view.get()));
  if (!cell) {
    cell = mac::Make<HalvexSidebarCell>();
    cell->setIdentifier(kRowIdentifier);
    // Targets and actions are the same for every row, so they are set once when the cell is made.
    // Everything after this block is set on each use, because a recycled cell still carries the
    // state of another row.
    cell->closeButton()->setTarget(this);
    cell->closeButton()->setAction(SEL("closeClicked:"));
    cell->pipButton()->setTarget(this);
    cell->pipButton()->setAction(SEL("pipClicked:"));
    cell->starButton()->setTarget(this);
    cell->starButton()->setAction(SEL("starClicked:"));
  }
  const ShellRow& row = item->row();
  const bool folder = row.kind == kShellRowFolder;

  HalvexStarButton* star = cell->starButton();
  // starClicked repeats the private mode and folder checks, so a click on a button that was not
  // yet refreshed does nothing.
  star->setHidden(folder || private_mode_.active || list_covered_ ||
                  !delegate_);
  star->setFilled(row.kind == kShellRowEntry);
  star->showStar(false);

  const bool expanded = outline_->isItemExpanded(item);
  cell->setFolder(folder, expanded);
  if (!folder) {
    cell->imageView()->setImage(IconFor(faviconKey(row), row.title, row.url));
  }
  cell->imageView()->setContentTintColor(NSColor::secondaryLabelColor());

  NSImage split;
  if (row.split_tab_id != 0) {
    split = IconFor("t:" + base::NumberToString(row.split_tab_id),
                    row.split_title, row.split_url);
  }
  // A tab in a split shows its partner as a second half with an icon and a title. Other rows show
  // the partner only as a small helper icon. Without a split the image is empty, which clears what
  // a recycled cell had.
  if (row.split_tab_id != 0 && row.kind == kShellRowTab) {
    const std::u16string title =
        row.split_title.empty() ? row.split_url : row.split_title;
    cell->setSecondIcon(split, &title);
    cell->setHelperIcon(NSImage());
  } else {
    cell->setSecondIcon(NSImage(), nullptr);
    cell->setHelperIcon(split);
  }
  cell->setShared(row.shared);
  cell->setPictureInPicture(row.picture_in_picture);

  // Decides between the full and the dimmed colour. A tab is alive by its nature, an entry while
  // it has a tab, and a folder while the active row is somewhere inside it.
  const bool alive =
      folder ? hasActiveRow(row) : row.kind == kShellRowTab || row.tab_id != 0;
  const std::u16string title = row.title.empty() ? row.url : row.title;
  NSTextField* field = cell->textField();
  field->setFont(NSFont::systemFontOfSize(15));
  field->setLineBreakMode(NSLineBreakByTruncatingTail);
  const NSColor color =
      alive ? NSColor::labelColor() : NSColor::secondaryLabelColor();
  field->setTextColor(color);
  // The mark in front of the title gets a fainter colour of its own, which takes an attributed
  // string; a plain string would give both the same colour.
  if (row.kind == kShellRowEntry && row.diverged) {
    field->setAttributedStringValue(
        {{u"\u203a ", NSColor::tertiaryLabelColor()}, {title, color}});
  } else {
    field->setStringValue(title);
  }
  cell->setToolTip(folder || list_covered_
                       ? std::u16string()
                       : FormatTitleWithShortUrl(row.title, row.url));
  updateCloseButton(cell.get(), outline_->rowForItem(item));
  return cell;
}

void HalvexSidebarContent::updateCloseButton(HalvexSidebarCell* cell,
                                             NSInteger row) {
  HalvexSidebarItem* item = ItemAt(row);
  // The button needs a tab to close, and shows on the active row and on the hovered one. An entry
  // with no tab keeps it hidden even under the pointer. A row of -1 has no item and also hides it.
  const bool hidden = !item || item->isSection() || item->row().tab_id == 0 ||
                      (!item->row().active && row != hovered_row_);
  cell->closeButton()->setHidden(hidden);
  cell->setNeedsLayout(true);
}

// Makes the active row part of any multiple selection. With the active row at 2, {5} becomes {2,
// 5}, while {2} alone becomes empty, since the current row by itself is no multiple selection. If
// no active row is visible, the set comes back as it was.
NSIndexSet HalvexSidebarContent::withCurrentRow(const NSIndexSet& rows) const {
  if (rows.count() == 0) {
    return rows;
  }
  NSMutableIndexSet result(rows);
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (!item->isSection() && item->row().kind != kShellRowFolder &&
        item->row().active) {
      result.addIndex(row);
      if (result.count() == 1) {
        return NSIndexSet();
      }
      break;
    }
  }
  return result;
}

void HalvexSidebarContent::clearSelection() {
  // The anchor goes too, so the next Shift click starts from the current tab rather than from an
  // old click.
  selection_anchor_.reset();
  if (outline_->numberOfSelectedRows() > 0) {
    outline_->selectRowIndexes(NSIndexSet(), /*extend=*/false);
  }
}

std::vector<ShellRow> HalvexSidebarContent::selectedRows() const {
  std::vector<ShellRow> rows;
  for (NSInteger row : outline_->selectedRowIndexes()) {
    HalvexSidebarItem* item = ItemAt(row);
    if (item && !item->isSection()) {
      rows.push_back(item->row());
    }
  }
  return rows;
}

std::vector<ShellRow> HalvexSidebarContent::keyboardSelection() const {
  return hasKeys() ? selectedRows() : std::vector<ShellRow>();
}

void HalvexSidebarContent::markRowView(NSTableRowView* view,
                                       NSInteger row) const {
  auto* sidebar_view = dynamic_cast<HalvexSidebarRowView*>(view);
  if (!sidebar_view) {
    return;
  }
  const bool marked = outline_->isRowSelected(row);
  // The flags for the rows above and below let neighbouring marks be drawn as one: with 3, 4 and 5
  // selected, row 4 has both flags set. A row's look therefore depends on its neighbours, and a
  // change to one row means marking those beside it again.
  sidebar_view->setMarked(marked);
  sidebar_view->setMarkedAbove(marked && row > 0 &&
                               outline_->isRowSelected(row - 1));
  sidebar_view->setMarkedBelow(marked && row + 1 < outline_->numberOfRows() &&
                               outline_->isRowSelected(row + 1));
}

// Keys and actions.

bool HalvexSidebarContent::hasKeys() const {
  return window() && window()->firstResponder() == outline_.get();
}

bool HalvexSidebarContent::takeKeys() {
  // With no rows of either kind there is nothing to move a key ring over, so the keys stay where
  // they are.
  if (!window() || (entry_rows_.empty() && tab_rows_.empty())) {
    return false;
  }
  // The selected tab, else the key row, else the first row.
  int64_t target = -1;
  for (NSInteger row = 0; row < outline_->numberOfRows() && target < 0; ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (!item->isSection() && item->row().active) {
      target = row;
    }
  }
  if (target < 0) {
    target = std::max<int64_t>(keyRow(), 0);
  }
  window()->makeFirstResponder(outline_.get());
  setKeyRow(target);
  // Asks again instead of returning true, because the window may decline to change its first
  // responder.
  return hasKeys();
}

void HalvexSidebarContent::KeysChanged(bool has) {
  keysChanged(has);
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
  // Each of these is something the user would lose or interrupt if the panel slid away: a rename,
  // an open editor, or keyboard focus in the list.
  return renaming_ || (edit_popover_ && edit_popover_->isShown()) || hasKeys();
}

bool HalvexSidebarContent::isControl(const NSView* view) const {
  return view && view != this && view != scroll_.get() &&
         view != scroll_->contentView() && view != space_bar_.get();
}

bool HalvexSidebarContent::escaped() {
  // Escape works in two steps: the first press clears a selection and is used up, and the next one
  // is offered to the delegate. The result tells whether the key was handled.
  if (outline_->numberOfSelectedRows() > 0) {
    clearSelection();
    return true;
  }
  return delegate_ && delegate_->OnSidebarEscape();
}

void HalvexSidebarContent::setHoveredRow(NSInteger row) {
  if (list_covered_) {
    row = -1;
  }
  if (row == hovered_row_) {
    return;
  }
  const NSInteger old = hovered_row_;
  // Set before the loop, because updateCloseButton compares its row with this field for both the
  // old and the new row.
  hovered_row_ = row;
  // Only the row left and the row entered need a change. The range check skips -1 and an old row
  // that no longer exists in a shorter list.
  for (NSInteger r : {old, row}) {
    if (r < 0 || r >= outline_->numberOfRows()) {
      continue;
    }
    if (auto* view = dynamic_cast<HalvexSidebarRowView*>(
            outline_->rowViewAtRow(r, false))) {
      view->setHovered(r == row);
    }
    HalvexSidebarItem* item = ItemAt(r);
    NSView* cell = outline_->viewAtColumn(0, r, false);
    if (!item->isSection()) {
      if (auto* row_cell = dynamic_cast<HalvexSidebarCell*>(cell)) {
        updateCloseButton(row_cell, r);
      }
    } else if (item->section() == 0) {
      if (auto* header = dynamic_cast<HalvexSidebarHeader*>(cell)) {
        header->chevron()->setHidden(r != row || private_mode_.active);
      }
    }
  }
}

// Clicks.

void HalvexSidebarContent::rowClicked(NSObject*) {
  // The delegate calls below can lead to this view being released, so it is held until the method
  // ends.
  mac::Strong<HalvexSidebarContent> hold(this);
  NSEvent* event = NSApp->currentEvent();
  if (event && (event->modifierFlags() &
                (NSEventModifierFlagShift | NSEventModifierFlagCommand))) {
    // The outline extends the selection.
    return;
  }
  if (event && outline_->window() && event->window() == outline_->window()) {
    NSView* clip = outline_->superview();
    NSView* above = clip ? clip->superview() : nullptr;
    if (clip && above) {
      // hitTest expects a point in the coordinates of the receiver's superview, which is why the
      // click is converted to the clip view's parent and not to the clip view itself.
      NSView* hit = clip->hitTest(
          above->convertPointFromView(event->locationInWindow(), nullptr));
      if (hit && hit->identifier() == kPipIdentifier) {
        // The picture-in-picture button takes its own click.
        return;
      }
    }
  }
  clearSelection();
  const NSInteger row = outline_->clickedRow();
  if (row < 0 || !delegate_) {
    return;
  }
  HalvexSidebarItem* item = ItemAt(row);
  if (!item) {
    return;
  }
  // Headers and folders act as they do from the keyboard.
  if (item->isSection() || item->row().kind == kShellRowFolder) {
    activateItem(item, row);
    return;
  }
  // A copy, because the tab id may be replaced. For a row with tab 7 and split tab 9, a click on
  // the second half reports 9, and a click elsewhere on the row reports 7.
  ShellRow clicked = item->row();
  if (clicked.split_tab_id != 0 && event) {
    auto* cell =
        dynamic_cast<HalvexSidebarCell*>(outline_->viewAtColumn(0, row, false));
    if (cell &&
        cell->isSecondHalf(
            cell->convertPointFromView(event->locationInWindow(), nullptr).x)) {
      clicked.tab_id = clicked.split_tab_id;
    }
  }
  delegate_->OnRowClicked(clicked);
}

NSInteger HalvexSidebarContent::RowOfButton(NSView* button) const {
  // Cells are recycled and rows move, so a button does not know its row; it is looked up at the
  // time of the click. A null button or one outside the list gives -1, which the click methods
  // treat as nothing to do.
  return button ? outline_->rowForView(button) : -1;
}

void HalvexSidebarContent::starClicked(NSView* button) {
  const NSInteger row = RowOfButton(button);
  HalvexSidebarItem* item = row >= 0 ? ItemAt(row) : nullptr;
  if (!item || item->isSection() || !delegate_ || private_mode_.active) {
    return;
  }
  if (item->row().kind == kShellRowEntry) {
    delegate_->RemoveFromFavorites(item->row());
  } else if (item->row().kind == kShellRowTab) {
    delegate_->AddTabToFavorites(item->row());
  }
}

void HalvexSidebarContent::closeClicked(NSView* button) {
  const NSInteger row = RowOfButton(button);
  HalvexSidebarItem* item = row >= 0 ? ItemAt(row) : nullptr;
  if (item && !item->isSection() && delegate_) {
    delegate_->CloseRow(item->row());
  }
}

void HalvexSidebarContent::pipClicked(NSView* button) {
  const NSInteger row = RowOfButton(button);
  HalvexSidebarItem* item = row >= 0 ? ItemAt(row) : nullptr;
  if (item && !item->isSection() && delegate_) {
    delegate_->ToggleRowPictureInPicture(item->row());
  }
}

void HalvexSidebarContent::newTabClicked() {
  if (delegate_) {
    delegate_->OnNewTabClicked();
  }
}

void HalvexSidebarContent::pinClicked() {
  if (delegate_) {
    delegate_->SetSidebarPinned(!pinned_);
  }
}

void HalvexSidebarContent::spaceAddRequested() {
  if (delegate_) {
    delegate_->OnNewSpaceRequested();
  }
}

bool HalvexSidebarContent::performAction(SEL action, NSObject* sender) {
  // Held because the handlers call out to the delegate. A sender that is not a view becomes null,
  // and the button handlers accept that.
  mac::Strong<HalvexSidebarContent> hold(this);
  NSView* view = dynamic_cast<NSView*>(sender);
  if (action == SEL("rowClicked:")) {
    rowClicked(sender);
  } else if (action == SEL("starClicked:")) {
    starClicked(view);
  } else if (action == SEL("closeClicked:")) {
    closeClicked(view);
  } else if (action == SEL("pipClicked:")) {
    pipClicked(view);
  } else if (action == SEL("newTabClicked:")) {
    newTabClicked();
  } else if (action == SEL("pinClicked:")) {
    pinClicked();
  } else if (action == SEL("privateResetClicked:")) {
    privateResetClicked();
  } else {
    return NSView::performAction(action, sender);
  }
  return true;
}

// Stacks the lines upward from the bottom edge and returns where the list must end. With h = 800
// and both downloads and now playing shown, downloads start at 721, now playing at 684 and the
// separator at 679, which is returned. With no line and no private mode the result is 758.
double HalvexSidebarContent::PlaceLines(double w, double h) {
  downloads_line_->setFrame(NSMakeRect(0, h - kDownloadsTop, w, kLineHeight));
  const bool downloads = !downloads_line_->isHidden();
  const bool now_playing = !now_playing_->isHidden();
  const bool notices = notices_->hasNotices();
  // The top of the topmost line shown so far.
  double top = downloads ? h - kDownloadsTop : h - kListBottomInset;
  double bottom = top;
  if (now_playing) {
    top -= kLineHeight;
    now_playing_->setFrame(NSMakeRect(0, top, w, kLineHeight));
    bottom = top;
  }
  if (notices) {
    // The stack is given 40 percent of the height as its limit, 320 of 800, and returns the height
    // it takes. That limit keeps room for the list above.
    const double height = notices_->layoutForWidth(w, std::floor(h * 40 / 100));
    top -= height;
    notices_->setFrame(NSMakeRect(0, top, w, height));
    bottom = top - 4;
  }
  private_tint_->setFrame(bounds());
  const bool line = downloads || now_playing || notices;
  global_line_->setHidden(!line);
  if (line) {
    global_line_->setFrame(NSMakeRect(18, top - 5, std::max(w - 37, 0.0), 1));
    bottom = top - 5;
    if (private_mode_.active) {
      bottom -= 8;
    }
  }
  if (private_mode_.active) {
    private_reset_->setFrame(NSMakeRect(10, bottom - kResetHeight,
                                        std::max(w - 20, 0.0), kResetHeight));
    const double note_width = std::max(w - 28, 0.0);
    // The tall bounds let the text wrap as far as it needs at this width, and rounding up keeps
    // its last line from being cut. Continuing from 679 with a note 28 high: the button starts at
    // 635, the note at 599, and the list ends at 591.
    const double note_height = std::ceil(
        private_note_->cellSizeForBounds(NSMakeRect(0, 0, note_width, 10000))
            .height);
    const double note_top = bottom - kResetHeight - 8 - note_height;
    private_note_->setFrame(NSMakeRect(14, note_top, note_width, note_height));
    bottom = note_top - 8;
  }
  return bottom;
}

void HalvexSidebarContent::layout() {
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  pin_button_->setFrame(NSMakeRect(w - 31, 5, 22, 22));
  const double bottom = PlaceLines(w, h);
  // The list's area is kept in a field and is current by the time placeSlide runs; scroll_ gets no
  // frame directly here. At h = 800 with no lines it runs from 35 to 758. A very small window
  // gives height 0 rather than a negative one.
  list_frame_ = NSMakeRect(0, kListTop, w, std::max(bottom - kListTop, 0.0));
  column_->setWidth(w);
  placeSlide();
  space_bar_->setFrame(NSMakeRect(0, h - kSpaceBarHeight, w, kSpaceBarHeight));
  device_clip_->setFrame(
      NSMakeRect(0, 0, w, std::max(h - kSpaceBarHeight, 0.0)));
}

// The outline's data source.

NSInteger HalvexSidebarContent::outlineViewNumberOfChildrenOfItem(
    NSOutlineView*,
    NSObject* item) {
  // A null item stands for the root, which has the two sections and nothing else. The number must
  // agree with outlineViewChildOfItem, which answers 0 with the library and 1 with the tabs.
  return item ? static_cast<NSInteger>(AsItem(item)->children().size()) : 2;
}

NSObject* HalvexSidebarContent::outlineViewChildOfItem(NSOutlineView*,
                                                       NSInteger index,
                                                       NSObject* item) {
  if (!item) {
    return index == 0 ? library_section_.get() : tabs_section_.get();
  }
  const SidebarItems& children = AsItem(item)->children();
  return index >= 0 && index < static_cast<NSInteger>(children.size())
             ? children[index].get()
             : nullptr;
}

bool HalvexSidebarContent::outlineViewIsItemExpandable(NSOutlineView*,
                                                       NSObject* item) {
  HalvexSidebarItem* i = AsItem(item);
  // Sections must be expandable too, or the expandItem calls in reload would not open them. An
  // empty folder also counts.
  return i->isSection() || i->row().kind == kShellRowFolder;
}

// The outline's delegate.

mac::Strong<NSView> HalvexSidebarContent::outlineViewViewForTableColumnItem(
    NSOutlineView*,
    NSTableColumn*,
    NSObject* object) {
  HalvexSidebarItem* item = AsItem(object);
  // The tabs section draws its own row as the new tab button, and the library section draws its
  // row as the header. Other items are ordinary rows.
  if (item->isSection() && item->section() == 1) {
    mac::Strong<NSView> cell =
        outline_->makeViewWithIdentifier(kNewTabIdentifier, this);
    if (!cell) {
      cell = mac::Make<HalvexNewTabCell>();
      cell->setIdentifier(kNewTabIdentifier);
    }
    return cell;
  }
  if (item->isSection()) {
    return HeaderCell();
  }
  return RowCell(item);
}

double HalvexSidebarContent::outlineViewHeightOfRowByItem(NSOutlineView*,
                                                          NSObject* object) {
  HalvexSidebarItem* item = AsItem(object);
  return item->isSection() && item->section() == 1 ? kNewTabHeight : kRowHeight;
}

mac::Strong<NSTableRowView> HalvexSidebarContent::outlineViewRowViewForItem(
    NSOutlineView*,
    NSObject* object) {
  HalvexSidebarItem* item = AsItem(object);
  mac::Strong<HalvexSidebarRowView> view = mac::Make<HalvexSidebarRowView>();
  // Sets the mark for a new row view. While the view stays in use, updateRowsInPlace moves the
  // mark when another row becomes active.
  view->setCurrent(!item->isSection() && item->row().active);
  view->setSeparatorAbove(item->isSection() && item->section() == 1);
  return view;
}

bool HalvexSidebarContent::outlineViewShouldExpandItem(NSOutlineView*,
                                                       NSObject*) {
  // Refuses expansions while over_list_ is set, except those made by this class under
  // own_expansion_.
  return !over_list_ || own_expansion_;
}

bool HalvexSidebarContent::outlineViewShouldShowOutlineCellForItem(
    NSOutlineView*,
    NSObject* object) {
  HalvexSidebarItem* item = AsItem(object);
  // Sections are expandable but get no disclosure control, so opening and closing them is left to
  // the header.
  return !item->isSection() && item->row().kind == kShellRowFolder;
}

NSIndexSet
HalvexSidebarContent::outlineViewSelectionIndexesForProposedSelection(
    NSOutlineView*,
    const NSIndexSet& proposed) {
  const NSIndexSet& current = outline_->selectedRowIndexes();
  NSEvent* event = NSApp->currentEvent();
  if (!event) {
    return current;
  }
  const NSEventType type = event->type();
  const uint64_t flags = event->modifierFlags();
  const bool shift = flags & NSEventModifierFlagShift;
  const bool command = flags & NSEventModifierFlagCommand;
  // Only a mouse click with Shift or Command may change the selection. A plain click or a key
  // returns the present selection unchanged; for a plain click, rowClicked then clears it and
  // opens the row.
  if ((type != NSEventTypeLeftMouseDown && type != NSEventTypeLeftMouseUp &&
       type != NSEventTypeLeftMouseDragged) ||
      (!shift && !command) || renaming_) {
    return current;
  }
  const NSInteger clicked = outline_->rowAtPoint(
      outline_->convertPointFromView(event->locationInWindow(), nullptr));
  HalvexSidebarItem* item = ItemAt(clicked);
  if (shift && item && !item->isSection()) {
    // The anchor is found by key, since rows may have moved since it was set, and without one the
    // active row serves. With the active row at 3, Shift on row 6 selects 3 to 6, and Shift on row
    // 1 then selects 1 to 3. If neither is visible, the range starts at the clicked row.
    NSInteger anchor = -1;
    for (NSInteger row = 0; row < outline_->numberOfRows() && anchor < 0;
         ++row) {
      HalvexSidebarItem* candidate = ItemAt(row);
      if (candidate->isSection()) {
        continue;
      }
      if (selection_anchor_ ? rowKey(candidate->row()) == *selection_anchor_
                            : candidate->row().active) {
        anchor = row;
      }
    }
    if (anchor < 0) {
      anchor = clicked;
    }
    if (!selection_anchor_) {
      selection_anchor_ = rowKey(ItemAt(anchor)->row());
    }
    // With Command held as well, the range is added to the present selection instead of replacing
    // it. Section rows within the range are left out.
    NSMutableIndexSet range(command ? current : NSIndexSet());
    for (NSInteger row = std::min(anchor, clicked);
         row <= std::max(anchor, clicked); ++row) {
      if (!ItemAt(row)->isSection()) {
        range.addIndex(row);
      }
    }
    return withCurrentRow(range);
  }
  if (item && !item->isSection()) {
    // A Command click moves the anchor to its row, so a Shift click after it extends from there.
    selection_anchor_ = rowKey(item->row());
  }
  NSMutableIndexSet rows;
  for (NSInteger row : proposed) {
    HalvexSidebarItem* proposed_item = ItemAt(row);
    if (proposed_item && !proposed_item->isSection()) {
      rows.addIndex(row);
    }
  }
  return withCurrentRow(rows);
}

void HalvexSidebarContent::outlineViewSelectionDidChange(
    const NSNotification&) {
  // Goes through all row views there are, not just the rows that changed, because the joined edges
  // also depend on the neighbours. Rows that come into view later are marked in
  // outlineViewDidAddRowViewForRow.
  outline_->enumerateAvailableRowViewsUsingBlock(
      [this](NSTableRowView* view, NSInteger row) { markRowView(view, row); });
}

void HalvexSidebarContent::outlineViewItemDidExpand(
    const NSNotification& note) {
  rememberFolder(ItemOf(note), true);
}

void HalvexSidebarContent::outlineViewItemDidCollapse(
    const NSNotification& note) {
  rememberFolder(ItemOf(note), false);
}

void HalvexSidebarContent::outlineViewDidAddRowViewForRow(
    NSOutlineView*,
    NSTableRowView* row_view,
    NSInteger row) {
  markRowView(row_view, row);
}

}  // namespace halvex
