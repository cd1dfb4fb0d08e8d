// The sidebar list driven from the keyboard: a key row kept by key so that
// it follows its row through rebuilds, its focus ring, the key table,
// Shift extension from an anchor and Option-arrow moves of favorites and
// tabs. Favorites and folders are renamed in place in their cells, and a
// favorite's name and address are edited in a popover.
#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_view_controller.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

// Turns key presses in the sidebar list into moves of the key row, selection changes and calls to
// the delegate. handleKey finds the key row afresh from its stored key on each press, then hands
// the work to helpers for activating, extending, moving and menu commands. A rename starts in the
// row's cell, and its result comes back through finishRename, which posts endRename to the main
// loop, where held-back rows are shown before the delegate hears the new name. The favorite editor
// and the new-space form report to the delegate through weak references, so they can outlast the
// content.
constexpr uint64_t kKeyModifiers =
    NSEventModifierFlagShift | NSEventModifierFlagControl |
    NSEventModifierFlagOption | NSEventModifierFlagCommand;

// The ring over the key row; clicks go to the row below it.
class HalvexKeyRing : public NSView {
 public:
  using NSView::NSView;
  NSView* hitTest(NSPoint) override { return nullptr; }
};

// A control's frame in the editor from its top-left corner.
NSRect EditorFrame(double x, double y, double width, double height) {
  return NSMakeRect(x, y, width, height);
}

}  // namespace

// static
std::string HalvexSidebarContent::keyOfItem(const HalvexSidebarItem* item) {
  // An empty key stands for no row, and keyRow stops at once on it.
  if (!item) {
    return std::string();
  }
  // The headers have fixed keys, so the key row can rest on a header and still be found after a
  // rebuild.
  if (item->isSection()) {
    return item->section() == 0 ? "s:lib" : "s:tabs";
  }
  return rowKey(item->row());
}

// A scan from the top on every call, so nothing has to be updated when rows shift. If the row is
// hidden, say in a closed folder, the answer is -1 but the key is kept, and the row is found again
// once it returns.
int64_t HalvexSidebarContent::keyRow() const {
  if (key_key_.empty()) {
    return -1;
  }
  const NSInteger rows = outline_->numberOfRows();
  for (NSInteger row = 0; row < rows; ++row) {
    if (keyOfItem(ItemAt(row)) == key_key_) {
      return row;
    }
  }
  return -1;
}

// A row out of range is ignored and the old key row stays.
void HalvexSidebarContent::setKeyRow(int64_t row) {
  if (row < 0 || row >= outline_->numberOfRows()) {
    return;
  }
  HalvexSidebarItem* item = ItemAt(row);
  key_key_ = keyOfItem(item);
  // Scrolling comes before the ring is placed, so that the row is in view when its frame is taken.
  outline_->scrollRowToVisible(row);
  placeKeyRing();
  std::u16string text;
  if (item->isSection()) {
    text = item->section() == 1 ? Localized(u"New Tab", u"新标签页")
                                : Localized(u"Favorites", u"收藏");
  } else {
    text = item->row().title;
  }
  // The ring is just a view drawn over the list, so assistive software is told by an announcement
  // which row was reached. A row without a title is passed in silence.
  if (!text.empty()) {
    NSAccessibilityPostAnnouncement(
        outline_.get(), NSAccessibilityAnnouncementRequestedNotification, text,
        NSAccessibilityPriorityHigh);
  }
}

// Works from the stored key and the present row frames, so call it after anything that shifts rows
// or changes who has the keyboard. Without a key row or the keyboard the ring is hidden, not
// destroyed.
void HalvexSidebarContent::placeKeyRing() {
  const int64_t row = keyRow();
  if (row < 0 || !hasKeys()) {
    if (key_ring_) {
      key_ring_->setHidden(true);
    }
    return;
  }
  // Made on first need and then reused. The layer has to be asked for before its border can be
  // set.
  if (!key_ring_) {
    key_ring_ = mac::Make<HalvexKeyRing>();
    key_ring_->setWantsLayer(true);
    key_ring_->layer()->borderWidth = 2;
    key_ring_->layer()->cornerRadius = 8;
  }
  // Set on each call, as the user can change the accent colour while the window is open.
  key_ring_->layer()->borderColor = NSColor::keyboardFocusIndicatorColor();
  // A row 240 by 30 at y 60 gets a ring at x 7, y 60.5, measuring 226 by 29.
  key_ring_->setFrame(NSInsetRect(outline_->rectOfRow(row), 7, 0.5));
  key_ring_->setHidden(false);
  // Adding a view that is already a subview moves it to the front, which keeps the ring above row
  // views the outline has made since.
  outline_->addSubview(key_ring_.get(), NSWindowOrderingMode::kAbove, nullptr);
}

