/*
 * Draws a page dialog's items in one view, either as rows or as a grid of picture cells, with an
 * optional status line after them, and supplies the rounded scroll box around it. Drawing, hit
 * testing, scrolling and the spinner all take their places from rectOfRow and statusRow, so these
 * must agree with the height methods that size the view. Clicks and arrow keys both end in choose,
 * which selects and then runs the selection block, while setSelected changes the selection
 * silently. A separate block reports that the selected item was activated.
 */
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

namespace {

// The margin on each side of the content. The literal 6 taken from widths and added to heights
// below is twice this value and must change with it.
constexpr double kInset = 3;
// Used in the grid only; in the row layout the status line is as high as a row.
constexpr double kStatusHeight = 28;

NSTextAttributes TextStyle(double size,
                           NSFontWeight weight,
                           NSColor color,
                           NSTextAlignment alignment = NSTextAlignmentNatural) {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(size, weight);
  attributes.color = std::move(color);
  attributes.alignment = alignment;
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  return attributes;
}

// A layer's border colour does not follow the appearance by itself, so it is picked here for the
// current one and set again when that changes.
NSColor BorderColor(const NSAppearance& appearance) {
  return (appearance.dark ? NSColor::whiteColor() : NSColor::blackColor())
      .colorWithAlphaComponent(0.16);
}

}  // namespace

// An empty image becomes a null NSImage, which the drawing code tests for before it falls back to
// a letter or a bare tile.
NSImage NSImageFromImage(const gfx::Image& image) {
  if (image.IsEmpty()) {
    return NSImage();
  }
  // The bitmap shares the image's pixels: images made from copies of one
  // picture have the same pixels and draw as that picture.
  auto holder = std::make_shared<const gfx::Image>(image);
  // This pointer leads to the pixels but shares ownership of the whole image copy, so the pixels
  // live as long as the NSImage uses them.
  std::shared_ptr<const std::vector<uint8_t>> rgba(holder, &holder->rgba());
  return NSImage::imageWithRGBA(image.Width(), image.Height(), std::move(rgba));
}

// An image wins over the letter and fills the rect; the radius shapes only the coloured tile. With
// neither image nor letter the plain tile is drawn.
void DrawPageDialogIcon(NSRect rect,
                        const NSImage& image,
                        const std::u16string& letter,
                        uint32_t color,
                        double radius) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  const NSBezierPath shape =
      NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius);
  if (!image.IsNull()) {
    context->DrawImage(image, rect);
    return;
  }
  NSColor::colorWithARGB(color).set();
  shape.fill();
  if (letter.empty()) {
    return;
  }
  NSTextAttributes attributes;
  attributes.font =
      NSFont::boldSystemFontOfSize(std::round(rect.size.height * 0.55));
  attributes.color = NSColor::whiteColor();
  attributes.lineBreak = NSLineBreakByClipping;
  const NSSize size = mac::SizeOfText(letter, attributes.font);
  mac::DrawTextAtPoint(
      letter, attributes,
      {NSMidX(rect) - size.width / 2, NSMidY(rect) - size.height / 2});
}

HalvexPageDialogList::HalvexPageDialogList(
    const std::vector<ShellPageDialogItem>& items)
    : HalvexPageDialogFlippedView(NSRect{}) {
  setItems(items);
}

HalvexPageDialogList::~HalvexPageDialogList() = default;

void HalvexPageDialogList::setItems(
    const std::vector<ShellPageDialogItem>& items) {
  items_ = items;
  // Both picture lists run parallel to items_ and are read by the same index when drawing, so they
  // are rebuilt together with it.
  images_.clear();
  thumbs_.clear();
  for (const ShellPageDialogItem& item : items_) {
    images_.push_back(NSImageFromImage(item.icon));
    thumbs_.push_back(NSImageFromImage(item.thumbnail));
  }
  setAccessibilityLabel(PageDialogItemsAccessibilityLabel(items_));
  // The selection is kept by index and not by item. With index 4 selected and three new items it
  // becomes -1, without the selection block being run.
  if (selected_ >= static_cast<int>(items_.size())) {
    selected_ = -1;
  }
  setNeedsDisplay(true);
}

