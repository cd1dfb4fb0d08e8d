/*
 * Shows the spaces as a strip of small icons, followed by an add button, with a devices button at
 * the right; in private mode a single back button replaces the icons and the add button. setRows
 * rebuilds the icons and gives each its row index as tag, and that index is what clicks, drops and
 * menus report through the callbacks. Icon colours are kept in lists parallel to the icons, so
 * they can be worked out again when the appearance changes. Pointer events all pass through
 * PointerAt, which runs the hover tip with two timers, a target and a rectangle kept quiet after a
 * click.
 */
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

constexpr double kIconSize = 18;
// Leaves 8 between icons of 18. The icon with index 2 starts at 18 + 2 * 26 = 70.
constexpr double kIconStep = 26;
constexpr double kFirstX = 18;
constexpr double kIconY = 8;
// The delay applies to the first tip only; once one is showing, the next control gets its tip at
// once.
constexpr double kTipDelay = 0.5;
// How long a tip outlives the pointer leaving a control, enough to cross the gap to the next one.
constexpr double kTipGrace = 0.25;
constexpr double kTipMargin = 6;

// A space's icon: its symbol, or its letter centred on the square.
class HalvexSpaceIcon : public NSButton {
 public:
  using NSButton::NSButton;

  // NSView:
  void drawRect(NSRect dirty) override {
    // setRows empties the title when it sets a symbol, so an icon is drawn either by the button or
    // as a letter here, not both.
    if (!image().IsNull() || title().empty()) {
      NSButton::drawRect(dirty);
      return;
    }
    NSTextAttributes attributes;
    attributes.font = font();
    attributes.color = titleColor();
    attributes.alignment = NSTextAlignmentCenter;
    attributes.lineBreak = NSLineBreakByClipping;
    // One line of the font, however long the title.
    const double h = mac::SizeOfText(u"X", font()).height;
    mac::DrawTextInRect(
        title(), attributes,
        NSMakeRect(0, (bounds().size.height - h) / 2, bounds().size.width, h));
  }
};

}  // namespace

// Tip.

HalvexSpaceTip::HalvexSpaceTip(NSRect frame) : NSView(frame) {
  label_ = NSTextField::labelWithString(u"");
  label_->setFont(NSFont::systemFontOfSize(12, NSFontWeightMedium));
  label_->setTextColor(NSColor::whiteColor());
  label_->setLineBreakMode(NSLineBreakByTruncatingTail);
  addSubview(label_.get());
}

HalvexSpaceTip::~HalvexSpaceTip() = default;

// Sizes the tip around its text but leaves its origin alone, so the caller has to place it
// afterwards. A text 40.3 wide gives a tip of 41 + 16 = 57.
void HalvexSpaceTip::setText(const std::u16string& text) {
  label_->setStringValue(text);
  const NSSize size = label_->fittingSize();
  label_->setFrame(NSMakeRect(8, 4, size.width, size.height));
  setFrameSize({std::ceil(size.width) + 16, std::ceil(size.height) + 8});
  setNeedsDisplay(true);
}

void HalvexSpaceTip::drawRect(NSRect) {
  NSColor::colorWithWhite(0.13, 0.94).set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), 6, 6).fill();
}

// Bar.

HalvexSpaceBar::HalvexSpaceBar(NSRect frame) : NSView(frame) {
  add_ = MakeRoundButton(
      "plus", NSColor::controlAccentColor().colorWithAlphaComponent(0.16),
      SEL("addClicked:"));
  add_->setAccessibilityLabel(Localized(u"New Space", u"新建空间"));
  back_ = MakeRoundButton(
      "arrow.right", NSColor::systemIndigoColor().colorWithAlphaComponent(0.24),
      SEL("backClicked:"));
  // Hidden until setPrivate turns private mode on.
  back_->setHidden(true);
  devices_ = mac::Make<HalvexDeviceButton>();
  devices_->setTarget(this);
  devices_->setAction(SEL("devicesClicked:"));
  addSubview(devices_.get());
}

// The tip is a subview of the bar's parent, not of the bar, so it would stay on screen if it were
// not removed here.
HalvexSpaceBar::~HalvexSpaceBar() {
  StopTimer(tip_timer_);
  StopTimer(grace_timer_);
  if (tip_) {
    tip_->removeFromSuperview();
  }
}

