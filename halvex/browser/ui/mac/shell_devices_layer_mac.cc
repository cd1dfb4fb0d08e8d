/*
 * Shows a panel of devices and their tabs, the button that reflects its state, and the clip that
 * slides the panel in and out. Data comes down as one ShellDeviceLayer value: the clip passes it
 * to the panel and keeps what it needs for placing it, and the panel fills its header, rows, empty
 * state and foot from it. Clicks go the other way, from a row through the panel to the
 * ShellSidebarDelegate, which is told the row's id. While the panel is open the clip also watches
 * for Escape. A generation count keeps the end of an outdated closing animation from hiding a
 * panel that has moved on.
 */
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"

namespace halvex {

namespace {

// The panel's header, and the room the half-height panel keeps beside its
// rows.
constexpr double kHeaderHeight = 46;
// Taken off the list's height only while the foot is visible, which is while `batch` is set.
constexpr double kFootHeight = 44;
// Placed at a top of 10, controls of this height centre on 10 + 13 = 23, the middle of the
// 46-point header. The title is centred on the same 23.
constexpr double kControlHeight = 26;

NSImage Symbol(const char* name, double size) {
  return NSImage::imageWithSystemSymbolName(
      name, NSImageSymbolConfiguration{size, NSFontWeightRegular});
}

// `color` as it shows under `view`'s appearance, for layers.
NSColor ResolvedFor(const NSColor& color, const NSView* view) {
  // A layer keeps the fixed colour it was given and does not follow a switch between light and
  // dark, so the result must be set again when the appearance changes.
  const SRGBA rgba = color.Resolve(view->effectiveAppearance());
  return NSColor::colorWithSRGB(rgba.r, rgba.g, rgba.b, rgba.a);
}

// Read anew for each move, so a changed system setting applies from the next one.
bool ReduceMotion() {
  return NSWorkspace::sharedWorkspace()
      ->accessibilityDisplayShouldReduceMotion();
}

double TitleWidth(const std::u16string& title, const NSFont& font) {
  return std::ceil(mac::SizeOfText(title, font).width);
}

// One line of `text`, truncated at the tail, from `x` to `right`, in a
// rectangle as tall as the font's line centred on `y`.
void DrawLine(const std::u16string& text,
              const NSFont& font,
              const NSColor& color,
              double x,
              double right,
              double y,
              NSTextAlignment alignment = NSTextAlignmentLeft) {
  const double width = right - x;
  // A row narrower than its text's start makes `right` smaller than `x`; such a line is left out
  // instead of being given a negative width.
  if (text.empty() || width <= 0) {
    return;
  }
  // The descender is negative in AppKit, so subtracting it adds to the height: 14 up, -4 down and
  // no leading make 18.
  const double height =
      std::ceil(font.ascender() - font.descender() + font.leading());
  NSTextAttributes attributes;
  attributes.font = font;
  attributes.color = color;
  attributes.alignment = alignment;
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  attributes.maximumNumberOfLines = 1;
  mac::DrawTextInRect(text, attributes,
                      NSMakeRect(x, y - height / 2, width, height));
}

// A symbol at its natural size centred on `center`, on whole points.
void DrawSymbol(const char* name,
                double size,
                NSPoint center,
                const NSColor& tint) {
  const NSImage image = Symbol(name, size);
  // A name the system does not know draws nothing.
  if (image.IsNull()) {
    return;
  }
  const NSSize natural = image.size();
  NSGraphicsContext::currentContext()->DrawTintedImage(
      image,
      NSMakeRect(std::round(center.x - natural.width / 2),
                 std::round(center.y - natural.height / 2), natural.width,
                 natural.height),
      tint);
}

// The comparison is exact, so any other value, an empty one included, gets the desktop computer.
const char* PlatformSymbol(const std::string& platform) {
  if (platform == "mac") {
    return "laptopcomputer";
  }
  if (platform == "ios") {
    return "iphone";
  }
  if (platform == "windows") {
    return "pc";
  }
  if (platform == "older") {
    return "clock.arrow.circlepath";
  }
  return "desktopcomputer";
}

// A bordered push button in the accent colour sending `action` to
// `target`.
mac::Strong<NSButton> AccentButton(NSObject* target, const char* action) {
  // The title stays empty until setDeviceLayer fills it. `action` has to be one of the names that
  // performAction compares against, or the click ends up in the base class.
  mac::Strong<NSButton> button =
      NSButton::buttonWithTitle(u"", target, SEL(action));
  button->setBezelColor(NSColor::controlAccentColor());
  button->setControlSize(NSControlSize::kRegular);
  return button;
}

}  // namespace

// HalvexDeviceButton ---------------------------------------------------------

HalvexDeviceButton::HalvexDeviceButton(NSRect frame) : NSButton(frame) {
  setBordered(false);
  setTitle(u"");
  setImage(Symbol("laptopcomputer.and.iphone", 13));
  setImageOnly(true);
  // The layer has to exist before its corners are set and the dot is added to it.
  setWantsLayer(true);
  layer()->cornerRadius = 6;
  dot_ = mac::Make<CALayer>();
  // Half of the 6 points that layout gives the dot, which makes it a circle.
  dot_->cornerRadius = 3;
  dot_->hidden = true;
  layer()->addSublayer(dot_.get());
  applyColors();
}

HalvexDeviceButton::~HalvexDeviceButton() = default;

void HalvexDeviceButton::setDeviceLayer(const ShellDeviceLayer& layer) {
  setAccessibilityLabel(layer.button);
  open_ = layer.open;
  setAccessibilityExpanded(open_);
  // An open panel suppresses the dot, even when the data asks for one.
  dot_->hidden = !layer.dot || open_;
  // The colours depend on `open_`, so they are applied after it is set.
  applyColors();
  setNeedsDisplay(true);
}

// Everything here is resolved to fixed colours, so it runs again on each change that can alter
// them: the open state, the appearance and the window.
void HalvexDeviceButton::applyColors() {
  setContentTintColor(
      ResolvedFor(open_ ? NSColor::controlAccentColor()
                        : NSColor::labelColor().colorWithAlphaComponent(0.7),
                  this));
  layer()->backgroundColor = ResolvedFor(
      open_ ? NSColor::controlAccentColor().colorWithAlphaComponent(0.16)
            : NSColor::clearColor(),
      this);
  dot_->backgroundColor = ResolvedFor(NSColor::controlAccentColor(), this);
}

void HalvexDeviceButton::layout() {
  // In a button 28 wide the dot spans 20 to 26, which leaves 2 points to the right edge.
  dot_->frame = NSMakeRect(bounds().size.width - 8, 2, 6, 6);
}

void HalvexDeviceButton::viewDidChangeEffectiveAppearance() {
  applyColors();
}

void HalvexDeviceButton::viewDidMoveToWindow() {
  // A view takes its appearance from its window unless it has its own, so the colours resolved
  // before the move may no longer fit.
  applyColors();
}

// HalvexDeviceDivider --------------------------------------------------------

void HalvexDeviceDivider::drawRect(NSRect) {
  NSColor::separatorColor().set();
  NSRectFill(bounds());
}

// HalvexDeviceRowView --------------------------------------------------------

HalvexDeviceRowView::HalvexDeviceRowView(const ShellDeviceRow& row,
                                         const ShellDeviceLayer& layer,
                                         HalvexDeviceLayerView* owner)
    : NSView(NSRect{}),
      row_(row),
      batch_(layer.batch),
      opened_mark_(layer.opened_mark),
      owner_(owner) {
  // Set once here and not updated later: a change to a row's data makes the panel build new row
  // views.
  if (isDevice() && row_.expandable) {
    setAccessibilityExpanded(row_.expanded);
  }
  if (!isDevice()) {
    // A tab row draws only its title, perhaps truncated, so the tooltip gives the full title and
    // the detail.
    setToolTip(row_.title + u"\n" + row_.detail);
  }
}

HalvexDeviceRowView::~HalvexDeviceRowView() = default;

// The box spans 31 to 47 and so centres on 39, as do the platform symbol and the 18-point letter
// tile it takes the place of. Without a check state the rectangle is empty.
NSRect HalvexDeviceRowView::checkRect() const {
  if (row_.check == 0) {
    return NSRect{};
  }
  return NSMakeRect(31, std::round((bounds().size.height - 16) / 2), 16, 16);
}

// Drawing and click handling both ask this, so the button responds in the same states in which
// room is kept for it.
bool HalvexDeviceRowView::showsMore() const {
  return isDevice() && !batch_ && !row_.menu.empty();
}

// In a row 300 wide this spans 268 to 294, 6 points from the right edge.
NSRect HalvexDeviceRowView::moreRect() const {
  const NSSize size = bounds().size;
  return NSMakeRect(size.width - 6 - 26, std::round((size.height - 26) / 2), 26,
                    26);
}

double HalvexDeviceRowView::contentOpacity() const {
  if (isDevice()) {
    return row_.stale ? 0.45 : 1;
  }
  return showsOpenedMark() ? 0.42 : 1;
}

// Hidden in selection mode, where the row also returns to full strength because contentOpacity
// asks this method.
bool HalvexDeviceRowView::showsOpenedMark() const {
  return !isDevice() && row_.opened && !batch_;
}

// Called by mouse tracking and also by layoutRows, which sets the state afresh after rows have
// moved under a resting pointer.
void HalvexDeviceRowView::setHovered(bool hovered) {
  hovered_ = hovered;
  setNeedsDisplay(true);
}

// A row counts as a check box only while it can be picked: in selection mode and with a check
// state of its own.
std::string HalvexDeviceRowView::accessibilityRole() const {
  return batch_ && row_.check != 0 ? NSAccessibilityCheckBoxRole
                                   : NSAccessibilityButtonRole;
}

void HalvexDeviceRowView::drawRect(NSRect) {
  const NSRect box = bounds();
  NSColor background;
  // The tint of a checked tab wins over the hover tint. Devices are left out, so a fully checked
  // device shows it by its box alone.
  if (!isDevice() && row_.check == 2) {
    background = NSColor::controlAccentColor().colorWithAlphaComponent(0.16);
  } else if (hovered_) {
    background = NSColor::labelColor().colorWithAlphaComponent(0.05);
  }
  // The colour stays null when neither case applies, and the row is then left unpainted.
  if (!background.IsNull()) {
    background.set();
    NSBezierPath::bezierPathWithRoundedRect(box, 8, 8).fill();
  }
  const double opacity = contentOpacity();
  if (isDevice()) {
    drawDevice(opacity);
  } else {
    drawTab(opacity);
  }
}

void HalvexDeviceRowView::drawDevice(double opacity) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  const double w = bounds().size.width;
  const double m = bounds().size.height / 2;
  if (row_.expandable) {
    DrawSymbol(row_.expanded ? "chevron.down" : "chevron.right", 9,
               NSPoint{12, m}, NSColor::secondaryLabelColor());
  }
  // Set after the chevron, so a stale device fades while its chevron keeps full strength. It is
  // put back to 1 before the more symbol for the same result.
  context->setAlpha(opacity);
  if (row_.check != 0) {
    drawCheck(checkRect());
  } else {
    DrawSymbol(PlatformSymbol(row_.platform), 15, NSPoint{39, m},
               NSColor::secondaryLabelColor());
  }
  // Room for the more button is kept even when the pointer is elsewhere, so the text does not
  // shift on hover. In a row 300 wide the text ends at 268 - 4 = 264 with a menu and at 294
  // without.
  const double right = showsMore() ? NSMinX(moreRect()) - 4 : w - 6;
  DrawLine(row_.title, NSFont::systemFontOfSize(15, NSFontWeightSemibold),
           NSColor::labelColor(), 58, right, m - 8);
  DrawLine(row_.detail,
           NSFont::monospacedDigitSystemFontOfSize(12, NSFontWeightRegular),
           NSColor::secondaryLabelColor(), 58, right, m + 9);
  context->setAlpha(1);
  if (hovered_ && showsMore()) {
    const NSRect more = moreRect();
    DrawSymbol("ellipsis", 12, NSPoint{NSMidX(more), NSMidY(more)},
               NSColor::secondaryLabelColor());
  }
}

