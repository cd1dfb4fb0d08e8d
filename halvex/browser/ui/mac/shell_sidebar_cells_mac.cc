/*
 * Builds and paints the views of a sidebar list, and turns mouse, keyboard, focus and drag events
 * into calls to blocks set from outside. The outline asks its menu block for a menu by row number,
 * with -1 standing for the list itself, and a block that was not set is skipped. Row views paint
 * the background, while cells place their subviews by hand in layout(), reading the subviews'
 * hidden flags as their state. Title editing goes through the window's first responder:
 * beginEditingTitle() starts it and controlTextDidEndEditing() closes it, whatever ended it. The
 * drop hint stores its look in the outline's coordinates and converts them only when it draws.
 */
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

constexpr double kRowInset = 8;
constexpr double kRowRadius = 8;
constexpr double kSeparatorGap = 16;
constexpr double kTitleX = 26;
constexpr double kMenuOffset = 18;
constexpr double kIndent = 8;
constexpr double kFirstIndent = 18;

mac::Strong<NSTextField> Label(double size, NSFontWeight weight) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(u"");
  label->setFont(NSFont::systemFontOfSize(size, weight));
  label->setLineBreakMode(NSLineBreakByTruncatingTail);
  return label;
}

mac::Strong<NSImageView> ImageView() {
  mac::Strong<NSImageView> view = mac::Make<NSImageView>();
  // Only ever shrinks an image: one smaller than the view keeps its own size.
  view->setImageScaling(NSImageScaling::kProportionallyDown);
  return view;
}

mac::Strong<NSButton> SymbolButton(const char* name,
                                   double size,
                                   const NSColor& tint) {
  mac::Strong<NSButton> button = mac::Make<NSButton>();
  button->setBordered(false);
  button->setTitle(u"");
  button->setImage(SidebarSymbol(name, size));
  button->setImageOnly(true);
  button->setContentTintColor(tint);
  return button;
}

// A label's height and width on one line, rounded up.
double TextHeight(const NSTextField* field) {
  // An empty string is measured as one space, so a label without text still gets the height of a
  // line in its font.
  const std::u16string& text = field->stringValue();
  return std::ceil(
      mac::SizeOfText(text.empty() ? u" " : text, field->font()).height);
}

double TextWidth(const NSTextField* field) {
  return std::ceil(mac::SizeOfText(field->stringValue(), field->font()).width);
}

bool IsDark(const NSView* view) {
  return view->effectiveAppearance().dark;
}

template <typename T>
T* Enclosing(const NSView* view) {
  // The walk starts at the superview, so a view that is itself a T is not its own answer; the
  // nearest matching ancestor wins.
  for (NSView* v = view->superview(); v; v = v->superview()) {
    if (auto* found = dynamic_cast<T*>(v)) {
      return found;
    }
  }
  return nullptr;
}

bool ShowMenuForRowOf(NSView* view) {
  auto* outline = Enclosing<HalvexSidebarOutline>(view);
  if (!outline) {
    return false;
  }
  const NSInteger row = outline->rowForView(view);
  // A view outside the rows gives -1, which must stop here: showMenuAtRow() would take it as a
  // request for the list's own menu.
  return row >= 0 && outline->showMenuAtRow(row);
}

}  // namespace

NSImage SidebarSymbol(const char* name, double size) {
  NSImageSymbolConfiguration configuration;
  configuration.pointSize = size;
  configuration.weight = NSFontWeightRegular;
  return NSImage::imageWithSystemSymbolName(name, configuration);
}

NSImage SidebarFolderImage(bool open) {
  // The image is flipped, so y grows downward: 13 is the folder's bottom edge and 3.5 the top of
  // its tab.
  NSImage image = NSImage::imageWithSize(
      {16, 16}, true,
      base::BindRepeating(
          [](bool open, NSRect) {
            NSBezierPath path;
            path.lineWidth = 1.4;
            path.lineJoinStyle = NSLineJoinStyleRound;
            path.lineCapStyle = NSLineCapStyleRound;
            // The back with its tab, then the front: flat when closed, tilted
            // forward when open.
            path.moveToPoint({1.5, 13});
            path.lineToPoint({1.5, 3.5});
            path.lineToPoint({6, 3.5});
            path.lineToPoint({7.5, 5});
            path.lineToPoint({14.5, 5});
            // Open, the back's right side stops at y 7 and the front is a closed shape of its own,
            // slanting from (1.5, 13) to (4, 7.5). Closed, the back is one closed outline and the
            // front just a line across it at y 7.
            if (open) {
              path.lineToPoint({14.5, 7});
              path.moveToPoint({1.5, 13});
              path.lineToPoint({4, 7.5});
              path.lineToPoint({15.5, 7.5});
              path.lineToPoint({13, 13});
              path.closePath();
            } else {
              path.lineToPoint({14.5, 13});
              path.closePath();
              path.moveToPoint({1.5, 7});
              path.lineToPoint({14.5, 7});
            }
            NSGraphicsContext::currentContext()->setStrokeColor(
                NSColor::blackColor());
            path.stroke();
            return true;
          },
          open));
  // As a template only the drawing's alpha counts, so the black stroke takes on the tint of the
  // view that shows it.
  image.setTemplate(true);
  return image;
}