void HalvexPageDialogList::setStatus(const std::u16string& status, bool busy) {
  status_ = status;
  if (busy) {
    // The spinner is created on the first busy status and then reused, hidden or shown as needed.
    if (!spinner_) {
      spinner_ = mac::Make<NSProgressIndicator>(NSRect{});
      spinner_->setStyle(NSProgressIndicatorStyle::kSpinning);
      spinner_->setControlSize(NSControlSize::kSmall);
      spinner_->setDisplayedWhenStopped(false);
      addSubview(spinner_.get());
    }
    // A busy state without text shows no spinner, because there is no status line for it to stand
    // in.
    const bool show = !status_.empty();
    spinner_->setHidden(!show);
    show ? spinner_->startAnimation(nullptr) : spinner_->stopAnimation(nullptr);
  } else if (spinner_) {
    spinner_->stopAnimation(nullptr);
    spinner_->setHidden(true);
  }
  PlaceSpinner();
  setAccessibilityValue(status_);
  setNeedsDisplay(true);
}

// Clears the selection for an index out of range. It does not check whether the item can be chosen
// and runs no block; user input goes through choose for that.
void HalvexPageDialogList::setSelected(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) {
    index = -1;
  }
  selected_ = index;
  setNeedsDisplay(true);
  if (index >= 0) {
    scrollRectToVisible(rectOfRow(index));
  }
}

// The range is tested first, so callers may pass -1 or an index past the end.
bool HalvexPageDialogList::IsChoosable(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) &&
         IsPageDialogItemSelectable(items_[index]);
}

// Choosing the current item again does nothing, so the block hears of real changes only. A target
// of -1, meaning no item, is ignored and leaves the selection as it was.
void HalvexPageDialogList::choose(int index) {
  if (index < 0 || index == selected_ || !IsChoosable(index)) {
    return;
  }
  // The block may drop the last other reference to the list, so it is held until the method ends.
  mac::Strong<HalvexPageDialogList> hold(this);
  setSelected(index);
  // Runs a copy, so the block may replace itself through its setter while it is running.
  base::RepeatingClosure changed = selection_changed_;
  if (changed) {
    changed.Run();
  }
}

void HalvexPageDialogList::setColumns(int columns) {
  columns_ = columns;
  setNeedsDisplay(true);
}

double HalvexPageDialogList::rowHeight() const {
  // One item with a detail line makes all rows 36 high, which lets a row's place be found by
  // multiplying.
  const bool details = std::any_of(
      items_.begin(), items_.end(),
      [](const ShellPageDialogItem& i) { return !i.detail.empty(); });
  return details ? 36 : 28;
}

int HalvexPageDialogList::rowCount() const {
  // The status line counts as one more row after the items.
  return static_cast<int>(items_.size()) + (status_.empty() ? 0 : 1);
}

double HalvexPageDialogList::gridWidth() const {
  // A layout width, when set, wins over the frame, so heights can be worked out for a width the
  // view does not have yet.
  const double width = layout_width_ > 0 ? layout_width_ : frame().size.width;
  return width - 6;
}

double HalvexPageDialogList::cellWidth() const {
  // Rounded down so that the columns never exceed the width: 306 less 6 is 300, which gives three
  // cells of 100. Without columns the result is 0 and nothing is divided.
  return columns_ >= 1 ? std::floor(gridWidth() / columns_) : 0;
}

double HalvexPageDialogList::cellHeight() const {
  // The 36 is made up of 6 above, 6 below and 24 for the caption, as drawCell splits it. A cell
  // 100 wide has a picture 88 by 55 and is 91 high.
  return std::round((cellWidth() - 12) * 0.625) + 36;
}

int HalvexPageDialogList::gridRows() const {
  if (columns_ < 1) {
    return 0;
  }
  const int count = static_cast<int>(items_.size());
  // Rounds up, so a partly filled last row counts: 7 items in 3 columns need 3 rows.
  return (count + columns_ - 1) / columns_;
}

// Cells fill row by row. With 3 columns of 100 by 91, index 4 is in column 1 of row 1, at x = 103
// and y = 94. In the row layout the index may equal the item count, which gives the place of the
// status line.
NSRect HalvexPageDialogList::rectOfRow(int row) const {
  if (grid()) {
    return NSMakeRect(kInset + (row % columns_) * cellWidth(),
                      kInset + (row / columns_) * cellHeight(), cellWidth(),
                      cellHeight());
  }
  return NSMakeRect(kInset, kInset + row * rowHeight(), frame().size.width - 6,
                    rowHeight());
}