mac::Strong<NSButton> HalvexSpaceBar::MakeRoundButton(const char* symbol,
                                                      const NSColor& fill,
                                                      SEL action) {
  mac::Strong<NSButton> button = mac::Make<NSButton>();
  button->setBordered(false);
  button->setTitle(u"");
  button->setImage(NSImage::imageWithSystemSymbolName(symbol, {9}));
  button->setImageOnly(true);
  // The layer has to be asked for before its radius and fill can be set.
  button->setWantsLayer(true);
  button->layer()->cornerRadius = 6;
  button->layer()->backgroundColor = fill;
  button->setContentTintColor(NSColor::labelColor());
  button->setTarget(this);
  button->setAction(action);
  addSubview(button.get());
  return button;
}

void HalvexSpaceBar::setRows(const std::vector<ShellSpaceRow>& rows) {
  // A tip for an icon that goes goes with it.
  const bool tip_on_icon = std::any_of(
      icons_.begin(), icons_.end(),
      [this](const auto& icon) { return icon.get() == tip_target_.get(); });
  if (tip_on_icon) {
    tip_target_ = nullptr;
    hideTip();
  }
  for (const auto& icon : icons_) {
    icon->removeFromSuperview();
  }
  icons_.clear();
  colors_.clear();
  currents_.clear();
  // The new icons have no border, and a remembered index would make setDropTarget return early
  // when the same index comes again.
  drop_target_ = -1;
  icons_.reserve(rows.size());
  colors_.reserve(rows.size());
  currents_.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShellSpaceRow& row = rows[i];
    mac::Strong<NSButton> icon = mac::Make<HalvexSpaceIcon>();
    icon->setBordered(false);
    icon->setWantsLayer(true);
    icon->layer()->cornerRadius = 6;
    icon->setTarget(this);
    icon->setAction(SEL("iconClicked:"));
    // The link from an icon to its space: clicks, drops and menus all read the index back from
    // here.
    icon->setTag(static_cast<NSInteger>(i));
    // The icon owns this action, so a strong reference back to the icon would keep both alive for
    // good. Once the bar or the icon has gone, the action returns false.
    icon->setAccessibilityCustomActions({mac::Make<NSAccessibilityCustomAction>(
        Localized(u"Show Menu", u"显示菜单"),
        base::BindRepeating(
            [](mac::Weak<HalvexSpaceBar> bar, mac::Weak<NSButton> button) {
              HalvexSpaceBar* b = bar.get();
              NSButton* i = button.get();
              return b && i && b->showMenuForIcon(i);
            },
            mac::Weak<HalvexSpaceBar>(this),
            mac::Weak<NSButton>(icon.get())))});
    // Colour and active state are pushed once per icon, so index i means the same space in all
    // three lists; updateIconFills relies on that.
    colors_.push_back(row.color);
    currents_.push_back(row.active);
    const NSColor text_color =
        row.active ? NSColor::whiteColor() : NSColor::labelColor();
    icon->setAttributedTitle(SpaceIconText(row.icon, row.name),
                             NSFont::systemFontOfSize(10, NSFontWeightSemibold),
                             text_color);
    // The letter set above is the fallback. It is replaced only when the system has a symbol for
    // the icon.
    const NSImage symbol = SpaceSymbolImage(row.icon, 9);
    if (!symbol.IsNull()) {
      icon->setImage(symbol);
      icon->setImageOnly(true);
      icon->setTitle(u"");
      icon->setContentTintColor(text_color);
    }
    // Doubles as the text of the hover tip, which showTip reads from the accessibility label.
    icon->setAccessibilityLabel(row.name);
    // Rows can arrive during private mode, and their icons must not appear over the back button.
    icon->setHidden(private_);
    addSubview(icon.get());
    icons_.push_back(std::move(icon));
  }
  updateIconFills();
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexSpaceBar::setPrivate(bool is_private, const std::u16string& back) {
  private_ = is_private;
  back_->setHidden(!is_private);
  back_->setAccessibilityLabel(back);
  hideTip();
  add_->setHidden(is_private);
  for (const auto& icon : icons_) {
    icon->setHidden(is_private);
  }
  setNeedsLayout(true);
}

void HalvexSpaceBar::setDropTarget(NSInteger index) {
  if (index == drop_target_) {
    return;
  }
  // Every icon is visited, so the former target loses its border in the same pass. An index that
  // matches no icon, such as -1, just clears the mark.
  drop_target_ = index;
  for (size_t i = 0; i < icons_.size(); ++i) {
    CALayer* layer = icons_[i]->layer();
    const bool target = static_cast<NSInteger>(i) == index;
    layer->borderWidth = target ? 2 : 0;
    layer->borderColor = target ? NSColor::controlAccentColor() : NSColor();
  }
  // The target is also drawn larger, which is done in layout.
  setNeedsLayout(true);
}