void HalvexDeviceRowView::drawTab(double opacity) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  const double w = bounds().size.width;
  const double m = bounds().size.height / 2;
  context->setAlpha(opacity);
  if (row_.check != 0) {
    drawCheck(checkRect());
  } else {
    // Title and detail together determine the tile's colour, while the letter comes from the title
    // alone.
    NSColor::colorWithARGB(GetIconColor(row_.title, row_.detail)).set();
    NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(30, m - 9, 18, 18), 5, 5)
        .fill();
    DrawLine(GetIconLetter(row_.title),
             NSFont::systemFontOfSize(11, NSFontWeightSemibold),
             NSColor::whiteColor(), 30, 48, m, NSTextAlignmentCenter);
  }
  double right = w - 8;
  // The mark takes its room before the title is drawn. In a row 300 wide with a mark of 50, the
  // mark spans 242 to 292 and the title must end at 234.
  if (showsOpenedMark() && !opened_mark_.empty()) {
    const NSFont font = NSFont::systemFontOfSize(12);
    const double mark = TitleWidth(opened_mark_, font);
    DrawLine(opened_mark_, font, NSColor::secondaryLabelColor(), right - mark,
             right, m, NSTextAlignmentRight);
    right -= mark + 8;
  }
  DrawLine(row_.title, NSFont::systemFontOfSize(15), NSColor::labelColor(), 58,
           right, m);
  // The context is shared by what is drawn next in this pass, so the fading is undone here.
  context->setAlpha(1);
}

