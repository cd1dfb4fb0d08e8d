// The sidebar's context menus, the space images of their items, the
// questions the window asks as sheets, and the favorite editor by id.

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_alert.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

namespace {

// ShellMenuTarget kinds filled here.
constexpr int32_t kTargetRow = 0;
// These numbers reach the menu source as `target.kind`, so both sides must agree on them. This one
// is for a row inside a selection of two or more, and the target then carries the selected rows
// too.
constexpr int32_t kTargetSelection = 1;
constexpr int32_t kTargetFavoritesHeader = 2;
constexpr int32_t kTargetNewTab = 3;
// No item under the click: a negative row, or one past the last.
constexpr int32_t kTargetBelowRows = 4;
// The one kind that names its object by `id` and not by a row.
constexpr int32_t kTargetSpace = 5;

// The section of the open tabs, whose item is the "New Tab" row.
constexpr int32_t kTabsSection = 1;

// In points. A symbol 8 wide and high is centred in the 16-point square with 4 points free on each
// side.
constexpr double kSpaceImageSize = 16;
constexpr double kSpaceImageRadius = 5;
constexpr double kSpaceSymbolSize = 8;
constexpr double kSpaceTextSize = 9;

// Compared with an item's `icon`; an item with another value gets no picture.
constexpr char kSpaceIcon[] = "space";

// `image` drawn in the label colour over its own shape. Drawn on its own,
// so that the colour covers only what the image draws.
NSImage LabelColoured(const NSImage& image) {
  // The handler keeps its own copy of the image and runs at each draw, so the label colour is the
  // one of the appearance drawn in.
  return NSImage::imageWithSize(
      image.size(), /*flipped=*/false,
      base::BindRepeating(
          [](const NSImage& image, NSRect rect) {
            // The image has to come first: source-atop paints only where something is already
            // drawn and keeps its alpha. Where the image is clear, no colour appears.
            NSGraphicsContext::currentContext()->DrawImage(image, rect);
            NSColor::labelColor().set();
            NSRectFillUsingOperation(rect, NSCompositingOperationSourceAtop);
            return true;
          },
          image));
}

// The 16 x 16 picture of `space` in a menu, drawn when shown: its tint in
// a rounded square under its symbol, else its emoji or initial.
NSImage SpaceMenuImage(const ShellSpaceRow& space) {
  // The row is bound by value, so the picture can still be drawn after `space_rows_` has been
  // replaced.
  return NSImage::imageWithSize(
      {kSpaceImageSize, kSpaceImageSize}, /*flipped=*/false,
      base::BindRepeating(
          [](const ShellSpaceRow& space, NSRect rect) {
            NSGraphicsContext* context = NSGraphicsContext::currentContext();
            // Taken from the context while drawing, so a switch between light and dark needs no
            // new image.
            context->setFillColor(SpaceTintColor(space.color, /*full=*/false,
                                                 context->drawingAppearance()));
            NSBezierPath::bezierPathWithRoundedRect(rect, kSpaceImageRadius,
                                                    kSpaceImageRadius)
                .fill();
            const NSImage symbol =
                SpaceSymbolImage(space.icon, kSpaceSymbolSize);
            // A null symbol is no error: such a space is drawn as text further down.
            if (!symbol.IsNull()) {
              const NSSize size = symbol.size();
              context->DrawImage(
                  LabelColoured(symbol),
                  NSMakeRect((rect.size.width - size.width) / 2,
                             (rect.size.height - size.height) / 2, size.width,
                             size.height));
              return true;
            }
            NSTextAttributes attributes;
            attributes.font =
                NSFont::systemFontOfSize(kSpaceTextSize, NSFontWeightSemibold);
            attributes.color = NSColor::labelColor();
            // Wide text is cut without an ellipsis. Being centred, it overhangs equally on both
            // sides: text 40 wide starts at (16 - 40) / 2 = -12.
            attributes.lineBreak = NSLineBreakByClipping;
            const std::u16string text = SpaceIconText(space.icon, space.name);
            const NSSize size = mac::SizeOfText(text, attributes.font);
            mac::DrawTextAtPoint(text, attributes,
                                 {(rect.size.width - size.width) / 2,
                                  (rect.size.height - size.height) / 2});
            return true;
          },
          space));
}

// The menu source of the content's delegate; null once either is gone.
ShellContextMenuSource* MenuSourceOf(HalvexSidebarContent* content) {
  // Looked up at each use and not kept, since menus and sheets can outlast the content, its
  // delegate or the source.
  ShellSidebarDelegate* delegate = content ? content->delegate() : nullptr;
  return delegate ? delegate->GetMenuSource() : nullptr;
}

}  // namespace