NSImage SidebarLetterImage(const std::u16string& letter, const NSColor& color) {
  return NSImage::imageWithSize(
      {16, 16}, true,
      base::BindRepeating(
          [](const std::u16string& letter, const NSColor& color, NSRect rect) {
            color.set();
            NSBezierPath::bezierPathWithRoundedRect(rect, 4, 4).fill();
            NSTextAttributes attributes;
            attributes.font =
                NSFont::systemFontOfSize(10, NSFontWeightSemibold);
            attributes.color = NSColor::whiteColor();
            attributes.lineBreak = NSLineBreakByClipping;
            // Centres the letter in the 16 x 16 image: a letter measured at 7 x 12 is drawn at
            // (4.5, 2). The 16 here has to match the size given to imageWithSize().
            const NSSize size = mac::SizeOfText(letter, attributes.font);
            mac::DrawTextAtPoint(
                letter, attributes,
                {(16 - size.width) / 2, (16 - size.height) / 2});
            return true;
          },
          letter, color));
}

HalvexSidebarItem::HalvexSidebarItem() {
  row_.kind = kShellRowTab;
}

HalvexSidebarItem::~HalvexSidebarItem() = default;

HalvexSidebarRowView::~HalvexSidebarRowView() = default;

void HalvexSidebarRowView::setHovered(bool hovered) {
  hovered_ = hovered;
  setNeedsDisplay(true);
}

void HalvexSidebarRowView::setCurrent(bool current) {
  current_ = current;
  setNeedsDisplay(true);
}

void HalvexSidebarRowView::setMarked(bool marked) {
  if (marked_ != marked) {
    marked_ = marked;
    setNeedsDisplay(true);
  }
}

void HalvexSidebarRowView::setMarkedAbove(bool marked) {
  if (marked_above_ != marked) {
    marked_above_ = marked;
    setNeedsDisplay(true);
  }
}

void HalvexSidebarRowView::setMarkedBelow(bool marked) {
  if (marked_below_ != marked) {
    marked_below_ = marked;
    setNeedsDisplay(true);
  }
}

// Paints the separator first, then at most one fill. A mark wins over current, and current over
// hover, so a row that is both current and hovered gets the 0.1 fill, not 0.05.
void HalvexSidebarRowView::drawBackgroundInRect(NSRect) {
  const double w = bounds().size.width;
  // Comes before the early return, so a row with no highlight still shows its separator. The line
  // sits at y 8, halfway into the 16-point gap; in a row 300 wide it runs from x 18 to 281.
  if (separator_above_) {
    NSColor::separatorColor().set();
    NSRectFill(NSMakeRect(18, 8, std::max(0.0, w - 18 - 19), 1));
  }
  if (!hovered_ && !current_ && !marked_) {
    return;
  }
  NSRect rect = bounds();
  // Keeps the fill out of the separator's gap: it starts 16 points down and is that much shorter.
  if (separator_above_) {
    rect.origin.y += kSeparatorGap;
    rect.size.height = std::max(0.0, rect.size.height - kSeparatorGap);
  }
  rect = NSMakeRect(rect.origin.x + kRowInset, rect.origin.y,
                    std::max(0.0, rect.size.width - 2 * kRowInset),
                    rect.size.height);
  NSColor fill;
  if (marked_) {
    fill = NSColor::controlAccentColor().colorWithAlphaComponent(0.22);
    // Next to another marked row the fill grows by 8 points past the shared edge. That equals the
    // corner radius, so the rounded corners move out of the row and neighbouring marks join with
    // straight sides. It works only while kRowInset is at least kRowRadius.
    if (marked_above_) {
      rect.origin.y -= kRowInset;
      rect.size.height += kRowInset;
    }
    if (marked_below_) {
      rect.size.height += kRowInset;
    }
  } else {
    fill = NSColor::labelColor().colorWithAlphaComponent(current_ ? 0.1 : 0.05);
  }
  fill.set();
  NSBezierPath::bezierPathWithRoundedRect(rect, kRowRadius, kRowRadius).fill();
}

void HalvexSidebarRowView::flash() {
  setWantsLayer(true);
  mac::Strong<CALayer> glow = mac::Make<CALayer>();
  const NSRect b = bounds();
  glow->frame =
      NSMakeRect(b.origin.x + kRowInset, b.origin.y,
                 std::max(0.0, b.size.width - 2 * kRowInset), b.size.height);
  glow->cornerRadius = kRowRadius;
  glow->backgroundColor =
      NSColor::controlAccentColor().colorWithAlphaComponent(0.16);
  // The layer's own opacity stays 0 and only the animation makes it visible, so the glow does not
  // flash back between the animation's end and the layer's removal.
  glow->opacity = 0;
  layer()->addSublayer(glow.get());
  mac::Strong<CAKeyframeAnimation> fade =
      CAKeyframeAnimation::animationWithKeyPath("opacity");
  // Holds full strength for the first 0.4 of the 1.6 seconds, that is 0.64 s, and fades over the
  // remaining 0.96 s.
  fade->values = {1, 1, 0};
  fade->keyTimes = {0, 0.4, 1};
  fade->duration = 1.6;
  // The completion block has to be set inside the transaction before the animation is added, or it
  // would not wait for that animation. It holds the layer weakly, so it does nothing if the row
  // and its glow are already gone.
  CATransaction::begin();
  CATransaction::setCompletionBlock(base::BindOnce(
      [](mac::Weak<CALayer> glow) {
        if (CALayer* layer = glow.get()) {
          layer->removeFromSuperlayer();
        }
      },
      mac::Weak<CALayer>(glow.get())));
  glow->addAnimation(fade.get(), "flash");
  CATransaction::commit();
  setNeedsDisplay(true);
}