// On gaining the keyboard, a key that still leads to a row is left alone. Otherwise the active row
// is taken, or the first row if none is active.
void HalvexSidebarContent::keysChanged(bool gained) {
  const NSInteger rows = outline_->numberOfRows();
  if (gained && keyRow() < 0 && rows > 0) {
    NSInteger target = 0;
    for (NSInteger row = 0; row < rows; ++row) {
      HalvexSidebarItem* item = ItemAt(row);
      if (!item->isSection() && item->row().active) {
        target = row;
        break;
      }
    }
    // The key is set directly and not through setKeyRow, so gaining the keyboard neither scrolls
    // the list nor announces a row.
    key_key_ = keyOfItem(ItemAt(target));
  }
  // Posted so that hasKeys is asked after this change of focus has finished. The weak reference
  // covers a content that goes away before then.
  mac::DispatchAsyncMain(FROM_HERE,
                         base::BindOnce(
                             [](mac::Weak<HalvexSidebarContent> weak) {
                               if (HalvexSidebarContent* content = weak.get()) {
                                 content->placeKeyRing();
                               }
                             },
                             mac::Weak<HalvexSidebarContent>(this)));
  // Runs at once, ahead of the posted update of the ring.
  if (!gained && keys_gone_) {
    keys_gone_.Run();
  }
}