// Callers make sure that the state is not 0, since checkRect is empty then. State 1 is the empty
// box, 2 the tick.
void HalvexDeviceRowView::drawCheck(NSRect rect) const {
  if (row_.check == 1) {
    // A stroke lies half on each side of its path, so an inset of half the 1.5 line keeps the
    // outline inside `rect`. The radius shrinks by the same 0.75, from 4 to 3.25.
    NSBezierPath outline = NSBezierPath::bezierPathWithRoundedRect(
        NSInsetRect(rect, 0.75, 0.75), 3.25, 3.25);
    outline.lineWidth = 1.5;
    NSColor::secondaryLabelColor().setStroke();
    outline.stroke();
    return;
  }
  NSColor::controlAccentColor().set();
  NSBezierPath::bezierPathWithRoundedRect(rect, 4, 4).fill();
  NSBezierPath mark;
  const double x = rect.origin.x;
  const double y = rect.origin.y;
  if (row_.check == 2) {
    mark.moveToPoint(NSPoint{x + 5, y + 8.2});
    mark.lineToPoint(NSPoint{x + 7, y + 10.2});
    mark.lineToPoint(NSPoint{x + 11, y + 5.8});
  } else {
    // Any other state shows as partly checked.
    mark.moveToPoint(NSPoint{x + 5.5, y + 8});
    mark.lineToPoint(NSPoint{x + 10.5, y + 8});
  }
  mark.lineWidth = 1.8;
  mark.lineCapStyle = NSLineCapStyleRound;
  mark.lineJoinStyle = NSLineJoinStyleRound;
  NSColor::whiteColor().setStroke();
  mark.stroke();
}

void HalvexDeviceRowView::updateTrackingAreas() {
  // AppKit calls this when the view's geometry changes, so the tracked area is replaced to match
  // the new bounds.
  ReplaceHoverTracking(this, &tracking_, NSTrackingActiveInActiveApp);
}

void HalvexDeviceRowView::mouseEntered(NSEvent*) {
  setHovered(true);
}

void HalvexDeviceRowView::mouseExited(NSEvent*) {
  setHovered(false);
}

void HalvexDeviceRowView::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexDeviceRowView::mouseUp(NSEvent* event) {
  // Cleared before any early return, so a press that was dragged off the row cannot make a later
  // release count as a click.
  const bool pressed = std::exchange(pressed_, false);
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  // The row refers to the panel weakly; locking it keeps the panel alive through the calls below,
  // and a panel already gone ends the click here.
  mac::Strong<HalvexDeviceLayerView> owner = owner_.Lock();
  if (!pressed || !owner || !NSPointInRect(point, bounds())) {
    return;
  }
  // The delegate may answer with new data, and rebuildRows then drops this row while its own
  // method is still running.
  mac::Strong<HalvexDeviceRowView> hold(this);
  // The menu opens only from the more button where it shows: in selection
  // mode the row's right end is part of the row.
  if (showsMore() && NSPointInRect(point, moreRect())) {
    if (mac::Strong<NSMenu> menu = owner->menuForRow(this)) {
      const NSRect more = moreRect();
      menu->popUpMenuPositioningItem(
          nullptr, NSPoint{NSMinX(more), NSMaxY(more) + 4}, this);
    }
    return;
  }
  // For a device the box and the row do different things. The hit area is 4 points larger on each
  // side, so it runs from 27 to 51. Clicks on a tab's box go on to rowActivated like the rest of
  // that row.
  if (batch_ && isDevice() && row_.check != 0 &&
      NSPointInRect(point, NSInsetRect(checkRect(), -4, -4))) {
    owner->rowChecked(this);
    return;
  }
  // Holding Command is passed on as the request to act in the background.
  owner->rowActivated(
      this, (event->modifierFlags() & NSEventModifierFlagCommand) != 0);
}