bool HalvexSidebarRowView::accessibilityPerformShowMenu() {
  return ShowMenuForRowOf(this);
}

HalvexSidebarOutline::~HalvexSidebarOutline() = default;

bool HalvexSidebarOutline::showMenuAtRow(NSInteger row) {
  if (!menu_for_row_) {
    return false;
  }
  // The menu block and the menu's own event loop run outside code that may drop the list, so this
  // reference keeps it alive until the method returns.
  mac::Strong<HalvexSidebarOutline> hold(this);
  mac::Strong<NSMenu> menu = menu_for_row_.Run(row);
  if (!menu || menu->numberOfItems() == 0) {
    return false;
  }
  // Without a valid row the menu opens near the corner of the visible part of the list. With one,
  // the row is scrolled into view first, so the menu does not open beside a row that is out of
  // sight.
  NSPoint location = visibleRect().origin;
  if (row >= 0 && row < numberOfRows()) {
    scrollRowToVisible(row);
    const NSRect rect = rectOfRow(row);
    location = {NSMinX(rect), NSMaxY(rect)};
  }
  menu->popUpMenuPositioningItem(nullptr,
                                 {location.x + kMenuOffset, location.y}, this);
  // True says that a menu was shown, not that an item was chosen from it.
  return true;
}

mac::Strong<NSMenu> HalvexSidebarOutline::menuForEvent(NSEvent* event) {
  if (!menu_for_row_) {
    return nullptr;
  }
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  // A point below the last row gives -1, so a click on empty space asks for the list's menu.
  return menu_for_row_.Run(rowAtPoint(point));
}

void HalvexSidebarOutline::rightMouseDown(NSEvent* event) {
  mac::Strong<HalvexSidebarOutline> hold(this);
  mac::Strong<NSMenu> menu = menuForEvent(event);
  // Opens at the pointer, unlike showMenuAtRow(), which anchors the menu to the row's edge. A null
  // or empty menu shows nothing.
  if (menu && menu->numberOfItems() > 0) {
    menu->popUpMenuPositioningItem(
        nullptr, convertPointFromView(event->locationInWindow(), nullptr),
        this);
  }
}

void HalvexSidebarOutline::draggingEnded() {
  if (drag_ended_) {
    drag_ended_.Run();
  }
}

// The overload that takes the drag info lets the base class finish first, then shares the overload
// without arguments, so both ways in run the same block.
void HalvexSidebarOutline::draggingEnded(NSDraggingInfo* info) {
  NSOutlineView::draggingEnded(info);
  draggingEnded();
}

void HalvexSidebarOutline::draggingExited(NSDraggingInfo* info) {
  NSOutlineView::draggingExited(info);
  draggingExited();
}

void HalvexSidebarOutline::draggingExited() {
  if (drag_exited_) {
    drag_exited_.Run();
  }
}

void HalvexSidebarOutline::keyDown(NSEvent* event) {
  mac::Strong<HalvexSidebarOutline> hold(this);
  // The key handler sees the event before anything else, Escape and Control-Return included;
  // returning true uses the event up.
  if (key_handler_ && key_handler_.Run(event)) {
    return;
  }
  // Keeps just the four modifiers that matter, because the tests below compare for equality. Caps
  // Lock, or the numeric-pad flag that keypad Enter carries, would otherwise make them fail.
  const uint64_t modifiers =
      event->modifierFlags() &
      (NSEventModifierFlagShift | NSEventModifierFlagControl |
       NSEventModifierFlagOption | NSEventModifierFlagCommand);
  if (event->keyCode() == kVK_Escape && modifiers == 0) {
    // A block that returns false declines Escape, which then falls through to the outline's own
    // handling at the end.
    if (escaped_ && escaped_.Run()) {
      return;
    }
  }
  if (modifiers == NSEventModifierFlagControl &&
      (event->keyCode() == kVK_Return ||
       event->keyCode() == kVK_ANSI_KeypadEnter) &&
      selectedRow() >= 0) {
    // The selectedRow() >= 0 test above matters: with nothing selected, -1 would open the list's
    // menu. If the row has no menu, the key goes on to the base class.
    if (showMenuAtRow(selectedRow())) {
      return;
    }
  }
  NSOutlineView::keyDown(event);
}