// True means the key was used up here, even when nothing could be done with it, such as an
// Option-arrow at the end of the list. False leaves the event to the caller.
bool HalvexSidebarContent::handleKey(NSEvent* event) {
  // The delegate calls below can lead to the sidebar being torn down, so a reference is held until
  // the method returns.
  mac::Strong<HalvexSidebarContent> hold(this);
  // Arrow keys carry the function and keypad flags and Caps Lock adds its own. Without the mask a
  // bare arrow would not count as having no modifiers.
  const uint64_t mods = event->modifierFlags() & kKeyModifiers;
  const bool none = mods == 0;
  // Shift may be held; Control, Option and Command may not.
  const bool plain = (mods & ~uint64_t{NSEventModifierFlagShift}) == 0;
  const NSInteger rows = outline_->numberOfRows();
  const int64_t key_row = keyRow();
  HalvexSidebarItem* key_item = key_row >= 0 ? ItemAt(key_row) : nullptr;
  const bool is_row = key_item && !key_item->isSection();
  switch (event->keyCode()) {
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
      if (mods == NSEventModifierFlagControl) {
        const NSInteger selected = outline_->selectedRow();
        // A selection takes precedence over the key row for the menu.
        return outline_->showMenuAtRow(selected >= 0 ? selected : key_row);
      }
      if (none && key_item) {
        activateItem(key_item, key_row);
        return true;
      }
      if (mods == NSEventModifierFlagShift && is_row) {
        // Copied, because the command may rebuild the rows and with them the item.
        const ShellRow row = key_item->row();
        runMenuCommandForRow(
            row.kind == kShellRowEntry ? "row.open_box" : "row.to_box", &row);
        return true;
      }
      if (mods == NSEventModifierFlagCommand && is_row) {
        const ShellRow row = key_item->row();
        runMenuCommandForRow("row.new_tab", &row);
        return true;
      }
      return false;
    case kVK_Tab:
      if (!plain) {
        return false;
      }
      // Shift-Tab passes the test above too, so both directions leave the list instead of moving
      // inside it.
      giveKeysBack();
      return true;
    case kVK_Space:
      if (!none || !key_item) {
        return false;
      }
      activateItem(key_item, key_row);
      return true;
    case kVK_Delete:
    case kVK_ForwardDelete: {
      if (!none || !is_row || !delegate_) {
        return false;
      }
      // With rows 3 to 5 selected, Delete on row 4 takes all three, while Delete on row 7 takes
      // row 7 alone.
      const std::vector<ShellRow> doomed =
          outline_->isRowSelected(key_row)
              ? selectedRows()
              : std::vector<ShellRow>{key_item->row()};
      delegate_->OnDeleteRowsPressed(doomed);
      return true;
    }
    case kVK_Escape:
      // With a selection the outline's escape clears it.
      if (!none || outline_->numberOfSelectedRows() > 0) {
        return false;
      }
      // The delegate gets the first say. If it has no use for the key, the keyboard goes back to
      // the page.
      if (delegate_ && !delegate_->OnSidebarEscape()) {
        delegate_->ReturnKeysToPage();
      }
      return true;
    case kVK_Home:
    case kVK_End:
      if (!none || rows == 0) {
        return false;
      }
      setKeyRow(event->keyCode() == kVK_Home ? 0 : rows - 1);
      return true;
    case kVK_F2:
      // Tabs cannot be renamed here, and in private mode no row can.
      if (!none || !is_row || private_mode_.active ||
          (key_item->row().kind != kShellRowEntry &&
           key_item->row().kind != kShellRowFolder)) {
        return false;
      }
      beginRenameEntry(key_item->row().entry_id);
      return true;
    case kVK_RightArrow:
      if (!none || !is_row) {
        return false;
      }
      // On an open folder or any other row the key is used up without effect.
      if (key_item->row().kind == kShellRowFolder &&
          !outline_->isItemExpanded(key_item)) {
        outline_->expandItem(key_item);
        placeKeyRing();
      }
      return true;
    case kVK_LeftArrow: {
      if (!none || !is_row) {
        return false;
      }
      if (key_item->row().kind == kShellRowFolder &&
          outline_->isItemExpanded(key_item)) {
        outline_->collapseItem(key_item);
        placeKeyRing();
        return true;
      }
      auto* parent =
          static_cast<HalvexSidebarItem*>(outline_->parentForItem(key_item));
      // The parent of a top-level row is its section header, so there the key row stays put
      // instead of jumping to the header.
      if (parent && !parent->isSection()) {
        setKeyRow(outline_->rowForItem(parent));
      }
      return true;
    }
    case kVK_DownArrow:
    case kVK_UpArrow: {
      const int32_t delta = event->keyCode() == kVK_DownArrow ? 1 : -1;
      if (rows == 0) {
        return false;
      }
      if (mods == NSEventModifierFlagOption) {
        moveKeyRowBy(delta);
        return true;
      }
      if (!plain) {
        return false;
      }
      // Ten rows: Down on row 9 stays at 9 and Up on row 0 stays at 0. Without a key row both
      // arrows start at row 0.
      const int64_t target =
          key_row < 0 ? 0 : std::clamp<int64_t>(key_row + delta, 0, rows - 1);
      if (mods & NSEventModifierFlagShift) {
        // Without a key row the extension starts at the row reached.
        extendSelectionFrom(key_row < 0 ? target : key_row, target);
      }
      // An arrow without Shift moves the key row and leaves the selection as it was.
      setKeyRow(target);
      return true;
    }
    default:
      return false;
  }
}