// Works out what a right-click on `row` is about, and changes the selection in one case only. With
// b and c selected, a click on c targets both and keeps them; a click on another row targets that
// row and clears the selection; a header or empty space leaves it alone.
ShellMenuTarget HalvexSidebarContent::menuTargetForRow(NSInteger row) {
  ShellMenuTarget target;
  // The range is tested before the item is fetched; -1 and the row count itself both end as "below
  // the rows".
  HalvexSidebarItem* item =
      row >= 0 && row < outline_->numberOfRows() ? ItemAt(row) : nullptr;
  if (!item) {
    target.kind = kTargetBelowRows;
    return target;
  }
  if (item->isSection()) {
    target.kind = item->section() == kTabsSection ? kTargetNewTab
                                                  : kTargetFavoritesHeader;
    return target;
  }
  // Both halves are needed: a row that is the sole selection is treated as a single row, and is
  // deselected below.
  if (outline_->isRowSelected(row) && outline_->numberOfSelectedRows() >= 2) {
    target.kind = kTargetSelection;
    target.rows = selectedRows();
    // The clicked row is passed along with the selection, so the source can tell which of the rows
    // was hit.
    target.row = item->row();
    return target;
  }
  clearSelection();
  target.kind = kTargetRow;
  target.row = item->row();
  return target;
}

mac::Strong<NSMenu> HalvexSidebarContent::menuForRow(NSInteger row) {
  // Tested before the target is worked out, because that step may clear the selection; without a
  // delegate a right-click must change nothing.
  if (!delegate_) {
    return nullptr;
  }
  const ShellMenuTarget target = menuTargetForRow(row);
  return menuForTarget(&target);
}

// An index out of range still asks the source, with an empty id; the source decides whether that
// gives a menu.
mac::Strong<NSMenu> HalvexSidebarContent::menuForSpaceAt(NSInteger index) {
  ShellMenuTarget target;
  target.kind = kTargetSpace;
  if (index >= 0 && static_cast<size_t>(index) < space_rows_.size()) {
    target.id = space_rows_[index].id;
  }
  return menuForTarget(&target);
}

mac::Strong<NSMenu> HalvexSidebarContent::menuForTarget(
    const ShellMenuTarget* target) {
  ShellContextMenuSource* source = target ? MenuSourceOf(this) : nullptr;
  if (!source) {
    return nullptr;
  }
  // The callers pass a local, while the menu may be used long after they return, so the run
  // callback gets its own copy.
  const ShellMenuTarget copy = *target;
  const std::vector<ShellContextMenuItem> items = source->BuildMenu(copy);
  // The menu must not keep the content alive; a choice made after the content is gone does
  // nothing.
  const mac::Weak<HalvexSidebarContent> weak(this);
  return BuildNativeMenu(
      items,
      base::BindRepeating(
          [](const mac::Weak<HalvexSidebarContent>& weak,
             const ShellMenuTarget& target, const std::string& command,
             const std::string& arg) {
            // The command may rebuild the list, or close the window.
            mac::Strong<HalvexSidebarContent> content = weak.Lock();
            // The source in place at the time of the choice gets the command, which need not be
            // the one that built the items.
            if (ShellContextMenuSource* source = MenuSourceOf(content.get())) {
              source->RunMenuCommand(target, command, arg);
            }
          },
          weak, copy),
      base::BindRepeating(
          [](const mac::Weak<HalvexSidebarContent>& weak,
             const ShellContextMenuItem& item) {
            HalvexSidebarContent* content = weak.get();
            return content ? content->menuImageForItem(item) : NSImage();
          },
          weak));
}

NSImage HalvexSidebarContent::menuImageForItem(
    const ShellContextMenuItem& item) const {
  if (item.icon != kSpaceIcon) {
    return NSImage();
  }
  // `item.arg` is a space id, looked up in the present rows; an id no longer there gives a null
  // image.
  for (const ShellSpaceRow& space : space_rows_) {
    if (space.id == item.arg) {
      return SpaceMenuImage(space);
    }
  }
  return NSImage();
}