int HalvexPageDialogList::rowAtPoint(NSPoint point) const {
  const int count = static_cast<int>(items_.size());
  // Tests each cell, because the space beside a short last row belongs to no item.
  if (grid()) {
    for (int k = 0; k < count; ++k) {
      if (NSPointInRect(point, rectOfRow(k))) {
        return k;
      }
    }
    return -1;
  }
  if (point.y < kInset) {
    return -1;
  }
  // Only the height matters in the row layout: y = 60 with rows of 28 gives floor(57 / 28) = 2.
  // The status line and the space below it give an index past the items, hence -1.
  const int row =
      static_cast<int>(std::floor((point.y - kInset) / rowHeight()));
  return row < count ? row : -1;
}

NSRect HalvexPageDialogList::statusRow() const {
  if (grid()) {
    return NSMakeRect(kInset, kInset + gridRows() * cellHeight(), gridWidth(),
                      kStatusHeight);
  }
  return rectOfRow(static_cast<int>(items_.size()));
}

// The height of all the content. This calls heightOfRows for rows, and heightOfRows calls back
// here for the grid, so each layout ends after one step.
double HalvexPageDialogList::naturalHeight() const {
  if (grid()) {
    return gridRows() * cellHeight() + 6 +
           (status_.empty() ? 0 : kStatusHeight);
  }
  return heightOfRows(rowCount());
}

// The count may be a fraction, so that a cut-off row hints at more below: 4.5 rows of 28 give 126
// + 6 = 132. It is capped at what exists, so with three rows the result is 90.
double HalvexPageDialogList::heightOfRows(double rows) const {
  if (grid()) {
    return std::min(naturalHeight(), std::ceil(rows * cellHeight()) + 6);
  }
  return std::ceil(rowHeight() * std::min(rows, double(rowCount()))) + 6;
}

void HalvexPageDialogList::PlaceSpinner() {
  if (!spinner_) {
    return;
  }
  const NSRect status = statusRow();
  spinner_->setFrame(
      NSMakeRect(status.origin.x + 8, std::round(NSMidY(status) - 8), 16, 16));
}

void HalvexPageDialogList::setFrame(NSRect frame) {
  // Compared before the base class stores the new frame. A new width can change the cell height
  // and so move the status line, which the spinner must follow.
  const bool resized = frame.size != this->frame().size;
  HalvexPageDialogFlippedView::setFrame(frame);
  if (resized) {
    PlaceSpinner();
  }
}

void HalvexPageDialogList::drawRow(int row, NSRect rect) {
  const ShellPageDialogItem& item = items_[row];
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // The alpha belongs to the shared context, so each way out of this method sets it back to 1;
  // otherwise the rows after a disabled one would be dimmed too.
  context->setAlpha(item.disabled ? 0.5 : 1);
  const double width = frame().size.width;
  if (item.heading) {
    const NSTextAttributes style =
        TextStyle(11, NSFontWeightRegular, NSColor::secondaryLabelColor());
    const double h = mac::LayoutText(item.title, style, width - 22).size.height;
    // A heading sits 3 above the bottom of its row, close to the items it introduces, and gets no
    // icon, note or selection fill.
    mac::DrawTextInRect(item.title, style,
                        NSMakeRect(11, NSMaxY(rect) - 3 - h, width - 22, h));
    context->setAlpha(1);
    return;
  }
  const bool selected = row == selected_;
  if (selected) {
    NSColor::controlAccentColor().set();
    NSBezierPath::bezierPathWithRoundedRect(rect, 6, 6).fill();
  }
  const NSColor main_color =
      selected ? NSColor::whiteColor() : NSColor::labelColor();
  const NSColor secondary_color =
      selected ? NSColor::whiteColor().colorWithAlphaComponent(0.8)
               : NSColor::secondaryLabelColor();
  const NSTextAttributes main = TextStyle(12, NSFontWeightMedium, main_color);
  const NSTextAttributes secondary =
      TextStyle(11, NSFontWeightRegular, secondary_color);
  double x = 11;
  if (GetPageDialogItemIconKind(item) != ShellPageDialogItemIconKind::kNone) {
    DrawPageDialogIcon(NSMakeRect(11, std::round(NSMidY(rect) - 8), 16, 16),
                       images_[row], item.icon_letter, item.icon_color, 4);
    // The icon starts at 11 and is 16 wide, and a gap of 9 follows.
    x = 36;
  }
  double right = NSMaxX(rect) - 8;
  if (!item.note.empty()) {
    NSTextAttributes note = secondary;
    note.alignment = NSTextAlignmentRight;
    const NSSize size = mac::SizeOfText(item.note, note.font);
    // The note gets its room first and the title takes what is left. In a view 306 wide the right
    // limit is 295; a note 40 wide moves it to 295 - 49 = 246, which leaves 210 for a title that
    // starts at 36.
    const double w = std::min(size.width, std::max(0.0, right - x));
    mac::DrawTextInRect(
        item.note, note,
        NSMakeRect(right - w, NSMidY(rect) - size.height / 2, w, size.height));
    right -= w + 9;
  }
  const double text_width = std::max(0.0, right - x);
  const double title_h =
      mac::LayoutText(item.title, main, text_width).size.height;
  if (!item.detail.empty()) {
    const double detail_h =
        mac::LayoutText(item.detail, secondary, text_width).size.height;
    // Title and detail are centred in the row as one block.
    const double top = NSMidY(rect) - (title_h + detail_h) / 2;
    mac::DrawTextInRect(item.title, main,
                        NSMakeRect(x, top, text_width, title_h));
    mac::DrawTextInRect(item.detail, secondary,
                        NSMakeRect(x, top + title_h, text_width, detail_h));
  } else {
    mac::DrawTextInRect(
        item.title, main,
        NSMakeRect(x, NSMidY(rect) - title_h / 2, text_width, title_h));
  }
  context->setAlpha(1);
}