// Selects from the anchor to the row reached, so the range can shrink and turn round. Starting at
// row 3, Down selects 3 and 4, Up then leaves 3, and another Up selects 2 and 3.
void HalvexSidebarContent::extendSelectionFrom(int64_t from, int64_t to) {
  const NSInteger rows = outline_->numberOfRows();
  if (from < 0 || from >= rows || to < 0 || to >= rows) {
    return;
  }
  // With nothing selected an old anchor has no meaning, so a new range starts at the row the key
  // came from.
  if (key_anchor_.empty() || outline_->numberOfSelectedRows() == 0) {
    key_anchor_ = keyOfItem(ItemAt(from));
  }
  // If the anchor's row is no longer shown, this range starts at the given row instead.
  int64_t anchor = from;
  for (NSInteger row = 0; row < rows; ++row) {
    if (keyOfItem(ItemAt(row)) == key_anchor_) {
      anchor = row;
      break;
    }
  }
  NSMutableIndexSet selection;
  for (int64_t row = std::min(to, anchor); row <= std::max(to, anchor); ++row) {
    // A range may cross a section header, which is left out of the selection.
    if (!ItemAt(row)->isSection()) {
      selection.addIndex(row);
    }
  }
  // Replacing the selection, not adding to it, is what lets a range get shorter.
  outline_->selectRowIndexes(selection, /*extend=*/false);
}

void HalvexSidebarContent::moveKeyRowBy(int32_t delta) {
  const int64_t key_row = keyRow();
  HalvexSidebarItem* item = key_row >= 0 ? ItemAt(key_row) : nullptr;
  if (!item || item->isSection() || !delegate_) {
    return;
  }
  auto* parent = static_cast<HalvexSidebarItem*>(outline_->parentForItem(item));
  // Position and count are among siblings, taken from the data source. The search below compares
  // pointers, so the data source has to hand out the same item objects the outline holds.
  const NSInteger count =
      outlineViewNumberOfChildrenOfItem(outline_.get(), parent);
  NSInteger index = -1;
  for (NSInteger i = 0; i < count; ++i) {
    if (outlineViewChildOfItem(outline_.get(), i, parent) == item) {
      index = i;
      break;
    }
  }
  // The first and last siblings stop here: a move neither wraps round nor leaves the parent.
  if (index < 0 || (delta < 0 && index == 0) ||
      (delta > 0 && index >= count - 1)) {
    return;
  }
  // A gap between siblings, counted before the row is taken out. For B in A, B, C at index 1, Up
  // gives 0, before A, and Down gives 3, after C.
  const int32_t target =
      static_cast<int32_t>(delta < 0 ? index - 1 : index + 2);
  // The section is the topmost ancestor.
  HalvexSidebarItem* section = parent;
  while (section && !section->isSection()) {
    section = static_cast<HalvexSidebarItem*>(outline_->parentForItem(section));
  }
  // A null parent ends here as well, which is why parent is used below without another check.
  if (!section) {
    return;
  }
  const ShellRow row = item->row();
  if (section->section() == 0) {
    if (private_mode_.active) {
      return;
    }
    // An empty folder id stands for the top level of the favorites.
    delegate_->MoveEntries(
        {row}, parent->isSection() ? std::string() : parent->row().entry_id,
        target);
  } else if (row.kind == kShellRowTab) {
    delegate_->MoveTabs({row.tab_id}, target);
  }
}

// Goes through the row's own menu, so a shortcut runs just what the menu offers for that row, with
// the argument the menu gives it. A command the menu lacks ends in a beep; a missing menu source
// does nothing.
void HalvexSidebarContent::runMenuCommandForRow(const char* command,
                                                const ShellRow* row) {
  ShellContextMenuSource* source =
      delegate_ ? delegate_->GetMenuSource() : nullptr;
  if (!source || !row) {
    return;
  }
  ShellMenuTarget target;
  target.kind = 0;
  target.row = *row;
  for (const ShellContextMenuItem& item : source->BuildMenu(target)) {
    if (item.kind == 0 && item.command == command) {
      source->RunMenuCommand(target, item.command, item.arg);
      return;
    }
  }
  NSBeep();
}

// Folders open and close right here, while tabs and favorites go to the delegate as a click would.
// In private mode the favorites header does nothing.
void HalvexSidebarContent::activateItem(HalvexSidebarItem* item, int64_t) {
  if (!delegate_ || !item) {
    return;
  }
  if (item->isSection()) {
    if (item->section() == 1) {
      delegate_->OnNewTabClicked();
    } else if (!private_mode_.active) {
      delegate_->OnSectionClicked(0);
    }
    return;
  }
  if (item->row().kind == kShellRowFolder) {
    if (outline_->isItemExpanded(item)) {
      outline_->collapseItem(item);
    } else {
      outline_->expandItem(item);
    }
    // Opening or closing moves rows, so the ring is placed again.
    placeKeyRing();
    return;
  }
  delegate_->OnRowClicked(item->row());
}