bool HalvexSidebarOutline::accessibilityPerformShowMenu() {
  // With no selection this passes -1 on purpose or not at no cost: showMenuAtRow() accepts it and
  // asks for the list's menu.
  return showMenuAtRow(selectedRow());
}

bool HalvexSidebarOutline::becomeFirstResponder() {
  // The block runs only once the base class has agreed to take the focus, so it does not report a
  // change that was refused; resignFirstResponder() follows the same order.
  if (!NSOutlineView::becomeFirstResponder()) {
    return false;
  }
  if (keys_changed_) {
    keys_changed_.Run(true);
  }
  return true;
}

bool HalvexSidebarOutline::resignFirstResponder() {
  if (!NSOutlineView::resignFirstResponder()) {
    return false;
  }
  if (keys_changed_) {
    keys_changed_.Run(false);
  }
  return true;
}

void HalvexSidebarOutline::mouseMoved(NSEvent* event) {
  NSOutlineView::mouseMoved(event);
  if (hover_changed_) {
    // Runs on each mouse move, even within one row, so the block may get the same row many times.
    // -1 means that no row is under the pointer, and mouseExited() reports the same value.
    hover_changed_.Run(
        rowAtPoint(convertPointFromView(event->locationInWindow(), nullptr)));
  }
}

void HalvexSidebarOutline::mouseExited(NSEvent* event) {
  NSOutlineView::mouseExited(event);
  if (hover_changed_) {
    hover_changed_.Run(-1);
  }
}

void HalvexSidebarOutline::updateTrackingAreas() {
  // The old area has to go before a new one is added, or the events would arrive once for each
  // area left behind. The empty rect is fine because NSTrackingInVisibleRect makes the area follow
  // the visible part of the view.
  if (tracking_) {
    removeTrackingArea(tracking_.get());
  }
  tracking_ = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
          NSTrackingActiveInActiveApp | NSTrackingInVisibleRect,
      this);
  addTrackingArea(tracking_.get());
}

NSRect HalvexSidebarOutline::frameOfOutlineCellAtRow(NSInteger) const {
  return NSRect{};
}

NSRect HalvexSidebarOutline::frameOfCellAtColumn(NSInteger column,
                                                 NSInteger row) const {
  // Calls the table's version and skips the outline's, then replaces x and width with the indent
  // worked out here; only the vertical placement is kept.
  NSRect frame = NSTableView::frameOfCellAtColumn(column, row);
  // Levels 0 and 1 both start at 18, and each deeper level adds 8. In a list 300 wide, a level 2
  // cell starts at 26 and is 300 - 26 - 8 = 266 wide.
  const double x =
      std::max<NSInteger>(levelForRow(row) - 1, 0) * kIndent + kFirstIndent;
  frame.origin.x = x;
  frame.size.width = std::max(0.0, bounds().size.width - x - kIndent);
  return frame;
}

HalvexStarButton::HalvexStarButton(NSRect frame) : NSButton(frame) {
  setBordered(false);
  setTitle(u"");
  setImageOnly(true);
  setContentTintColor(NSColor::controlAccentColor());
  // Runs last to set the tooltip and accessibility label; no image is set yet, so it does not
  // bring up the star.
  setFilled(false);
}

HalvexStarButton::~HalvexStarButton() = default;

void HalvexStarButton::setFilled(bool filled) {
  filled_ = filled;
  setContentTintColor(filled ? NSColor::secondaryLabelColor()
                             : NSColor::controlAccentColor());
  const std::u16string tip =
      filled ? Localized(u"Remove from Favorites", u"取消收藏")
             : Localized(u"Add to Favorites", u"收藏");
  setToolTip(tip);
  setAccessibilityLabel(tip);
  // An image means the star is showing now, so it is redrawn for the new state. Otherwise the
  // change waits for the next showStar(true), and the favicon stays visible.
  if (!image().IsNull()) {
    showStar(true);
  }
}

void HalvexStarButton::showStar(bool show) {
  if (show) {
    // Falls back to the plain star when the slashed symbol cannot be loaded, so a filled button
    // does not end up blank over a transparent favicon.
    NSImage star = filled_ ? SidebarSymbol("star.slash", 13) : NSImage();
    if (star.IsNull()) {
      star = SidebarSymbol("star", 13);
    }
    setImage(star);
  } else {
    setImage(NSImage());
  }
  if (NSImageView* favicon = icon_.get()) {
    // The favicon is made transparent rather than hidden, which leaves its hidden flag to others.
    // The icon is held weakly, so the star still works after the favicon is gone.
    favicon->setAlphaValue(show ? 0 : 1);
    favicon->setNeedsDisplay(true);
  }
}

void HalvexStarButton::setHidden(bool hidden) {
  NSButton::setHidden(hidden);
  // Hiding the button must also give the favicon back, or it would stay transparent with nothing
  // drawn over it. Unhiding shows no star by itself; that waits for the pointer to enter.
  if (hidden) {
    showStar(false);
  }
}