// Unlike the more button, a right click opens the menu from anywhere in the row, at the pointer.
// Selection mode has no row menus.
void HalvexDeviceRowView::rightMouseDown(NSEvent* event) {
  mac::Strong<HalvexDeviceLayerView> owner = owner_.Lock();
  if (batch_ || !owner) {
    return;
  }
  mac::Strong<HalvexDeviceRowView> hold(this);
  if (mac::Strong<NSMenu> menu = owner->menuForRow(this)) {
    menu->popUpMenuPositioningItem(
        nullptr, convertPointFromView(event->locationInWindow(), nullptr),
        this);
  }
}

bool HalvexDeviceRowView::accessibilityPerformPress() {
  if (mac::Strong<HalvexDeviceLayerView> owner = owner_.Lock()) {
    // Assistive technology sends no modifier keys here, so this acts as a plain click and not as
    // one in the background.
    owner->rowActivated(this, false);
  }
  return true;
}

// HalvexDeviceLayerView ------------------------------------------------------

HalvexDeviceLayerView::HalvexDeviceLayerView(ShellSidebarDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  setWantsLayer(true);
  layer()->shadowColor = NSColor::blackColor();
  layer()->shadowOpacity = 0.16;
  layer()->shadowRadius = 15;
  layer()->shadowOffset = NSSize{0, 8};

  // Has to exist before the first headerButton() call, because that adds each button to it.
  content_ = mac::Make<HalvexDeviceFlipped>();
  background_ =
      MakeRoundedPanel(content_.get(), 14, NSVisualEffectMaterial::kPopover);
  addSubview(background_.get());

  title_ =
      PanelLineLabel(u"", NSFont::systemFontOfSize(15, NSFontWeightSemibold),
                     NSColor::labelColor());
  content_->addSubview(title_.get());
  select_ = headerButton();
  select_->setAction(SEL("selectClicked:"));
  select_->setWantsLayer(true);
  select_->layer()->cornerRadius = 6;
  height_ = headerButton();
  height_->setAction(SEL("heightClicked:"));
  close_ = headerButton();
  close_->setAction(SEL("closeClicked:"));
  close_->setImage(Symbol("chevron.down", 12));

  scroll_ = mac::Make<NSScrollView>();
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setScrollerStyle(NSScrollerStyle::kOverlay);
  scroll_->setHorizontalScrollElasticity(NSScrollElasticity::kNone);
  // Rows and dividers are subviews of this list, so they scroll together, and its height set in
  // layoutRows is what can be scrolled.
  list_ = mac::Make<HalvexDeviceFlipped>();
  scroll_->setDocumentView(list_.get());
  content_->addSubview(scroll_.get());

  empty_title_ =
      PanelLineLabel(u"", NSFont::systemFontOfSize(15, NSFontWeightSemibold),
                     NSColor::labelColor());
  empty_title_->setAlignment(NSTextAlignmentCenter);
  content_->addSubview(empty_title_.get());
  empty_text_ = PanelWrappingLabel(u"", NSFont::systemFontOfSize(13),
                                   NSColor::secondaryLabelColor());
  empty_text_->setAlignment(NSTextAlignmentCenter);
  content_->addSubview(empty_text_.get());
  settings_ = AccentButton(this, "settingsClicked:");
  content_->addSubview(settings_.get());

  // The line, the label and both buttons live inside the foot, so hiding it hides them all.
  foot_ = mac::Make<HalvexDeviceFlipped>();
  foot_line_ = mac::Make<HalvexDeviceDivider>();
  foot_->addSubview(foot_line_.get());
  picked_ = PanelLineLabel(
      u"", NSFont::monospacedDigitSystemFontOfSize(13, NSFontWeightRegular),
      NSColor::secondaryLabelColor());
  foot_->addSubview(picked_.get());
  open_picked_ = AccentButton(this, "openPickedClicked:");
  foot_->addSubview(open_picked_.get());
  save_picked_ = AccentButton(this, "savePickedClicked:");
  foot_->addSubview(save_picked_.get());
  content_->addSubview(foot_.get());
}

HalvexDeviceLayerView::~HalvexDeviceLayerView() = default;

// Creates a button that already targets this view; the caller adds the action and whatever it
// shows.
mac::Strong<NSButton> HalvexDeviceLayerView::headerButton() {
  mac::Strong<NSButton> button = mac::Make<NSButton>();
  button->setBordered(false);
  button->setTitle(u"");
  button->setTarget(this);
  button->setContentTintColor(NSColor::secondaryLabelColor());
  content_->addSubview(button.get());
  return button;
}