// Renaming in place.

void HalvexSidebarContent::renameEntryNow(const std::string* entry_id) {
  // One rename at a time: a second request is dropped, not queued.
  if (renaming_ || !entry_id) {
    return;
  }
  // Depth first, in order, collecting the folders on the way.
  std::vector<std::string> path;
  auto find = [&](auto& self, const std::vector<ShellRow>& rows) -> bool {
    for (const ShellRow& row : rows) {
      // Tested before the folder is added to the path, so renaming a folder opens the folders
      // around it but not the folder itself.
      if (row.entry_id == *entry_id && row.kind != kShellRowTab) {
        return true;
      }
      if (row.kind == kShellRowFolder) {
        path.push_back(row.entry_id);
        if (self(self, row.children)) {
          return true;
        }
        // A folder without the entry is taken off again. For an entry in B inside A, the path ends
        // as A, B, whatever was searched before.
        path.pop_back();
      }
    }
    return false;
  };
  if (!find(find, entry_rows_)) {
    return;
  }
  for (const std::string& folder : path) {
    // A folder is put in one set and taken out of the other, so the two do not contradict each
    // other.
    open_folders_.insert(folder);
    closed_folders_.erase(folder);
  }
  if (!path.empty()) {
    // A row inside a closed folder is not in the outline, so the list is rebuilt before the search
    // below.
    showRows();
  }
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    if (!item->isSection() && item->row().kind != kShellRowTab &&
        item->row().entry_id == *entry_id) {
      beginRenameItem(item);
      return;
    }
  }
}

void HalvexSidebarContent::beginRenameItem(HalvexSidebarItem* item) {
  if (renaming_ || !delegate_ || !item || item->isSection() ||
      item->row().kind == kShellRowTab) {
    return;
  }
  const NSInteger row = outline_->rowForItem(item);
  if (row < 0) {
    return;
  }
  // Scrolled into view first, and the cell is then asked for with creation allowed, so a row that
  // was out of sight can be renamed too.
  outline_->scrollRowToVisible(row);
  mac::Strong<HalvexSidebarCell> cell(
      dynamic_cast<HalvexSidebarCell*>(outline_->viewAtColumn(0, row, true)));
  if (!cell) {
    return;
  }
  renaming_ = true;
  renaming_entry_ = item->row().entry_id;
  // The callback carries a copy of the row, since the item may have been replaced by the time the
  // edit ends.
  cell->beginEditingTitle(
      item->row().title,
      base::BindOnce(
          [](mac::Weak<HalvexSidebarContent> weak, const ShellRow& row,
             const std::u16string& text, bool cancelled) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->finishRename(&row, text, cancelled);
            }
          },
          mac::Weak<HalvexSidebarContent>(this), item->row()));
  // If the field did not open, no finish will come. Left set, the flag would block later renames.
  if (!cell->editing()) {
    renaming_ = false;
    renaming_entry_.clear();
  }
}

void HalvexSidebarContent::finishRename(const ShellRow* row,
                                        const std::u16string& title,
                                        bool cancelled) {
  if (!row) {
    return;
  }
  std::u16string trimmed;
  base::TrimWhitespace(title, base::TRIM_ALL, &trimmed);
  // Typing "  News " over "News" trims to the same name and counts as no change. A cancelled or
  // blank edit is treated alike: an empty title is sent on, so the state is still cleared but
  // nothing is renamed.
  const bool changed = !cancelled && !trimmed.empty() && trimmed != row->title;
  // After the cell has finished with its field.
  mac::DispatchAsyncMain(
      FROM_HERE, base::BindOnce(
                     [](mac::Weak<HalvexSidebarContent> weak,
                        const ShellRow& row, const std::u16string& title) {
                       if (HalvexSidebarContent* content = weak.get()) {
                         content->endRename(&row, &title);
                       }
                     },
                     mac::Weak<HalvexSidebarContent>(this), *row,
                     changed ? trimmed : std::u16string()));
}