void HalvexStarButton::mouseEntered(NSEvent* event) {
  NSButton::mouseEntered(event);
  // Keeps a hidden button from turning the favicon transparent if the event still arrives.
  if (!isHidden()) {
    showStar(true);
  }
}

void HalvexStarButton::mouseExited(NSEvent* event) {
  NSButton::mouseExited(event);
  showStar(false);
}

void HalvexStarButton::updateTrackingAreas() {
  if (tracking_) {
    removeTrackingArea(tracking_.get());
  }
  tracking_ = mac::Make<NSTrackingArea>(NSRect{},
                                        NSTrackingMouseEnteredAndExited |
                                            NSTrackingActiveInActiveApp |
                                            NSTrackingInVisibleRect,
                                        this);
  addTrackingArea(tracking_.get());
}

HalvexSidebarCell::HalvexSidebarCell(NSRect frame) : NSTableCellView(frame) {
  favicon_ = ImageView();
  addSubview(favicon_.get());
  setImageView(favicon_.get());
  title_ = Label(15, NSFontWeightRegular);
  addSubview(title_.get());
  setTextField(title_.get());
  close_ = SymbolButton("xmark", 11, NSColor::secondaryLabelColor());
  close_->setToolTip(Localized(u"Close", u"关闭"));
  addSubview(close_.get());
  second_icon_ = ImageView();
  second_icon_->setHidden(true);
  addSubview(second_icon_.get());
  second_title_ = Label(15, NSFontWeightRegular);
  second_title_->setHidden(true);
  addSubview(second_title_.get());
  half_line_ = mac::Make<NSBox>();
  half_line_->setBoxType(NSBoxType::kSeparator);
  half_line_->setHidden(true);
  addSubview(half_line_.get());
  helper_icon_ = ImageView();
  helper_icon_->setHidden(true);
  addSubview(helper_icon_.get());
  // Added after the favicon so that it lies on top of it: layout() gives the two the same left
  // edge and centre line.
  star_ = mac::Make<HalvexStarButton>();
  star_->setIcon(favicon_.get());
  star_->setHidden(true);
  addSubview(star_.get());
}

HalvexSidebarCell::~HalvexSidebarCell() = default;

NSButton* HalvexSidebarCell::pipButton() {
  // The button is added to the cell hidden, so asking for it, for example to attach an action,
  // does not change what the row shows.
  if (!pip_) {
    pip_ = SymbolButton("pip", 12, NSColor::secondaryLabelColor());
    pip_->setToolTip(Localized(u"In picture in picture; click to bring it back",
                               u"正在画中画，点按收回"));
    pip_->setAccessibilityLabel(
        Localized(u"Exit Picture in Picture", u"退出画中画"));
    pip_->setIdentifier("halvex-pip");
    pip_->setHidden(true);
    addSubview(pip_.get());
  }
  return pip_.get();
}

void HalvexSidebarCell::setSecondIcon(const NSImage& icon,
                                      const std::u16string* title) {
  // The pointer, not the text, decides: an empty title still shows the second half. The hidden
  // flag of second_title_ set here is what layout() and isSecondHalf() go by.
  const bool shown = title != nullptr;
  second_icon_->setImage(icon);
  second_title_->setStringValue(shown ? *title : std::u16string());
  second_icon_->setHidden(!shown);
  second_title_->setHidden(!shown);
  half_line_->setHidden(!shown);
  setNeedsLayout(true);
}

void HalvexSidebarCell::setHelperIcon(const NSImage& icon) {
  helper_icon_->setImage(icon);
  helper_icon_->setHidden(icon.IsNull());
  setNeedsLayout(true);
}

void HalvexSidebarCell::setShared(bool shared) {
  // The icon is made the first time a tab is shared and then kept, so later calls only switch its
  // hidden flag. Before that sharing_ is null, which layout() has to check.
  if (shared && !sharing_) {
    sharing_ = ImageView();
    sharing_->setImage(SidebarSymbol("record.circle", 11));
    sharing_->setContentTintColor(NSColor::systemRedColor());
    sharing_->setToolTip(
        Localized(u"This tab is being shared", u"正在分享这个标签页"));
    addSubview(sharing_.get());
  }
  if (sharing_) {
    sharing_->setHidden(!shared);
  }
  setNeedsLayout(true);
}

void HalvexSidebarCell::setPictureInPicture(bool shown) {
  // Turning it off for a row that never had the button does not create one.
  if (shown || pip_) {
    pipButton()->setHidden(!shown);
  }
  setNeedsLayout(true);
}

bool HalvexSidebarCell::isSecondHalf(double x) const {
  // `x` is in the cell's coordinates and is compared with the line's frame from the last layout();
  // a point exactly on the line belongs to the second half.
  return !second_title_->isHidden() && x >= NSMinX(half_line_->frame());
}

NSOutlineView* HalvexSidebarCell::enclosingList() const {
  return Enclosing<NSOutlineView>(this);
}

void HalvexSidebarCell::setFolder(bool folder, bool expanded) {
  // With `folder` false the favicon is left as it is, so the image of a cell reused from a folder
  // has to be set separately.
  if (folder) {
    favicon_->setImage(SidebarFolderImage(expanded));
    favicon_->setNeedsDisplay(true);
  }
}