// Returns false when no sheet was asked for, and then no answer follows. After true the call is
// already over while the question is open, and the answer arrives through OnConfirmationAnswered.
bool HalvexSidebarContent::showConfirmation(
    const ShellSidebarConfirmation* question) {
  if (!question || !delegate_ || !window()) {
    return false;
  }
  mac::Strong<NSAlert> alert = mac::Make<NSAlert>();
  alert->setMessageText(question->title);
  alert->setInformativeText(question->message);
  // The order of adding gives the buttons their return codes: the first is confirm, which the
  // answer handler compares with.
  NSButton* confirm = alert->addButtonWithTitle(question->confirm);
  NSButton* cancel = alert->addButtonWithTitle(question->cancel);
  confirm->setHasDestructiveAction(question->destructive);
  // The first button has Return by default, so it must give the key up before cancel takes it, or
  // both would claim it.
  if (question->cancel_default) {
    confirm->setKeyEquivalent(u"");
    cancel->setKeyEquivalent(u"\r");
  }
  // Read now, because the sheet takes the keyboard as soon as it shows.
  const bool had_keys = hasKeys();

  // Escape answers with the second button whatever its title, and goes no
  // further.
  mac::Strong<NSObject> monitor = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskKeyDown,
      base::BindRepeating(
          [](const mac::Weak<NSAlert>& weak, NSEvent* event) -> NSEvent* {
            mac::Strong<NSAlert> alert = weak.Lock();
            // Other keys, and Escape in other windows, pass through unchanged.
            if (!alert || event->keyCode() != kVK_Escape ||
                event->window() != alert->window()) {
              return event;
            }
            if (NSWindow* parent = alert->window()->sheetParent()) {
              // Ends in the same handler as a click on cancel, with the same return code.
              parent->endSheet(alert->window(), NSAlertSecondButtonReturn);
            }
            // Null stops the event here, even if the alert was not attached to a window.
            return nullptr;
          },
          mac::Weak<NSAlert>(alert.get())));
  // The monitor goes when the sheet ends, and with the handler when the
  // sheet never does (its window freed under it).
  base::ScopedClosureRunner remove_monitor(base::BindOnce(
      [](mac::Strong<NSObject> monitor) {
        NSApp->removeMonitor(monitor.get());
      },
      std::move(monitor)));

  alert->beginSheetModalForWindow(
      window(),
      base::BindOnce(
          [](const mac::Weak<HalvexSidebarContent>& weak,
             base::ScopedClosureRunner remove_monitor, bool had_keys,
             int32_t id, NSModalResponse answer) {
            // Removed before the source hears the answer, so whatever the source does next runs
            // without this monitor.
            remove_monitor.RunAndReset();
            if (had_keys) {
              // Posted, so the list takes the keyboard after the sheet has finished ending. By
              // then the answer may have removed the content or its window, hence the weak pointer
              // and the window test.
              base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
                  FROM_HERE,
                  base::BindOnce(
                      [](const mac::Weak<HalvexSidebarContent>& weak) {
                        HalvexSidebarContent* content = weak.get();
                        if (content && content->window()) {
                          content->window()->makeFirstResponder(
                              content->outline());
                        }
                      },
                      weak));
            }
            // Held strongly during the call, since the source may drop the content while it
            // handles the answer.
            mac::Strong<HalvexSidebarContent> content = weak.Lock();
            if (ShellContextMenuSource* source = MenuSourceOf(content.get())) {
              // Anything but the first button counts as no, which covers Escape and a closing
              // window.
              source->OnConfirmationAnswered(
                  id, answer == NSAlertFirstButtonReturn);
            }
          },
          mac::Weak<HalvexSidebarContent>(this), std::move(remove_monitor),
          had_keys, question->id));
  return true;
}

void HalvexSidebarContent::showEntryEditor(const std::string& entry_id) {
  // Without this, an empty id would match an entry row that has no id.
  if (entry_id.empty()) {
    return;
  }
  // Searches only the rows on show, so an entry in a collapsed folder is not found. The first
  // match wins when an id appears twice.
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    HalvexSidebarItem* item = ItemAt(row);
    // The kind is tested as well as the id, because folders carry an `entry_id` too.
    if (item && !item->isSection() && item->row().kind == kShellRowEntry &&
        item->row().entry_id == entry_id) {
      showEditorForItem(item);
      return;
    }
  }
}

}  // namespace halvex