void HalvexSidebarContent::endRename(const ShellRow* row,
                                     const std::u16string* title) {
  mac::Strong<HalvexSidebarContent> hold(this);
  // Cleared before the rows are shown, so the rebuild does not find a rename still going on.
  renaming_ = false;
  renaming_entry_.clear();
  // Rows that arrived during the edit were held back and are shown now. Otherwise reloading the
  // one cell is enough to replace the edited field.
  if (rows_pending_) {
    rows_pending_ = false;
    showRows();
  } else if (const int64_t index = indexOfRow(row); index >= 0) {
    outline_->reloadDataForRowIndexes(NSIndexSet::indexSetWithIndex(index),
                                      NSIndexSet::indexSetWithIndex(0));
  }
  // Comes last, as the delegate may change the rows again in answer.
  if (row && title && !title->empty() && delegate_) {
    delegate_->RenameRow(*row, *title);
  }
}

// Compares kind and both ids but not the title, so a row is still found after it has moved or been
// renamed.
int64_t HalvexSidebarContent::indexOfRow(const ShellRow* row) const {
  if (!row) {
    return -1;
  }
  for (NSInteger index = 0; index < outline_->numberOfRows(); ++index) {
    HalvexSidebarItem* item = ItemAt(index);
    if (!item->isSection() && item->row().kind == row->kind &&
        item->row().entry_id == row->entry_id &&
        item->row().tab_id == row->tab_id) {
      return index;
    }
  }
  return -1;
}

// The favorite editor.