void HalvexSidebarCell::beginEditingTitle(const std::u16string& text,
                                          EditDone done) {
  NSWindow* w = window();
  // A call during an edit, or before the cell is in a window, is ignored, and its `done` is
  // dropped without being run.
  if (editing_ || !w) {
    return;
  }
  editing_ = true;
  // Reset for each edit, so that only Escape reports a cancel; losing the focus in another way
  // counts as accepting the text.
  cancelled_ = false;
  done_ = std::move(done);
  title_->setStringValue(text);
  title_->setTextColor(NSColor::labelColor());
  title_->setEditable(true);
  title_->setSelectable(true);
  title_->setDrawsBackground(true);
  // The layer must exist before the lines below can style it.
  title_->setWantsLayer(true);
  title_->layer()->backgroundColor = NSColor::textBackgroundColor();
  title_->layer()->cornerRadius = 4;
  title_->layer()->borderWidth = 1;
  title_->layer()->borderColor =
      NSColor::controlAccentColor().colorWithAlphaComponent(0.8);
  title_->setDelegate(this);
  close_->setHidden(true);
  star_->setHidden(true);
  // Starts the field editor's session, so it comes last, when the field is already editable and
  // its delegate is in place to hear the end.
  title_->selectText(nullptr);
}

bool HalvexSidebarCell::controlTextViewDoCommandBySelector(NSControl*,
                                                           NSTextView*,
                                                           SEL command) {
  if (!editing_) {
    return false;
  }
  if (command == CancelOperationSelector()) {
    // Has to be set before EndEditing(), because giving up the focus leads to
    // controlTextDidEndEditing(), which passes this flag on.
    cancelled_ = true;
    EndEditing();
    return true;
  }
  if (command == InsertNewlineSelector()) {
    EndEditing();
    return true;
  }
  return false;
}

void HalvexSidebarCell::EndEditing() {
  // Giving the list the keys ends the field editor's session, which ends
  // the edit.
  NSWindow* w = window();
  if (!w) {
    return;
  }
  NSOutlineView* list = enclosingList();
  // If there is no list, or it refuses the focus, the window takes it instead, so the edit still
  // ends.
  if (!list || !w->makeFirstResponder(list)) {
    w->makeFirstResponder(nullptr);
  }
}

void HalvexSidebarCell::controlTextDidEndEditing(const NSNotification&) {
  if (!editing_) {
    return;
  }
  // `done` may rebuild the list and drop this cell; the reference keeps it alive to the end.
  mac::Strong<HalvexSidebarCell> hold(this);
  // Cleared before the field is changed, so a further end notification returns at the check above
  // and `done` cannot run twice.
  editing_ = false;
  title_->setEditable(false);
  title_->setSelectable(false);
  title_->setDrawsBackground(false);
  if (CALayer* layer = title_->layer()) {
    layer->borderWidth = 0;
    layer->backgroundColor = NSColor();
  }
  title_->setDelegate(nullptr);
  // Moved to a local first: the block may start a new edit, which stores its own block in done_.
  EditDone done = std::move(done_);
  if (done) {
    // The typed text is passed even after a cancel, so the receiver must look at the flag to know
    // whether to use it.
    std::move(done).Run(title_->stringValue(), cancelled_);
  }
}

void HalvexSidebarCell::layout() {
  const double w = bounds().size.width;
  const double m = bounds().size.height / 2;
  favicon_->setFrame(NSMakeRect(0, m - 8, 16, 16));
  star_->setFrame(NSMakeRect(0, m - 9, 18, 18));
  close_->setFrame(NSMakeRect(w - 30, m - 9, 18, 18));
  // `r` is the right limit for what is still to be placed, and moves left as items are set. At
  // width 300 it starts at 266 with the close button (x 270, less 4) and at 288 without it.
  double r = (close_->isHidden() ? w - 8 : NSMinX(close_->frame())) - 4;
  // Items are placed from right to left, each taking its width plus 4. From 266, the sharing icon
  // spans 252 to 266 and leaves 248; the picture in picture button then spans 230 to 248 and
  // leaves 226.
  if (sharing_ && !sharing_->isHidden()) {
    sharing_->setFrame(NSMakeRect(r - 14, m - 7, 14, 14));
    r -= 18;
  }
  if (pip_ && !pip_->isHidden()) {
    pip_->setFrame(NSMakeRect(r - 18, m - 9, 18, 18));
    r -= 22;
  }
  const double h = TextHeight(title_.get());
  if (second_title_->isHidden()) {
    if (!helper_icon_->isHidden()) {
      // The helper icon takes 12 points and a gap of 4. With `r` at 266 it spans 254 to 266, and
      // the title runs from 26 to 250.
      r -= 16;
      helper_icon_->setFrame(NSMakeRect(r + 4, m - 6, 12, 12));
    }
    title_->setFrame(
        NSMakeRect(kTitleX, m - h / 2, std::max(r - kTitleX, 0.0), h));
    return;
  }
  // Splits the space left of `r` in two. With `r` at 266 the line is at 133, the first title is
  // 133 - 6 - 26 = 101 wide, the second icon starts at 140 and the second title runs from 162 to
  // 266. In a narrow cell the widths stop at 0 instead of going negative.
  const double s = std::floor(r / 2);
  title_->setFrame(
      NSMakeRect(kTitleX, m - h / 2, std::max(s - 6 - kTitleX, 0.0), h));
  half_line_->setFrame(NSMakeRect(s, m - 8, 1, 16));
  second_icon_->setFrame(NSMakeRect(s + 7, m - 8, 16, 16));
  second_title_->setFrame(
      NSMakeRect(s + 29, m - h / 2, std::max(r - (s + 29), 0.0), h));
}