// Each frame is grown by 4 on every side, half the gap of 8, so neighbours meet and a drop between
// two icons still finds one: the first covers x from 14 to 40, the second from 40 to 66. Where an
// enlarged target overlaps its neighbour, the earlier icon wins.
NSInteger HalvexSpaceBar::spaceIndexAt(NSPoint point) const {
  if (private_) {
    return -1;
  }
  for (const auto& icon : icons_) {
    if (!icon->isHidden() &&
        NSPointInRect(point, NSInsetRect(icon->frame(), -4, -4))) {
      return icon->tag();
    }
  }
  return -1;
}

void HalvexSpaceBar::setDeviceLayer(const ShellDeviceLayer& layer) {
  devices_->setDeviceLayer(layer);
}

void HalvexSpaceBar::updateIconFills() {
  const NSAppearance appearance = effectiveAppearance();
  for (size_t i = 0; i < icons_.size() && i < colors_.size(); ++i) {
    icons_[i]->layer()->backgroundColor =
        SpaceTintColor(colors_[i], currents_[i], appearance);
  }
}

// A layer keeps the colour it was given, so the fills have to be set again for the new appearance.
void HalvexSpaceBar::viewDidChangeEffectiveAppearance() {
  NSView::viewDidChangeEffectiveAppearance();
  updateIconFills();
}

void HalvexSpaceBar::layout() {
  const double w = bounds().size.width;
  double x = kFirstX;
  for (size_t i = 0; i < icons_.size(); ++i) {
    // The drop target grows by 2 on each side around the same centre, to 22, while x advances as
    // usual, so the other icons do not move.
    icons_[i]->setFrame(
        static_cast<NSInteger>(i) == drop_target_
            ? NSMakeRect(x - 2, kIconY - 2, kIconSize + 4, kIconSize + 4)
            : NSMakeRect(x, kIconY, kIconSize, kIconSize));
    x += kIconStep;
  }
  // Follows the last icon: at 96 with three spaces, at 18 with none.
  add_->setFrame(NSMakeRect(x, kIconY, kIconSize, kIconSize));
  // Shares the first icon's place, which works because setPrivate hides the icons whenever it
  // shows this button.
  back_->setFrame(NSMakeRect(kFirstX, kIconY, kIconSize, kIconSize));
  devices_->setFrame(NSMakeRect(w - 34, 4, 26, 26));
}

void HalvexSpaceBar::drawRect(NSRect) {
  NSColor::separatorColor().set();
  // The line ends 19 short of the right edge. Below a width of 37 the difference would be
  // negative, so it is held at 0.
  NSRectFill(
      NSMakeRect(18, 0, std::max(bounds().size.width - 18 - 19, 0.0), 1));
}

// Actions.

bool HalvexSpaceBar::performAction(SEL action, NSObject* sender) {
  if (action == SEL("iconClicked:")) {
    // The cast holds because setRows gives this selector to the icons alone.
    iconClicked(static_cast<NSButton*>(sender));
  } else if (action == SEL("addClicked:")) {
    addClicked();
  } else if (action == SEL("devicesClicked:")) {
    devicesClicked();
  } else if (action == SEL("backClicked:")) {
    backClicked();
  } else {
    return NSView::performAction(action, sender);
  }
  return true;
}

void HalvexSpaceBar::iconClicked(NSButton* icon) {
  // The callback may drop the last reference to the bar, for instance by rebuilding the window;
  // this one keeps it alive until the method returns. The other click handlers do the same.
  mac::Strong<HalvexSpaceBar> hold(this);
  // Done before the callback, which may call setRows and take the icon out of the bar.
  quietTipAt(icon);
  if (chosen_) {
    chosen_.Run(icon->tag());
  }
}

void HalvexSpaceBar::addClicked() {
  mac::Strong<HalvexSpaceBar> hold(this);
  quietTipAt(add_.get());
  if (added_) {
    added_.Run();
  }
}

void HalvexSpaceBar::devicesClicked() {
  mac::Strong<HalvexSpaceBar> hold(this);
  quietTipAt(devices_.get());
  if (devices_toggled_) {
    devices_toggled_.Run();
  }
}