void HalvexDeviceLayerView::setDeviceLayer(const ShellDeviceLayer& layer) {
  // Equal data is dropped early, which spares the rows a rebuild. `has_layer_` lets the very first
  // call through even if its value equals a default one.
  if (has_layer_ && layer == layer_) {
    return;
  }
  // Compared before `layer_` is overwritten. A row view receives its row, the batch flag and the
  // opened mark when it is built, so a change in one of these needs new views; other changes leave
  // the rows alone.
  const bool rebuild = !has_layer_ || layer.rows != layer_.rows ||
                       layer.batch != layer_.batch ||
                       layer.opened_mark != layer_.opened_mark;
  layer_ = layer;
  has_layer_ = true;

  title_->setStringValue(layer_.title);
  select_->setHidden(!layer_.can_select);
  select_->setAttributedTitle(layer_.select, NSFont::systemFontOfSize(13),
                              NSColor::controlAccentColor());
  select_->layer()->backgroundColor = ResolvedFor(
      layer_.batch ? NSColor::controlAccentColor().colorWithAlphaComponent(0.16)
                   : NSColor::clearColor(),
      this);

  close_->setToolTip(layer_.close);
  close_->setAccessibilityLabel(layer_.close);
  height_->setHidden(layer_.empty != 0);
  if (height_tall_ != layer_.tall) {
    height_tall_ = layer_.tall;
    height_->setImage(Symbol(layer_.tall ? "arrow.down.right.and.arrow.up.left"
                                         : "arrow.up.left.and.arrow.down.right",
                             11));
  }
  height_->setToolTip(layer_.height);
  height_->setAccessibilityLabel(layer_.height);

  const bool empty = layer_.empty != 0;
  scroll_->setHidden(empty);
  empty_title_->setHidden(!empty);
  empty_text_->setHidden(!empty);
  empty_title_->setStringValue(layer_.empty_title);
  empty_text_->setStringValue(layer_.empty_text);
  // State 1 alone offers the settings button; other non-zero states show just the title and the
  // text.
  settings_->setHidden(layer_.empty != 1);
  settings_->setTitle(layer_.settings);

  foot_->setHidden(!layer_.batch);
  picked_->setStringValue(layer_.picked);
  open_picked_->setTitle(layer_.open_picked);
  save_picked_->setTitle(layer_.save_picked);
  open_picked_->setEnabled(layer_.can_act);
  save_picked_->setEnabled(layer_.can_save);
  save_picked_->setToolTip(layer_.save_hint);

  // Comes after `layer_` is stored, because rebuildRows reads the rows from there.
  if (rebuild) {
    rebuildRows();
  }
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

// Replaces all row views instead of matching old ones to new data. Hover is lost with the old
// views and is worked out again by layoutRows, which the layout requested here will run.
void HalvexDeviceLayerView::rebuildRows() {
  ++row_builds_;
  for (const mac::Strong<HalvexDeviceRowView>& row : rows_) {
    row->removeFromSuperview();
  }
  rows_.clear();
  rows_.reserve(layer_.rows.size());
  for (const ShellDeviceRow& row : layer_.rows) {
    rows_.push_back(mac::Make<HalvexDeviceRowView>(row, layer_, this));
    list_->addSubview(rows_.back().get());
  }
  setNeedsLayout(true);
}

void HalvexDeviceLayerView::layout() {
  const NSSize size = bounds().size;
  const double w = size.width;
  const double h = size.height;
  background_->setFrame(bounds());
  content_->setFrame(NSMakeRect(0, 0, w, h));

  // Header, from the right.
  close_->setFrame(NSMakeRect(w - 34, 10, kControlHeight, kControlHeight));
  // In both cases `edge` ends 4 points left of the leftmost button placed so far. At a width of
  // 320 the close button starts at 286 and the height button at 258, so `edge` is 254, or 282 when
  // the height button is hidden.
  double edge;
  if (!height_->isHidden()) {
    height_->setFrame(NSMakeRect(w - 62, 10, kControlHeight, kControlHeight));
    edge = w - 36 - 30;
  } else {
    edge = w - 36 - 2;
  }
  if (!select_->isHidden()) {
    // With `edge` at 254 and a text 40 wide, the button is 58 wide and spans 196 to 254. `edge`
    // moves to 192, and the title gets 192 - 16 = 176.
    const double width =
        TitleWidth(select_->title(), NSFont::systemFontOfSize(13)) + 18;
    select_->setFrame(NSMakeRect(edge - width, 10, width, kControlHeight));
    edge -= width + 4;
  }
  const double title_height = std::ceil(title_->fittingSize().height);
  title_->setFrame(NSMakeRect(16, 23 - title_height / 2,
                              std::max(edge - 16, 0.0), title_height));

  // The list down to the foot.
  const double foot = foot_->isHidden() ? 0 : kFootHeight;
  // A panel lower than header and foot together gives the list no height instead of a negative
  // one.
  scroll_->setFrame(
      NSMakeRect(0, kHeaderHeight, w, std::max(h - foot - kHeaderHeight, 0.0)));
  if (!foot_->isHidden()) {
    foot_->setFrame(NSMakeRect(0, h - kFootHeight, w, kFootHeight));
    foot_line_->setFrame(NSMakeRect(0, 0, w, 0.5));
    double right = w - 10;
    // The save button is placed first and so ends up rightmost, with the open button to its left.
    for (NSButton* button : {save_picked_.get(), open_picked_.get()}) {
      const double width = TitleWidth(button->title(), button->font()) + 20;
      button->setFrame(NSMakeRect(right - width, 8, width, 28));
      right -= width + 6;
    }
    // `right` is 6 points before the leftmost button.
    const double label_height = std::ceil(picked_->fittingSize().height);
    // At a width of 320 with buttons 100 and 80 wide, they span 210 to 310 and 124 to 204, and
    // `right` ends at 118. The label gets 118 + 6 - 20 = 104, from 10 to 114, which leaves 10
    // before the buttons.
    picked_->setFrame(NSMakeRect(10, (kFootHeight - label_height) / 2,
                                 std::max(right + 6 - 10 - 10, 0.0),
                                 label_height));
  }

  // The empty state.
  if (!empty_title_->isHidden()) {
    const double width = std::max(w - 36, 0.0);
    const double title_h = std::ceil(empty_title_->fittingSize().height);
    empty_title_->setFrame(NSMakeRect(18, 74, width, title_h));
    const double text_y = 74 + title_h + 10;
    // The wrapped height depends on the width, so it is measured before the button below can be
    // placed.
    const double text_h = PanelWrappedHeight(*empty_text_, width);
    empty_text_->setFrame(NSMakeRect(18, text_y, width, text_h));
    const NSSize button = settings_->fittingSize();
    settings_->setFrame(NSMakeRect(std::round((w - button.width) / 2),
                                   text_y + text_h + 14, button.width,
                                   button.height));
  }
  // Comes last because it takes its width and minimum height from the scroll view's new frame.
  layoutRows();
}

// Stacks the rows from the top and remembers the kind of the row before, since the gap depends on
// both. After a row ending at 100, a device starts at 106 if that row was a tab and at 102 if it
// was a device. A tab that starts a group gets its divider at 105 and starts at 109; other tabs
// follow without a gap.
void HalvexDeviceLayerView::layoutRows() {
  const double a = scroll_->frame().size.width;
  NSWindow* w = window();
  // One physical pixel: 0.5 points on a display of scale 2, and 1 point at scale 1. Without a
  // window, 0.5 is assumed.
  const double hairline = w ? 1 / std::max(w->backingScaleFactor(), 1.0) : 0.5;
  std::vector<NSRect> divider_frames;
  double y = 0;
  // The kind of the row before, -1 for none.
  int previous = -1;
  for (const mac::Strong<HalvexDeviceRowView>& row : rows_) {
    double height;
    if (row->isDevice()) {
      if (previous >= 0) {
        y += previous == 1 ? 6 : 2;
      }
      height = HalvexDeviceRowView::kDeviceHeight;
    } else {
      if (row->row().group_start) {
        divider_frames.push_back(
            NSMakeRect(36, y + 5, std::max(a - 50, 0.0), hairline));
        y += 9;
      }
      height = HalvexDeviceRowView::kTabHeight;
    }
    row->setFrame(NSMakeRect(6, y, std::max(a - 12, 0.0), height));
    y += height;
    previous = row->isDevice() ? 0 : 1;
  }
  // A list whose last row is a tab ending at 300 becomes 312 high; with a device last it is 308.
  double list_height = y + (previous == 1 ? 4 : 0) + 8;
  list_height = std::max(list_height, scroll_->frame().size.height);
  list_->setFrame(NSMakeRect(0, 0, a, list_height));

  // Existing dividers are reused. After these two loops there are as many views as frames, which
  // the indexing below relies on.
  while (dividers_.size() > divider_frames.size()) {
    dividers_.back()->removeFromSuperview();
    dividers_.pop_back();
  }
  while (dividers_.size() < divider_frames.size()) {
    dividers_.push_back(mac::Make<HalvexDeviceDivider>());
    list_->addSubview(dividers_.back().get());
  }
  for (size_t i = 0; i < dividers_.size(); ++i) {
    dividers_[i]->setFrame(divider_frames[i]);
  }

  // Rows can move under a pointer that stands still, so hover is worked out from the current
  // pointer position rather than left to enter and exit events. Without a window each row ends up
  // not hovered.
  std::optional<NSPoint> mouse;
  if (w) {
    mouse = w->convertPointFromScreen(NSEvent::mouseLocation());
  }
  for (const mac::Strong<HalvexDeviceRowView>& row : rows_) {
    row->setHovered(mouse &&
                    NSPointInRect(row->convertPointFromView(*mouse, nullptr),
                                  row->bounds()));
  }
}

// This and the handlers after it just forward the click and leave the view's own state as it is.
// They do nothing once the delegate is null.
void HalvexDeviceLayerView::selectClicked() {
  if (delegate_) {
    delegate_->ToggleDeviceSelection();
  }
}

void HalvexDeviceLayerView::heightClicked() {
  if (delegate_) {
    delegate_->ToggleDeviceLayerHeight();
  }
}

void HalvexDeviceLayerView::closeClicked() {
  if (delegate_) {
    delegate_->CloseDeviceLayer();
  }
}

void HalvexDeviceLayerView::settingsClicked() {
  if (delegate_) {
    delegate_->OpenDeviceSyncSettings();
  }
}

void HalvexDeviceLayerView::openPickedClicked() {
  if (delegate_) {
    delegate_->OpenPickedDeviceTabs();
  }
}

void HalvexDeviceLayerView::savePickedClicked() {
  if (delegate_) {
    delegate_->SavePickedDeviceTabs();
  }
}

void HalvexDeviceLayerView::rowActivated(HalvexDeviceRowView* row,
                                         bool background) {
  if (delegate_ && row) {
    // The delegate gets the row's id and not a position, so it does not depend on the order of the
    // views.
    delegate_->OnDeviceRowActivated(row->row().id, background);
  }
}

void HalvexDeviceLayerView::rowChecked(HalvexDeviceRowView* row) {
  if (delegate_ && row) {
    delegate_->OnDeviceRowChecked(row->row().id);
  }
}

void HalvexDeviceLayerView::rowCommand(HalvexDeviceRowView* row,
                                       int32_t command) {
  if (delegate_ && row) {
    delegate_->OnDeviceRowCommand(row->row().id, command);
  }
}

// Builds a fresh menu on each call and returns null for a row without entries, which the callers
// take as nothing to open.
mac::Strong<NSMenu> HalvexDeviceLayerView::menuForRow(
    HalvexDeviceRowView* row) {
  if (!row || row->row().menu.empty()) {
    return nullptr;
  }
  const std::vector<ShellDeviceMenuItem>& items = row->row().menu;
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  // With automatic enabling on, AppKit would decide the state itself and override
  // setEnabled(false) below.
  menu->setAutoenablesItems(false);
  const NSFont font = NSFont::menuFontOfSize(0);
  double widest = 0;
  for (const ShellDeviceMenuItem& item : items) {
    widest = std::max(widest, TitleWidth(item.title, font));
  }
  NSParagraphStyle style;
  // Hints are right-aligned at a stop 90 points past the widest title: with a widest title of 120
  // they all end at 210.
  style.tabStops.push_back(NSTextTab{NSTextAlignmentRight, widest + 90});
  for (size_t i = 0; i < items.size(); ++i) {
    const ShellDeviceMenuItem& entry = items[i];
    // `separator` asks for a line before its entry. It is ignored while the menu is empty, so a
    // menu does not begin with a line.
    if (entry.separator && menu->numberOfItems() > 0) {
      menu->addItem(NSMenuItem::separatorItem());
    }
    // The number is the entry's index, not its place in the menu, because separators shift the
    // places. If the second of three entries has a separator, the entries sit at 0, 2 and 3 but
    // carry 0, 1 and 2.
    NSMenuItem* item = menu->addItemWithTitle(entry.title, static_cast<int>(i));
    // The item keeps the row alive, so menuChosen can still read the row's entries if the list is
    // rebuilt while the menu is open.
    item->setRepresentedObject(mac::Strong<NSObject>(row));
    if (entry.disabled) {
      item->setEnabled(false);
    } else {
      item->setTarget(this);
      item->setActionSelector(SEL("menuChosen:"));
    }
    // Takes precedence over the hint: an entry marked as danger is shown in red without one.
    if (entry.danger) {
      item->setAttributedTitle(
          NSAttributedString(entry.title, font, NSColor::systemRedColor()));
    } else if (!entry.hint.empty()) {
      NSAttributedString title(entry.title + u"\t", font, NSColor::labelColor(),
                               style);
      title.appendAttributedString(NSAttributedString(
          entry.hint, font, NSColor::tertiaryLabelColor(), style));
      item->setAttributedTitle(std::move(title));
    }
  }
  return menu;
}

void HalvexDeviceLayerView::menuChosen(NSMenuItem* item) {
  if (!item) {
    return;
  }
  // A missing or different object gives null here and the choice is dropped.
  auto* row = dynamic_cast<HalvexDeviceRowView*>(item->representedNSObject());
  if (!row) {
    return;
  }
  const int index = item->tag();
  const std::vector<ShellDeviceMenuItem>& items = row->row().menu;
  // The tag is used as an index into the row's entries, so it is checked at both ends first.
  if (index < 0 || static_cast<size_t>(index) >= items.size()) {
    return;
  }
  rowCommand(row, items[index].command);
}

// Connects the selector names set in the constructor and in menuForRow to the methods. The strings
// must match exactly, and a name added there needs a branch here; anything else is left to NSView.
bool HalvexDeviceLayerView::performAction(SEL action, NSObject* sender) {
  if (action == SEL("selectClicked:")) {
    selectClicked();
  } else if (action == SEL("heightClicked:")) {
    heightClicked();
  } else if (action == SEL("closeClicked:")) {
    closeClicked();
  } else if (action == SEL("settingsClicked:")) {
    settingsClicked();
  } else if (action == SEL("openPickedClicked:")) {
    openPickedClicked();
  } else if (action == SEL("savePickedClicked:")) {
    savePickedClicked();
  } else if (action == SEL("menuChosen:")) {
    menuChosen(dynamic_cast<NSMenuItem*>(sender));
  } else {
    return NSView::performAction(action, sender);
  }
  return true;
}

// HalvexDeviceLayerClip ------------------------------------------------------

HalvexDeviceLayerClip::HalvexDeviceLayerClip(ShellSidebarDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  // The closed panel is parked outside the bounds, so clipping is what makes it vanish while it
  // slides out.
  setClipsToBounds(true);
  layer_view_ = mac::Make<HalvexDeviceLayerView>(delegate);
  layer_view_->setHidden(true);
  addSubview(layer_view_.get());
}

HalvexDeviceLayerClip::~HalvexDeviceLayerClip() {
  // The monitor is registered with the application, not with this view, so it would stay
  // registered after the view is gone.
  stopEscapeMonitor();
}

// Clears both copies of the pointer, because clicks reach the delegate through the panel and
// Escape reaches it through this view.
void HalvexDeviceLayerClip::detachDelegate() {
  delegate_ = nullptr;
  layer_view_->detachDelegate();
  stopEscapeMonitor();
}

// In bounds 600 high, 600 - 46 - 4 = 550 is available. Six half rows need 6 * 44 + 46 + 8 = 318,
// so the panel starts at 600 - 4 - 318 = 278. Twenty would need 934, so the panel takes the full
// 550, as it also does when tall or when the row count is 0.
NSRect HalvexDeviceLayerClip::restFrame() const {
  const NSSize size = bounds().size;
  const double available = std::max(size.height - kHeaderHeight - 4, 0.0);
  // In floating point: a huge row count never wraps.
  const double half = static_cast<double>(half_rows_) * 44 + kHeaderHeight + 8;
  const double height =
      tall_ || half_rows_ == 0 || available < half ? available : half;
  return NSMakeRect(6, size.height - 4 - height, std::max(size.width - 12, 0.0),
                    height);
}

// Keeps the size of the rest frame, so opening and closing move the panel without resizing it. In
// bounds 600 high it starts at 660.
NSRect HalvexDeviceLayerClip::awayFrame() const {
  NSRect away = restFrame();
  away.origin.y = bounds().size.height + 60;
  return away;
}

// A panel that is still closing is sent to its away frame for the new size. A hidden one is
// skipped, since setDeviceLayer places it before showing it again.
void HalvexDeviceLayerClip::layout() {
  if (open_) {
    layer_view_->setFrame(restFrame());
  } else if (!layer_view_->isHidden()) {
    layer_view_->setFrame(awayFrame());
  }
}

NSView* HalvexDeviceLayerClip::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  // The clip covers more than the panel does; returning null for itself lets clicks beside the
  // panel reach the views behind.
  return hit == this ? nullptr : hit;
}

