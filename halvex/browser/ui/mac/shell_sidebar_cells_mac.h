// The views the sidebar's list is made of: the outline, its items, the row
// views that paint hover, current and marked rows and can flash, the cells
// of rows, space headers and the "New Tab" row, the favourite star, and the
// drop hint laid over the list. They hold no model logic: the sidebar
// content fills them from its rows and acts on what their blocks report.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CELLS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CELLS_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/core/shell_row.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_table_view.h"

namespace halvex {

// A system symbol at `size` points, regular weight.
NSImage SidebarSymbol(const char* name, double size);
// The folder glyph, 16 x 16, flipped, a template drawn on demand: open or
// closed.
NSImage SidebarFolderImage(bool open);
// A letter icon, 16 x 16, flipped, drawn on demand: `letter` in white on a
// rounded square of `color`.
NSImage SidebarLetterImage(const std::u16string& letter, const NSColor& color);

// What the drop hint shows, in the outline's coordinates.
struct DropHintLook {
  bool tint = false;
  NSRect tint_rect;
  bool outline = false;
  NSRect outline_rect;
  bool line = false;
  double line_y = 0;
  double line_start = 0;
  double line_end = 0;
  double label_right = 0;
  double label_y = 0;
};

// The object the outline holds for a row, a space header or the "New Tab"
// row.
class HalvexSidebarItem : public NSObject {
 public:
  HalvexSidebarItem();
  ~HalvexSidebarItem() override;

  const ShellRow& row() const { return row_; }
  void setRow(const ShellRow& row) { row_ = row; }
  bool isSection() const { return is_section_; }
  void setIsSection(bool section) { is_section_ = section; }
  int32_t section() const { return section_; }
  void setSection(int32_t section) { section_ = section; }
  const std::vector<mac::Strong<HalvexSidebarItem>>& children() const {
    return children_;
  }
  void setChildren(std::vector<mac::Strong<HalvexSidebarItem>> children) {
    children_ = std::move(children);
  }

 private:
  // A tab row until set.
  ShellRow row_;
  bool is_section_ = false;
  int32_t section_ = 0;
  std::vector<mac::Strong<HalvexSidebarItem>> children_;
};

class HalvexSidebarRowView : public NSTableRowView {
 public:
  using NSTableRowView::NSTableRowView;
  ~HalvexSidebarRowView() override;

  bool hovered() const { return hovered_; }
  // Hovered and current redraw on every set; the marks only on a change.
  void setHovered(bool hovered);
  bool current() const { return current_; }
  void setCurrent(bool current);
  bool marked() const { return marked_; }
  void setMarked(bool marked);
  bool markedAbove() const { return marked_above_; }
  void setMarkedAbove(bool marked);
  bool markedBelow() const { return marked_below_; }
  void setMarkedBelow(bool marked);
  bool separatorAbove() const { return separator_above_; }
  void setSeparatorAbove(bool separator) { separator_above_ = separator; }

  // A one-time highlight that fades out over 1.6 s.
  void flash();

  // NSTableRowView:
  void drawBackgroundInRect(NSRect dirty) override;
  void drawSelectionInRect(NSRect dirty) override {}
  bool accessibilityPerformShowMenu() override;

 private:
  bool hovered_ = false;
  bool current_ = false;
  bool marked_ = false;
  bool marked_above_ = false;
  bool marked_below_ = false;
  bool separator_above_ = false;
};

class HalvexSidebarOutline : public NSOutlineView {
 public:
  using KeyHandler = base::RepeatingCallback<bool(NSEvent*)>;
  using KeysChanged = base::RepeatingCallback<void(bool)>;
  using HoverChanged = base::RepeatingCallback<void(NSInteger)>;
  using MenuForRow = base::RepeatingCallback<mac::Strong<NSMenu>(NSInteger)>;
  using Escaped = base::RepeatingCallback<bool()>;

  using NSOutlineView::NSOutlineView;
  ~HalvexSidebarOutline() override;

  void setKeyHandler(KeyHandler block) { key_handler_ = std::move(block); }
  void setKeysChanged(KeysChanged block) { keys_changed_ = std::move(block); }
  void setHoverChanged(HoverChanged block) {
    hover_changed_ = std::move(block);
  }
  void setMenuForRow(MenuForRow block) { menu_for_row_ = std::move(block); }
  void setEscaped(Escaped block) { escaped_ = std::move(block); }
  void setDragEnded(base::RepeatingClosure block) {
    drag_ended_ = std::move(block);
  }
  void setDragExited(base::RepeatingClosure block) {
    drag_exited_ = std::move(block);
  }

  // Pops up the row's menu (-1: the list's) below the row; NO without a
  // menu or with an empty one.
  bool showMenuAtRow(NSInteger row);
  // The menu for the row under the event; null without one.
  mac::Strong<NSMenu> menuForEvent(NSEvent* event);
  // A right-click pops up the menu of the row under the pointer.
  void rightMouseDown(NSEvent* event) override;
  // A drag over the list ended, or left it.
  void draggingEnded();
  void draggingExited();
  void draggingEnded(NSDraggingInfo* info) override;
  void draggingExited(NSDraggingInfo* info) override;