void HalvexSidebarContent::showEditorForItem(HalvexSidebarItem* item) {
  if (!item || item->isSection() || !delegate_ ||
      item->row().kind != kShellRowEntry) {
    return;
  }
  const NSInteger index = outline_->rowForItem(item);
  // Asked for without creating it: the popover needs a cell already there to point at, and without
  // one no editor opens.
  NSView* cell = index >= 0 ? outline_->viewAtColumn(0, index, false) : nullptr;
  if (!cell) {
    return;
  }
  // One editor at a time; the older one closes unsaved.
  if (edit_popover_) {
    edit_popover_->close();
  }
  // Save works on this copy, which stays valid if the list is rebuilt while the editor is open.
  const ShellRow row = item->row();
  mac::Strong<HalvexEditorView> view =
      mac::Make<HalvexEditorView>(NSMakeRect(0, 0, 300, 132));

  mac::Strong<NSTextField> label =
      NSTextField::labelWithString(Localized(u"Edit Favorite", u"编辑收藏"));
  label->setFont(NSFont::systemFontOfSize(12, NSFontWeightSemibold));
  label->setFrame(EditorFrame(14, 12, 272, 18));
  view->addSubview(label.get());

  // Fields 24 high at y 36 and 66 end at 60 and 90, which leaves room for the buttons at 98 in a
  // view 132 high.
  auto make_field = [&](const std::u16string& text,
                        const std::u16string& placeholder, double y) {
    mac::Strong<NSTextField> field =
        mac::Make<NSTextField>(EditorFrame(14, y, 272, 24));
    field->setStringValue(text);
    field->setPlaceholderString(placeholder);
    field->setEditable(true);
    field->setBezeled(true);
    field->setUsesSingleLineMode(true);
    view->addSubview(field.get());
    return field;
  };
  mac::Strong<NSTextField> name =
      make_field(row.title, Localized(u"Name", u"名称"), 36);
  mac::Strong<NSTextField> address =
      make_field(row.url, Localized(u"Address", u"网址"), 66);

  mac::Strong<NSPopover> popover = mac::Make<NSPopover>();
  // The button targets are kept by the sidebar after the popover has closed, so they refer to it
  // weakly and do not keep it alive.
  mac::Weak<NSPopover> weak_popover(popover.get());
  mac::Strong<HalvexBlockTarget> cancel_target =
      mac::Make<HalvexBlockTarget>(base::BindRepeating(
          [](mac::Weak<NSPopover> popover) {
            if (mac::Strong<NSPopover> shown = popover.Lock()) {
              shown->close();
            }
          },
          weak_popover));
  mac::Strong<HalvexBlockTarget> save_target =
      mac::Make<HalvexBlockTarget>(base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak, mac::Weak<NSPopover> popover,
             mac::Weak<NSTextField> name, mac::Weak<NSTextField> address,
             const ShellRow& row) {
            // The texts go as typed.
            const std::u16string name_text =
                name.get() ? name.get()->stringValue() : std::u16string();
            const std::u16string address_text =
                address.get() ? address.get()->stringValue() : std::u16string();
            // Both texts are read before closing, because closing can release the fields.
            if (mac::Strong<NSPopover> shown = popover.Lock()) {
              shown->close();
            }
            // Looked up after the close, and the delegate is asked for at that moment, so Save
            // does nothing if either has gone.
            HalvexSidebarContent* content = weak.get();
            if (content && content->delegate()) {
              content->delegate()->EditEntry(row, name_text, address_text);
            }
          },
          mac::Weak<HalvexSidebarContent>(this), weak_popover,
          mac::Weak<NSTextField>(name.get()),
          mac::Weak<NSTextField>(address.get()), row));

  auto make_button = [&](const std::u16string& title, const std::u16string& key,
                         HalvexBlockTarget* target, double x) {
    mac::Strong<NSButton> button =
        mac::Make<NSButton>(EditorFrame(x, 98, 74, 24));
    button->setTitle(title);
    button->setBezelStyle(NSBezelStyle::kPush);
    button->setKeyEquivalent(key);
    button->setTarget(target);
    button->setAction(SEL("invoke:"));
    view->addSubview(button.get());
  };
  // Cancel spans 132 to 206 and Save 212 to 286, which lines Save up with the right edge of the
  // fields, 14 plus 272.
  make_button(Localized(u"Cancel", u"取消"), u"\x1b", cancel_target.get(), 132);
  make_button(Localized(u"Save", u"保存"), u"\r", save_target.get(), 212);

  mac::Strong<NSViewController> controller = mac::Make<NSViewController>();
  controller->setView(view.get());
  popover->setContentViewController(controller.get());
  popover->setContentSize(NSSize{300, 132});
  // A click elsewhere closes the editor without saving, since EditEntry is called from Save alone.
  popover->setBehavior(NSPopoverBehavior::kTransient);
  edit_popover_ = popover;
  // A button does not own its target in AppKit, so the sidebar keeps both alive. The next editor's
  // pair replaces them.
  edit_targets_ = {cancel_target, save_target};
  popover->showRelativeToRect(cell->bounds(), cell, NSMaxXEdge);
  if (popover->isShown()) {
    // The name field takes the keyboard with its text selected.
    name->selectText(nullptr);
  }
}

// The new-space form.

void HalvexSidebarContent::showNewSpaceForm(const ShellSpaceForm* form) {
  if (!form) {
    return;
  }
  // The form and its callbacks are made once and reused. They hold the sidebar weakly, as it owns
  // the form, and ask for the delegate when called, so a delegate set later is the one reached.
  if (!space_form_) {
    space_form_ = mac::Make<HalvexNewSpaceForm>();
    mac::Weak<HalvexSidebarContent> weak(this);
    space_form_->setChosen(base::BindRepeating(
        [](mac::Weak<HalvexSidebarContent> weak,
           const ShellSpaceFormResult& result) {
          HalvexSidebarContent* content = weak.get();
          if (content && content->delegate()) {
            content->delegate()->OnSpaceFormDone(result);
          }
        },
        weak));
    space_form_->setManage(base::BindRepeating(
        [](mac::Weak<HalvexSidebarContent> weak) {
          HalvexSidebarContent* content = weak.get();
          if (content && content->delegate()) {
            content->delegate()->OnManageSpacesRequested();
          }
        },
        weak));
  }
  // The values to show are passed in on every call, so a reused form does not depend on what it
  // was given before.
  space_form_->showAbove(space_bar_.get(), form);
}

}  // namespace halvex
