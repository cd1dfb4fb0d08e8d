// The item list of a page-dialog card: rows, or a grid of picture cells,
// with an optional status line and spinner; the user selects and activates
// an item with the mouse or the keyboard. It is the document view of a
// bordered scroll view.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_LIST_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_LIST_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

// A picture for the toolkit; a null image for an empty one.
NSImage NSImageFromImage(const gfx::Image& image);

// Draws a site or item icon: the picture clipped to a rounded rectangle,
// or the letter in white bold on the colour.
void DrawPageDialogIcon(NSRect rect,
                        const NSImage& image,
                        const std::u16string& letter,
                        uint32_t color,
                        double radius);

class HalvexPageDialogFlippedView : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

class HalvexPageDialogList : public HalvexPageDialogFlippedView {
 public:
  explicit HalvexPageDialogList(const std::vector<ShellPageDialogItem>& items);
  ~HalvexPageDialogList() override;

  void setItems(const std::vector<ShellPageDialogItem>& items);
  void setStatus(const std::u16string& status, bool busy);
  void setSelected(int index);
  void choose(int index);

  const std::vector<ShellPageDialogItem>& items() const { return items_; }
  bool selectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  int selected() const { return selected_; }
  void setSelectionChanged(base::RepeatingClosure block) {
    selection_changed_ = std::move(block);
  }
  void setActivated(base::RepeatingClosure block) {
    activated_ = std::move(block);
  }
  bool activatesOnClick() const { return activates_on_click_; }
  void setActivatesOnClick(bool on) { activates_on_click_ = on; }
  int columns() const { return columns_; }
  void setColumns(int columns);
  double layoutWidth() const { return layout_width_; }
  void setLayoutWidth(double width) { layout_width_ = width; }
  const std::u16string& status() const { return status_; }
  NSProgressIndicator* spinner() const { return spinner_.get(); }

  // Geometry, in the list's flipped coordinates.
  double rowHeight() const;
  int rowCount() const;
  double gridWidth() const;
  double cellWidth() const;
  double cellHeight() const;
  int gridRows() const;
  NSRect rectOfRow(int row) const;
  int rowAtPoint(NSPoint point) const;
  NSRect statusRow() const;
  double naturalHeight() const;
  double heightOfRows(double rows) const;

  // NSView:
  bool acceptsFirstResponder() const override { return selectable_; }
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  void setFrame(NSRect frame) override;
  void drawRect(NSRect dirty) override;
  void mouseDown(NSEvent* event) override;
  void keyDown(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  std::string accessibilityRole() const override {
    return NSAccessibilityListRole;
  }

 private:
  bool grid() const { return columns_ >= 1; }
  bool IsChoosable(int index) const;
  // The next choosable item from the selection, `step` items at a time.
  int Step(int step) const;
  void drawRow(int row, NSRect rect);
  void drawCell(int index, NSRect rect);
  void PlaceSpinner();

  std::vector<ShellPageDialogItem> items_;
  std::vector<NSImage> images_;
  bool selectable_ = false;
  int selected_ = -1;
  base::RepeatingClosure selection_changed_;
  base::RepeatingClosure activated_;
  std::u16string status_;
  mac::Strong<NSProgressIndicator> spinner_;
  std::vector<NSImage> thumbs_;
  int columns_ = 0;
  double layout_width_ = 0;
  bool activates_on_click_ = false;
};

class HalvexPageDialogListBox : public NSScrollView {
 public:
  explicit HalvexPageDialogListBox(NSRect frame);
  void viewDidChangeEffectiveAppearance() override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_LIST_MAC_H_