void HalvexDeviceLayerClip::setDeviceLayer(const ShellDeviceLayer& layer) {
  layer_view_->setDeviceLayer(layer);
  // Compared before the fields are overwritten. Both must be updated before a panel move, because
  // restFrame reads them.
  const bool resized = layer.tall != tall_ || layer.half_rows != half_rows_;
  tall_ = layer.tall;
  half_rows_ = layer.half_rows;
  if (layer.open != open_) {
    open_ = layer.open;
    if (open_) {
      startEscapeMonitor();
    } else {
      stopEscapeMonitor();
    }
    // Makes the completion of any closing still under way outdated.
    ++generation_;
    if (open_) {
      // A hidden panel starts from the away frame. One that is still sliding out is left where it
      // is and turns back from there.
      if (layer_view_->isHidden()) {
        layer_view_->setFrame(awayFrame());
        layer_view_->setHidden(false);
      }
      // Lays out the contents at the starting frame, so they do not arrange themselves visibly
      // during the slide.
      layer_view_->layoutSubtreeIfNeeded();
      // Commits the starting frame first; otherwise it could merge with the target set right after
      // it, and there would be nothing to animate from.
      CATransaction::flush();
      movePanel(
          restFrame(), 0.32,
          CAMediaTimingFunction::functionWithControlPoints(0.2, 0.85, 0.25, 1));
    } else {
      movePanel(
          awayFrame(), 0.28,
          CAMediaTimingFunction::functionWithControlPoints(0.2, 0.8, 0.2, 1));
    }
    // A size change that arrives together with opening is already covered, since restFrame has
    // used the new values.
    return;
  }
  // While closed, a new size is just stored and takes effect at the next opening.
  if (open_ && resized) {
    if (ReduceMotion() || !window()) {
      layer_view_->setFrame(restFrame());
      return;
    }
    ++generation_;
    movePanel(
        restFrame(), 0.24,
        CAMediaTimingFunction::functionWithControlPoints(0.33, 1, 0.68, 1));
  }
}