void HalvexPageDialogList::drawCell(int index, NSRect rect) {
  const ShellPageDialogItem& item = items_[index];
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  context->setAlpha(item.disabled ? 0.5 : 1);
  const NSRect inner = NSInsetRect(rect, 6, 6);
  const NSRect picture = NSMakeRect(inner.origin.x, inner.origin.y,
                                    inner.size.width, inner.size.height - 24);
  NSColor::labelColor().colorWithAlphaComponent(0.06).set();
  // This faint tile stays visible where the thumbnail is missing or does not fill the picture's
  // area.
  NSBezierPath::bezierPathWithRoundedRect(picture, 6, 6).fill();
  if (!thumbs_[index].IsNull()) {
    context->DrawImage(thumbs_[index],
                       FitImageRect(thumbs_[index].size(), picture));
  }
  if (index == selected_) {
    // The path runs 1.5 outside the picture and the line is 3 wide, so the outline covers from the
    // picture's edge to 3 beyond it and hides none of it. That fits in the cell's margin of 6.
    NSBezierPath outline = NSBezierPath::bezierPathWithRoundedRect(
        NSInsetRect(picture, -1.5, -1.5), 7.5, 7.5);
    outline.lineWidth = 3;
    context->setStrokeColor(NSColor::controlAccentColor());
    outline.stroke();
  }
  // The gap of 6 and the caption's 18 use up the 24 kept free under the picture.
  const double y = NSMaxY(picture) + 6;
  double x = inner.origin.x;
  if (GetPageDialogItemIconKind(item) != ShellPageDialogItemIconKind::kNone) {
    DrawPageDialogIcon(NSMakeRect(x, y, 16, 16), images_[index],
                       item.icon_letter, item.icon_color, 4);
    x += 22;
  }
  mac::DrawTextInRect(item.title,
                      TextStyle(11, NSFontWeightRegular, NSColor::labelColor()),
                      NSMakeRect(x, y, std::max(0.0, NSMaxX(inner) - x), 18));
  context->setAlpha(1);
}

void HalvexPageDialogList::drawRect(NSRect dirty) {
  const int count = static_cast<int>(items_.size());
  for (int k = 0; k < count; ++k) {
    const NSRect rect = rectOfRow(k);
    if (!NSIntersectsRect(rect, dirty)) {
      continue;
    }
    grid() ? drawCell(k, rect) : drawRow(k, rect);
  }
  if (status_.empty()) {
    return;
  }
  const NSRect status = statusRow();
  const bool spinning = spinner_ && !spinner_->isHidden();
  // With a spinner the text starts at 33: 8 before it, 16 for it and 9 after it.
  const double x = status.origin.x + (spinning ? 33 : 8);
  const NSTextAttributes style =
      TextStyle(12, NSFontWeightRegular, NSColor::secondaryLabelColor());
  const double width = std::max(0.0, NSMaxX(status) - 8 - x);
  const double h = mac::LayoutText(status_, style, width).size.height;
  mac::DrawTextInRect(status_, style,
                      NSMakeRect(x, NSMidY(status) - h / 2, width, h));
}