void HalvexSpaceBar::backClicked() {
  mac::Strong<HalvexSpaceBar> hold(this);
  quietTipAt(back_.get());
  if (back_clicked_) {
    back_clicked_.Run();
  }
}

// Menus.

NSPoint HalvexSpaceBar::PointOf(NSEvent* event) const {
  // A null view means that the point is given in window coordinates.
  return convertPointFromView(event->locationInWindow(), nullptr);
}

mac::Strong<NSMenu> HalvexSpaceBar::menuForEvent(NSEvent* event) {
  if (private_) {
    return nullptr;
  }
  const NSPoint point = PointOf(event);
  // The tip goes even if no menu follows.
  quietTipAt(buttonAt(point));
  if (NSPointInRect(point, devices_->frame())) {
    return nullptr;
  }
  // Stays -1 for a click beside the icons, and the callback is still asked, so it can offer a menu
  // for the bar itself. Frames are not grown here as they are in spaceIndexAt, so the gaps count
  // as beside.
  NSInteger index = -1;
  for (const auto& icon : icons_) {
    if (!icon->isHidden() && NSPointInRect(point, icon->frame())) {
      index = icon->tag();
      break;
    }
  }
  return menu_for_space_ ? menu_for_space_.Run(index) : nullptr;
}

bool HalvexSpaceBar::showMenuForIcon(NSButton* icon) {
  if (private_ || !icon || !menu_for_space_) {
    return false;
  }
  mac::Strong<HalvexSpaceBar> hold(this);
  mac::Strong<NSMenu> menu = menu_for_space_.Run(icon->tag());
  // With no menu or an empty one nothing opens, and the false tells the accessibility action that
  // it did not work.
  if (!menu || menu->numberOfItems() == 0) {
    return false;
  }
  quietTipAt(icon);
  const NSRect frame = icon->frame();
  menu->popUpMenuPositioningItem(nullptr, {NSMinX(frame), NSMaxY(frame) + 4},
                                 this);
  return true;
}

void HalvexSpaceBar::rightMouseDown(NSEvent* event) {
  mac::Strong<HalvexSpaceBar> hold(this);
  // menuForEvent already quiets the tip and returns null in private mode and over the devices
  // button.
  mac::Strong<NSMenu> menu = menuForEvent(event);
  if (menu && menu->numberOfItems() > 0) {
    menu->popUpMenuPositioningItem(nullptr, PointOf(event), this);
  }
}

// The hover tip.

NSButton* HalvexSpaceBar::buttonAt(NSPoint point) const {
  for (const auto& icon : icons_) {
    // The hidden check matters because the back button has the same frame as the first icon; only
    // the one in view may match.
    if (!icon->isHidden() && NSPointInRect(point, icon->frame())) {
      return icon.get();
    }
  }
  for (NSButton* control :
       {add_.get(), back_.get(), static_cast<NSButton*>(devices_.get())}) {
    if (!control->isHidden() && NSPointInRect(point, control->frame())) {
      return control;
    }
  }
  return nullptr;
}

void HalvexSpaceBar::mouseMoved(NSEvent* event) {
  PointerAt(PointOf(event));
}

void HalvexSpaceBar::mouseEntered(NSEvent* event) {
  PointerAt(PointOf(event));
}

void HalvexSpaceBar::PointerAt(NSPoint point) {
  // After a click the tip stays away while the pointer remains on the clicked control. The first
  // move outside ends that, and the same event goes on to be handled normally.
  if (!NSIsEmptyRect(quiet_rect_)) {
    if (NSPointInRect(point, quiet_rect_)) {
      return;
    }
    quiet_rect_ = NSRect{};
  }
  NSButton* control = buttonAt(point);
  // A new target cancels the running delay, so each control gets its full half second.
  if (control != tip_target_.get()) {
    tip_target_ = control;
    StopTimer(tip_timer_);
  }
  const bool showing = tip_ && !tip_->isHidden() && tip_->superview();
  if (!control) {
    // Started once and not again on each move, so wandering about between the buttons cannot keep
    // the tip up.
    if (showing && !graceTimerRunning()) {
      grace_timer_ = StartTimer(kTipGrace, &HalvexSpaceBar::hideTip);
    }
    return;
  }
  // Going from one icon to the next within a quarter of a second moves the tip straight over. If
  // the grace runs out first, the tip hides and the next control waits for the full delay.
  if (showing) {
    StopTimer(grace_timer_);
    showTip();
  } else if (!tipTimerRunning()) {
    tip_timer_ = StartTimer(kTipDelay, &HalvexSpaceBar::TipTimerFired);
  }
}