void HalvexDeviceLayerClip::movePanel(NSRect frame,
                                      double duration,
                                      CAMediaTimingFunction curve) {
  // With reduced motion or no window the end state is set at once, including the hiding that
  // closingEnded would otherwise do later.
  if (ReduceMotion() || !window()) {
    layer_view_->setFrame(frame);
    layer_view_->setHidden(!open_);
    return;
  }
  base::OnceClosure done;
  // Only closing needs a completion: the panel has to stay visible until it has slid out, while
  // opening leaves nothing to do afterwards.
  if (!open_) {
    done = base::BindOnce(
        [](mac::Weak<HalvexDeviceLayerClip> weak, int32_t generation) {
          // The clip may be gone by the time the animation ends, so it is held weakly and checked.
          if (mac::Strong<HalvexDeviceLayerClip> clip = weak.Lock()) {
            clip->closingEnded(generation);
          }
        },
        mac::Weak<HalvexDeviceLayerClip>(this), generation_);
  }
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](mac::Weak<HalvexDeviceLayerView> panel, NSRect frame,
             double duration, CAMediaTimingFunction curve,
             NSAnimationContext* context) {
            context->setDuration(duration);
            context->setTimingFunction(curve);
            context->setAllowsImplicitAnimation(true);
            if (HalvexDeviceLayerView* view = panel.get()) {
              context->animateFrame(view, frame);
            }
          },
          mac::Weak<HalvexDeviceLayerView>(layer_view_.get()), frame, duration,
          curve),
      std::move(done));
}