void HalvexPageDialogList::mouseDown(NSEvent* event) {
  mac::Strong<HalvexPageDialogList> hold(this);
  NSWindow* w = window();
  if (w) {
    // A click gives the window the keys even when the list is not selectable.
    w->makeKeyWindow();
  }
  if (!selectable_ || !w) {
    return;
  }
  w->makeFirstResponder(this);
  const int row =
      rowAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
  choose(row);
  // An item that cannot be chosen is not selected by the click and so is not activated. A click on
  // the item already selected passes this test, which lets the second click of a double click
  // through.
  if (row < 0 || row != selected_) {
    return;
  }
  base::RepeatingClosure activated = activated_;
  if (activated && (event->clickCount() >= 2 || activates_on_click_)) {
    activated.Run();
  }
}

// Moves on by whole steps past items that cannot be chosen. With 3 columns, down from 1 tries 4
// and then 7, staying in its column. Past either end it returns -1 and the selection stays. The
// step must not be 0, or the loop might never end.
int HalvexPageDialogList::Step(int step) const {
  const int count = static_cast<int>(items_.size());
  for (int i = selected_ + step; i >= 0 && i < count; i += step) {
    if (IsChoosable(i)) {
      return i;
    }
  }
  return -1;
}

void HalvexPageDialogList::keyDown(NSEvent* event) {
  mac::Strong<HalvexPageDialogList> hold(this);
  const std::u16string& keys = event->charactersIgnoringModifiers();
  // Some key events carry no characters; they become 0, which matches none of the keys below.
  const char16_t key = keys.empty() ? 0 : keys.front();
  if (selectable_ && !items_.empty()) {
    int step = 0;
    if (key == NSDownArrowFunctionKey) {
      step = grid() ? columns_ : 1;
    } else if (key == NSUpArrowFunctionKey) {
      step = grid() ? -columns_ : -1;
    } else if (grid() && key == NSRightArrowFunctionKey) {
      step = 1;
    } else if (grid() && key == NSLeftArrowFunctionKey) {
      step = -1;
    }
    if (step != 0) {
      int target = -1;
      if (selected_ < 0) {
        // From no selection forward keys take the first item that can be
        // chosen; backward keys have nowhere to go.
        if (step > 0) {
          for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            if (IsChoosable(i)) {
              target = i;
              break;
            }
          }
        }
      } else {
        target = Step(step);
      }
      choose(target);
      // An arrow key is used up here even when there is nowhere to go, so it does not travel on to
      // the scroll view.
      return;
    }
  }
  // Return activates only in lists that also activate on a single click. In others it goes to the
  // base class, so the dialog can treat it as its own Return.
  if (activates_on_click_ && selected_ >= 0 && activated_ &&
      (key == NSCarriageReturnCharacter || key == NSEnterCharacter ||
       event->keyCode() == kVK_Return ||
       event->keyCode() == kVK_ANSI_KeypadEnter)) {
    base::RepeatingClosure activated = activated_;
    activated.Run();
    return;
  }
  HalvexPageDialogFlippedView::keyDown(event);
}

HalvexPageDialogListBox::HalvexPageDialogListBox(NSRect frame)
    : NSScrollView(frame) {
  setWantsLayer(true);
  layer()->cornerRadius = 8;
  layer()->borderWidth = 0.5;
  // Clips the rows and the scroller to the rounded corners.
  layer()->masksToBounds = true;
  setBorderType(NSBorderType::kNoBorder);
  setDrawsBackground(true);
  setBackgroundColor(NSColor::controlBackgroundColor());
  setHasVerticalScroller(true);
  setAutohidesScrollers(true);
  // An overlay scroller takes no width from the rows.
  setScrollerStyle(NSScrollerStyle::kOverlay);
  // Set once here, because the change notice below may not come before the box is first drawn.
  layer()->borderColor = BorderColor(effectiveAppearance());
}

void HalvexPageDialogListBox::viewDidChangeEffectiveAppearance() {
  layer()->borderColor = BorderColor(effectiveAppearance());
}

}  // namespace halvex