bool HalvexSidebarCell::accessibilityPerformShowMenu() {
  return ShowMenuForRowOf(this);
}

HalvexSidebarHeader::HalvexSidebarHeader(NSRect frame)
    : NSTableCellView(frame) {
  chevron_ = ImageView();
  chevron_->setContentTintColor(NSColor::secondaryLabelColor());
  chevron_->setHidden(true);
  addSubview(chevron_.get());
  icon_ = mac::Make<NSView>();
  icon_->setWantsLayer(true);
  icon_->layer()->cornerRadius = 6;
  icon_->layer()->backgroundColor = NSColor::controlAccentColor();
  addSubview(icon_.get());
  initial_ = Label(10, NSFontWeightSemibold);
  initial_->setTextColor(NSColor::whiteColor());
  initial_->setAlignment(NSTextAlignmentCenter);
  initial_->setLineBreakMode(NSLineBreakByClipping);
  // The initial and the private mark are children of the icon, so their frames are in its 18 x 18
  // space, and setPrivate() shows one or the other.
  icon_->addSubview(initial_.get());
  NSImageSymbolConfiguration white;
  white.pointSize = 9;
  white.paletteColor = NSColor::whiteColor();
  private_icon_ = ImageView();
  private_icon_->setImage(
      NSImage::imageWithSystemSymbolName("eye.slash", white));
  private_icon_->setHidden(true);
  icon_->addSubview(private_icon_.get());
  name_ = Label(15, NSFontWeightSemibold);
  name_->setTextColor(NSColor::labelColor());
  addSubview(name_.get());
  setTextField(name_.get());
  count_ = Label(12, NSFontWeightRegular);
  // Replaces the font set by Label(): digits of equal width keep the count steady as its value
  // changes.
  count_->setFont(
      NSFont::monospacedDigitSystemFontOfSize(12, NSFontWeightRegular));
  count_->setTextColor(NSColor::tertiaryLabelColor());
  count_->setAlignment(NSTextAlignmentRight);
  addSubview(count_.get());
}

HalvexSidebarHeader::~HalvexSidebarHeader() = default;

void HalvexSidebarHeader::setSpaceName(const std::u16string& name) {
  name_->setStringValue(name);
  initial_->setStringValue(mac::FirstGrapheme(name));
  setNeedsLayout(true);
}

void HalvexSidebarHeader::setSpaceColor(const std::string& key) {
  color_ = key;
  updateIconFill();
}

void HalvexSidebarHeader::setPrivate(bool is_private) {
  private_ = is_private;
  private_icon_->setHidden(!is_private);
  initial_->setHidden(is_private);
  updateIconFill();
}

void HalvexSidebarHeader::updateIconFill() {
  // Private wins over the space's colour, but the key stays in color_, so leaving private brings
  // the colour back. The colour is worked out for the current appearance, so this has to run again
  // when the appearance changes.
  icon_->layer()->backgroundColor =
      private_ ? NSColor::systemIndigoColor()
               : SpaceTintColor(color_, /*full=*/true, effectiveAppearance());
  icon_->setNeedsDisplay(true);
}

void HalvexSidebarHeader::layout() {
  const double w = bounds().size.width;
  const double m = bounds().size.height / 2;
  icon_->setFrame(NSMakeRect(0, m - 9, 18, 18));
  private_icon_->setFrame(NSMakeRect(0, 0, 18, 18));
  const double ih = TextHeight(initial_.get());
  initial_->setFrame(NSMakeRect(0, (18 - ih) / 2, 18, ih));
  chevron_->setFrame(NSMakeRect(w - 27, m - 6, 12, 12));
  const double cw = TextWidth(count_.get());
  const double ch = TextHeight(count_.get());
  // Laid out from right to left, with the chevron's place kept even while it is hidden. At width
  // 300 the chevron starts at 273; a count 16 wide spans 251 to 267, and the name gets 251 - 6 -
  // 26 = 219. The count is measured only here, so new text needs a new layout to fit.
  count_->setFrame(
      NSMakeRect(NSMinX(chevron_->frame()) - 6 - cw, m - ch / 2, cw, ch));
  const double h = TextHeight(name_.get());
  name_->setFrame(
      NSMakeRect(kTitleX, m - h / 2,
                 std::max(NSMinX(count_->frame()) - 6 - kTitleX, 0.0), h));
}