void HalvexDeviceLayerClip::closingEnded(int32_t generation) {
  // Both tests are needed. If opening is 1, closing 2, opening again 3 and closing again 4, the
  // end of the first closing may arrive with 2 during the second one; `open_` is false then, and
  // the number alone keeps the panel from being hidden too early.
  if (!open_ && generation == generation_) {
    layer_view_->setHidden(true);
  }
}

void HalvexDeviceLayerClip::startEscapeMonitor() {
  // One monitor is enough; a second would overwrite the token needed to remove the first.
  if (esc_monitor_) {
    return;
  }
  esc_monitor_ = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskKeyDown,
      base::BindRepeating(
          [](mac::Weak<HalvexDeviceLayerClip> weak, NSEvent* event) {
            mac::Strong<HalvexDeviceLayerClip> clip = weak.Lock();
            // When the clip is gone, the event goes on unchanged.
            return clip ? clip->filterKey(event) : event;
          },
          mac::Weak<HalvexDeviceLayerClip>(this)));
}

void HalvexDeviceLayerClip::stopEscapeMonitor() {
  // Closing, detaching and destruction can each call this, so having no token is a normal case and
  // does nothing.
  if (mac::Strong<NSObject> token = std::move(esc_monitor_)) {
    NSApp->removeMonitor(token.get());
  }
}

// A local monitor sees a key before the window does. Returning null swallows Escape, so a focused
// field does not get it as well; other keys, and Escape in another window, are passed on.
NSEvent* HalvexDeviceLayerClip::filterKey(NSEvent* event) {
  if (event->keyCode() != kVK_Escape || !delegate_ || !window() ||
      event->window() != window()) {
    return event;
  }
  delegate_->OnDeviceLayerEscape();
  return nullptr;
}

}  // namespace halvex