void HalvexSpaceBar::mouseExited(NSEvent*) {
  // Leaving the bar hides the tip at once, without the grace, and also ends the quiet after a
  // click.
  tip_target_ = nullptr;
  quiet_rect_ = NSRect{};
  hideTip();
}

void HalvexSpaceBar::quietTipAt(NSButton* control) {
  // The frame is copied, so the quiet holds even if the control is removed afterwards. A null
  // control ends any quiet.
  quiet_rect_ = control ? control->frame() : NSRect{};
  tip_target_ = nullptr;
  hideTip();
}

void HalvexSpaceBar::TipTimerFired() {
  StopTimer(tip_timer_);
  if (tip_target_) {
    showTip();
  }
}

void HalvexSpaceBar::showTip() {
  NSButton* target = tip_target_.get();
  NSView* parent = superview();
  if (!target || !parent) {
    return;
  }
  if (!tip_) {
    tip_ = mac::Make<HalvexSpaceTip>();
  }
  // The tip belongs to the bar's parent so that it can lie outside the bar; if the bar has moved
  // to another parent, the tip follows.
  if (tip_->superview() != parent) {
    tip_->removeFromSuperview();
    parent->addSubview(tip_.get());
  }
  // Has to come before the placing below, which needs the tip's new size.
  tip_->setText(target->accessibilityLabel());
  const NSRect t = convertRectToView(target->frame(), parent);
  const NSSize size = tip_->frame().size;
  // std::clamp needs its upper bound to be no less than its lower one, hence the max. In a parent
  // 300 wide a tip of 60 may start between 6 and 234; in one 50 wide the bound would be -16 and
  // becomes 6.
  const double upper = std::max(
      parent->bounds().size.width - kTipMargin - size.width, kTipMargin);
  const double x =
      std::clamp(std::round(NSMidX(t) - size.width / 2), kTipMargin, upper);
  // The tip goes above the control either way. In a flipped parent the top edge is the smallest y,
  // so the tip's height comes off as well: a top at 500 and a tip 23 high give 471.
  const double y = parent->isFlipped()
                       ? std::round(NSMinY(t) - kTipMargin - size.height)
                       : std::round(NSMaxY(t) + kTipMargin);
  tip_->setFrameOrigin({x, y});
  tip_->setHidden(false);
}

// Stopping both timers keeps a pending delay from bringing the tip back. The view is only hidden
// and is used again by the next showTip.
void HalvexSpaceBar::hideTip() {
  StopTimer(tip_timer_);
  StopTimer(grace_timer_);
  if (tip_) {
    tip_->setHidden(true);
  }
}

void HalvexSpaceBar::StopTimer(mac::Strong<NSTimer>& timer) {
  if (timer) {
    // The run loop holds a scheduled timer too, so dropping this reference alone would let it
    // fire.
    timer->invalidate();
    timer = nullptr;
  }
}

mac::Strong<NSTimer> HalvexSpaceBar::StartTimer(
    double seconds,
    void (HalvexSpaceBar::*method)()) {
  // The timer holds the bar weakly, so a pending tip neither keeps the bar alive nor calls into
  // one that has gone.
  mac::Strong<NSTimer> timer = NSTimer::timerWithTimeInterval(
      seconds, /*repeats=*/false,
      base::BindRepeating(
          [](mac::Weak<HalvexSpaceBar> weak, void (HalvexSpaceBar::*method)(),
             NSTimer*) {
            if (HalvexSpaceBar* bar = weak.get()) {
              (bar->*method)();
            }
          },
          mac::Weak<HalvexSpaceBar>(this), method));
  // The common modes include event tracking, so the timers also run while a menu or a drag holds
  // the run loop.
  NSRunLoop::currentRunLoop()->addTimer(timer.get(), NSRunLoopCommonModes);
  return timer;
}

void HalvexSpaceBar::updateTrackingAreas() {
  // The old area goes first; with two in place each pointer event would arrive twice.
  if (tracking_) {
    removeTrackingArea(tracking_.get());
  }
  tracking_ = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
          NSTrackingActiveInKeyWindow | NSTrackingInVisibleRect,
      this);
  addTrackingArea(tracking_.get());
}

}  // namespace halvex