void HalvexSidebarHeader::viewDidChangeEffectiveAppearance() {
  NSTableCellView::viewDidChangeEffectiveAppearance();
  updateIconFill();
}

HalvexNewTabCell::HalvexNewTabCell(NSRect frame) : NSTableCellView(frame) {
  plus_ = ImageView();
  plus_->setImage(SidebarSymbol("plus", 12));
  plus_->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(plus_.get());
  const std::u16string text = Localized(u"New Tab", u"新标签页");
  text_ = Label(15, NSFontWeightRegular);
  text_->setStringValue(text);
  text_->setTextColor(NSColor::secondaryLabelColor());
  addSubview(text_.get());
  setTextField(text_.get());
  // Makes the whole cell one labelled button for assistive tools.
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityButtonRole);
  setAccessibilityLabel(text);
}

HalvexNewTabCell::~HalvexNewTabCell() = default;

void HalvexNewTabCell::layout() {
  // The centre line is measured from the bottom of this flipped view, so extra height becomes
  // space above. At height 37 it is the middle, 18.5; at 53 it is 34.5, which leaves 16 more
  // points on top.
  const double a = bounds().size.height - 18.5;
  // At x 2 the 12-point plus is centred on x 8, in line with the 16-point favicons of the row
  // cells.
  plus_->setFrame(NSMakeRect(2, a - 6, 12, 12));
  const double h = TextHeight(text_.get());
  text_->setFrame(NSMakeRect(kTitleX, a - h / 2,
                             std::max(bounds().size.width - kTitleX, 0.0), h));
}

HalvexDropHint::~HalvexDropHint() = default;

void HalvexDropHint::showLook(const DropHintLook& look,
                              const std::u16string& label) {
  look_ = look;
  label_ = label;
  setNeedsDisplay(true);
}

void HalvexDropHint::drawRect(NSRect) {
  // The outline is held weakly and is needed to convert the look's coordinates, so nothing is
  // drawn once it is gone.
  NSOutlineView* list = outline_.get();
  if (!list) {
    return;
  }
  const NSColor accent = NSColor::controlAccentColor();
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  if (look_.tint) {
    accent.colorWithAlphaComponent(IsDark(this) ? 0.16 : 0.075).set();
    NSBezierPath::bezierPathWithRoundedRect(
        convertRectFromView(look_.tint_rect, list), 8, 8)
        .fill();
  }
  if (look_.outline) {
    // The inset of 1 keeps the 2-point stroke, which straddles its path, inside the given rect.
    NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(
        NSInsetRect(convertRectFromView(look_.outline_rect, list), 1, 1), 7, 7);
    path.lineWidth = 2;
    context->setStrokeColor(accent);
    path.stroke();
  }
  if (look_.line) {
    const NSPoint s =
        convertPointFromView({look_.line_start, look_.line_y}, list);
    const NSPoint e =
        convertPointFromView({look_.line_end, look_.line_y}, list);
    // The ring takes the first points of the line, and the bar starts where its path ends. From 26
    // to 280, the ring spans 27 to 33 and the bar 33 to 280, both centred on line_y.
    NSBezierPath ring = NSBezierPath::bezierPathWithOvalInRect(
        NSMakeRect(s.x + 1, s.y - 3, 6, 6));
    ring.lineWidth = 2;
    context->setStrokeColor(accent);
    ring.stroke();
    accent.set();
    NSBezierPath::bezierPathWithRoundedRect(
        NSMakeRect(s.x + 7, s.y - 1, std::max(e.x - (s.x + 7), 0.0), 2), 1, 1)
        .fill();
  }
  if (!label_.empty()) {
    NSTextAttributes attributes;
    attributes.font = NSFont::systemFontOfSize(12, NSFontWeightSemibold);
    attributes.color = NSColor::whiteColor();
    attributes.lineBreak = NSLineBreakByTruncatingTail;
    const NSSize size = mac::SizeOfText(label_, attributes.font);
    const NSPoint p =
        convertPointFromView({look_.label_right, look_.label_y}, list);
    // Caps the text at 184, so the pill is at most 200 wide, and longer labels are truncated. The
    // pill's right edge is at label_right: for text 60 wide and an edge at 290 it starts at 214.
    // It stops at x 0 if it would run off the left.
    const double w = std::min(std::ceil(size.width), 184.0);
    const double x = std::max(p.x - w - 16, 0.0);
    const double y = p.y - 10;
    // The saved state confines the shadow to the pill; the text drawn after the restore has none.
    context->saveGraphicsState();
    NSShadow shadow;
    shadow.shadowBlurRadius = 3;
    shadow.shadowOffset = {0, -1};
    shadow.shadowColor = NSColor::blackColor().colorWithAlphaComponent(0.22);
    shadow.set();
    accent.set();
    NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(x, y, w + 16, 20), 10,
                                            10)
        .fill();
    context->restoreGraphicsState();
    const double th = std::ceil(size.height);
    mac::DrawTextInRect(label_, attributes,
                        NSMakeRect(x + 8, y + 10 - th / 2, w, th));
  }
}

}  // namespace halvex