  // NSOutlineView:
  void keyDown(NSEvent* event) override;
  bool accessibilityPerformShowMenu() override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseMoved(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void updateTrackingAreas() override;
  // No disclosure triangles.
  NSRect frameOfOutlineCellAtRow(NSInteger row) const override;
  NSRect frameOfCellAtColumn(NSInteger column, NSInteger row) const override;

 private:
  mac::Strong<NSTrackingArea> tracking_;
  KeyHandler key_handler_;
  KeysChanged keys_changed_;
  HoverChanged hover_changed_;
  MenuForRow menu_for_row_;
  Escaped escaped_;
  base::RepeatingClosure drag_ended_;
  base::RepeatingClosure drag_exited_;
};

// The favourite star over a row's favicon, shown under the pointer.
class HalvexStarButton : public NSButton {
 public:
  explicit HalvexStarButton(NSRect frame = NSRect{});
  ~HalvexStarButton() override;

  bool filled() const { return filled_; }
  void setFilled(bool filled);
  NSImageView* icon() const { return icon_.get(); }
  void setIcon(NSImageView* icon) { icon_ = icon; }
  // Shows the star (the favicon goes transparent) or no image.
  void showStar(bool show);

  // NSButton:
  void setHidden(bool hidden) override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void updateTrackingAreas() override;

 private:
  bool filled_ = false;
  mac::Weak<NSImageView> icon_;
  mac::Strong<NSTrackingArea> tracking_;
};

// The cell of a favorite, folder or tab row.
class HalvexSidebarCell : public NSTableCellView, public NSTextFieldDelegate {
 public:
  using EditDone =
      base::OnceCallback<void(const std::u16string& text, bool cancelled)>;

  explicit HalvexSidebarCell(NSRect frame = NSRect{});
  ~HalvexSidebarCell() override;

  NSButton* closeButton() const { return close_.get(); }
  HalvexStarButton* starButton() const { return star_.get(); }
  // Made on first use, hidden.
  NSButton* pipButton();
  bool editing() const { return editing_; }

  // A title shows the second half (icon, title and the line between); nil
  // hides it.
  void setSecondIcon(const NSImage& icon, const std::u16string* title);
  void setHelperIcon(const NSImage& icon);
  void setShared(bool shared);
  void setPictureInPicture(bool shown);
  bool isSecondHalf(double x) const;
  NSOutlineView* enclosingList() const;
  void setFolder(bool folder, bool expanded);

  // Edits the title in place; `done` runs once, when editing ends.
  void beginEditingTitle(const std::u16string& text, EditDone done);

  // For tests and the layout.
  NSImageView* secondIcon() const { return second_icon_.get(); }
  NSTextField* secondTitle() const { return second_title_.get(); }
  NSBox* halfLine() const { return half_line_.get(); }
  NSImageView* helperIcon() const { return helper_icon_.get(); }
  NSImageView* sharingIcon() const { return sharing_.get(); }
  bool hasPipButton() const { return static_cast<bool>(pip_); }

  // NSTextFieldDelegate:
  bool controlTextViewDoCommandBySelector(NSControl* control,
                                          NSTextView* text_view,
                                          SEL command) override;
  void controlTextDidEndEditing(const NSNotification& note) override;

  // NSView:
  void layout() override;
  bool accessibilityPerformShowMenu() override;

 private:
  void EndEditing();

  mac::Strong<NSImageView> favicon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSButton> close_;
  mac::Strong<NSImageView> second_icon_;
  mac::Strong<NSTextField> second_title_;
  mac::Strong<NSBox> half_line_;
  mac::Strong<NSImageView> helper_icon_;
  mac::Strong<HalvexStarButton> star_;
  mac::Strong<NSImageView> sharing_;
  mac::Strong<NSButton> pip_;
  bool editing_ = false;
  bool cancelled_ = false;
  EditDone done_;
};

// The cell of a space header: the coloured space icon with the name's
// initial (or the private mark), the name, the entry count and a chevron.
class HalvexSidebarHeader : public NSTableCellView {
 public:
  explicit HalvexSidebarHeader(NSRect frame = NSRect{});
  ~HalvexSidebarHeader() override;

  NSTextField* count() const { return count_.get(); }
  NSImageView* chevron() const { return chevron_.get(); }
  NSView* spaceIcon() const { return icon_.get(); }
  NSTextField* initial() const { return initial_.get(); }
  NSImageView* privateIcon() const { return private_icon_.get(); }

  void setSpaceName(const std::u16string& name);
  void setSpaceColor(const std::string& key);
  void setPrivate(bool is_private);
  void updateIconFill();

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  mac::Strong<NSImageView> chevron_;
  mac::Strong<NSView> icon_;
  mac::Strong<NSTextField> initial_;
  mac::Strong<NSImageView> private_icon_;
  mac::Strong<NSTextField> name_;
  mac::Strong<NSTextField> count_;
  std::string color_;
  bool private_ = false;
};

// The "New Tab" row.
class HalvexNewTabCell : public NSTableCellView {
 public:
  explicit HalvexNewTabCell(NSRect frame = NSRect{});
  ~HalvexNewTabCell() override;

  NSImageView* plus() const { return plus_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;

 private:
  mac::Strong<NSImageView> plus_;
  mac::Strong<NSTextField> text_;
};

// Draws the drop feedback over the list: a tint, an outline, an insertion
// line and a label pill. It never takes the mouse.
class HalvexDropHint : public NSView {
 public:
  using NSView::NSView;
  ~HalvexDropHint() override;

  NSOutlineView* outline() const { return outline_.get(); }
  void setOutline(NSOutlineView* outline) { outline_ = outline; }
  // An empty label shows no pill.
  void showLook(const DropHintLook& look, const std::u16string& label);
  const DropHintLook& look() const { return look_; }
  const std::u16string& label() const { return label_; }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  mac::Weak<NSOutlineView> outline_;
  DropHintLook look_;
  std::u16string label_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CELLS_MAC_H_
