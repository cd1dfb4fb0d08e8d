/*
 * Draws a popup window's bar: icon, title, address and a button offering to move the page to the
 * tabs, laid out as a centred group beside the window's traffic lights. setBar takes a new state,
 * passes it on to HalvexPopupAddress and requests a layout, which shares out the width using the
 * children's hidden flags and preferred sizes. Clicks come back through closures to addressClicked
 * and moveClicked, which tell the delegate until detach() cuts it off.
 */
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "ui/gfx/image/image.h"

namespace halvex {

namespace {

constexpr NSPoint kLightsCentre = {16, 14};
constexpr double kIconSize = 16;
// An icon takes its 16 points and a 6-point gap.
constexpr double kIconRoom = 22;
constexpr double kMoveSize = 22;

// To the nearest whole point, halves away from zero.
double Round(double v) {
  return std::round(v);
}

std::u16string NotSecureText() {
  return IsUiLanguageChinese() ? u"不安全" : u"Not Secure";
}

std::u16string MoveToTabsText() {
  return IsUiLanguageChinese() ? u"转为标签页" : u"Move to Tabs";
}

// Runs `run` on the bar while it lives.
base::RepeatingClosure OnBar(HalvexPopupBar* bar,
                             void (HalvexPopupBar::*run)()) {
  // The controls hold these closures and the bar holds the controls, so a strong reference here
  // would keep the bar alive for good. The lock keeps it alive only for the call.
  return base::BindRepeating(
      [](const mac::Weak<HalvexPopupBar>& weak, void (HalvexPopupBar::*run)()) {
        if (mac::Strong<HalvexPopupBar> self = weak.Lock()) {
          (self.get()->*run)();
        }
      },
      mac::Weak<HalvexPopupBar>(bar), run);
}

}  // namespace

// HalvexPopupAddress --------------------------------------------------------

HalvexPopupAddress::HalvexPopupAddress(NSRect frame) : NSView(frame) {
  mark_ = mac::Make<NSImageView>();
  mark_->setImageScaling(NSImageScaling::kNone);
  mark_->setHidden(true);
  addSubview(mark_.get());
  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(12));
  text_->setTextColor(NSColor::secondaryLabelColor());
  // Cuts the beginning when space runs out, so the end of the address stays visible.
  text_->setLineBreakMode(NSLineBreakByTruncatingHead);
  text_->setUsesSingleLineMode(true);
  addSubview(text_.get());
}

HalvexPopupAddress::~HalvexPopupAddress() = default;

// A notice outranks the lock: 2 gives a red mark, 1 an orange one, even on a secure page. With
// neither, the image stays null and the mark is hidden, which preferredWidth() and layout() read
// as taking no room.
void HalvexPopupAddress::setBar(const ShellPopupBar& bar) {
  const NSImageSymbolConfiguration config{10, NSFontWeightMedium};
  NSImage mark;
  NSColor tint;
  if (bar.notice == 2 || bar.notice == 1) {
    mark = NSImage::imageWithSystemSymbolName("exclamationmark.circle.fill",
                                              config);
    tint = bar.notice == 2 ? NSColor::systemRedColor()
                           : NSColor::systemOrangeColor();
  } else if (bar.secure) {
    mark = NSImage::imageWithSystemSymbolName("lock.fill", config);
    tint = NSColor::secondaryLabelColor();
  }
  mark_->setImage(mark);
  mark_->setContentTintColor(tint);
  mark_->setHidden(mark.IsNull());

  std::vector<NSTextRun> runs;
  std::u16string whole;
  // The warning is part of the text and independent of the mark, so it also goes into the
  // accessibility label.
  if (bar.insecure) {
    const std::u16string warning = NotSecureText() + u"  ";
    runs.push_back(NSTextRun{warning, NSColor::systemRedColor(), NSImage()});
    whole = warning;
  }
  runs.push_back(
      NSTextRun{bar.address, NSColor::secondaryLabelColor(), NSImage()});
  whole += bar.address;
  text_->setAttributedStringValue(std::move(runs));
  setAccessibilityLabel(whole);
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

double HalvexPopupAddress::textWidth() const {
  return std::ceil(mac::SizeOfText(text_->stringValue(), text_->font()).width) +
         4;
}

// Must agree with layout(): 6 points at each side, and 4 between mark and text. Text 81.3 wide
// gives 82 + 4 = 86; with a 10-point mark the view asks for 112, and layout() then starts the text
// at 20 and leaves it exactly 86.
double HalvexPopupAddress::preferredWidth() const {
  double width = textWidth() + 12;
  if (!mark_->isHidden()) {
    width += mark_->image().size().width + 4;
  }
  return width;
}

void HalvexPopupAddress::layout() {
  NSView::layout();
  const double w = NSWidth(bounds());
  const double h = NSHeight(bounds());
  double text_x = 6;
  if (!mark_->isHidden()) {
    const NSSize size = mark_->image().size();
    mark_->setFrame(
        NSMakeRect(6, Round((h - size.height) / 2), size.width, size.height));
    text_x = size.width + 10;
  }
  const double text_height = std::ceil(text_->fittingSize().height);
  text_->setFrame(NSMakeRect(text_x, (h - text_height) / 2,
                             std::max(w - 6 - text_x, 0.0), text_height));
}

void HalvexPopupAddress::drawRect(NSRect) {
  if (hovered_) {
    NSColor::labelColor().colorWithAlphaComponent(0.06).set();
    NSBezierPath::bezierPathWithRoundedRect(bounds(), 5, 5).fill();
  }
}

NSView* HalvexPopupAddress::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexPopupAddress::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  ReplaceHoverTracking(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexPopupAddress::mouseEntered(NSEvent*) {
  hovered_ = true;
  setNeedsDisplay(true);
}

void HalvexPopupAddress::mouseExited(NSEvent*) {
  hovered_ = false;
  setNeedsDisplay(true);
}

void HalvexPopupAddress::mouseUp(NSEvent* event) {
  const NSPoint at = convertPointFromView(event->locationInWindow(), nullptr);
  // Releasing outside the view cancels the click.
  if (NSPointInRect(at, bounds())) {
    RunAction();
  }
}

bool HalvexPopupAddress::accessibilityPerformPress() {
  RunAction();
  return true;
}

// The action may detach the bar, which sets an empty closure here, or release this view. The copy
// and the strong reference keep both valid until Run returns.
void HalvexPopupAddress::RunAction() {
  mac::Strong<HalvexPopupAddress> hold(this);
  base::RepeatingClosure action = action_;
  if (action) {
    action.Run();
  }
}

// HalvexPopupBar ------------------------------------------------------------

HalvexPopupBar::HalvexPopupBar(ShellToolbarDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  icon_ = mac::Make<NSImageView>();
  icon_->setImageScaling(NSImageScaling::kProportionallyUpOrDown);
  icon_->setHidden(true);
  addSubview(icon_.get());
  title_ = NSTextField::labelWithString(u"");
  title_->setFont(NSFont::systemFontOfSize(12, NSFontWeightSemibold));
  title_->setTextColor(NSColor::labelColor());
  title_->setLineBreakMode(NSLineBreakByTruncatingTail);
  title_->setUsesSingleLineMode(true);
  addSubview(title_.get());
  address_ = mac::Make<HalvexPopupAddress>();
  address_->setAction(OnBar(this, &HalvexPopupBar::addressClicked));
  address_->setHidden(true);
  addSubview(address_.get());
  move_ = mac::Make<HalvexBarButton>("arrow.up.left.square", MoveToTabsText());
  move_->setAction(OnBar(this, &HalvexPopupBar::moveClicked));
  move_->setHidden(true);
  addSubview(move_.get());
}

HalvexPopupBar::~HalvexPopupBar() = default;

// The page's icon wins; without one a letter tile is drawn, and without a letter the icon is
// hidden and takes no room. The state is kept because clicks need its tab_id and layout() its
// title.
void HalvexPopupBar::setBar(const ShellPopupBar& bar, const gfx::Image& icon) {
  bar_ = bar;
  NSImage image;
  if (!icon.IsEmpty()) {
    image = NSImageFromImage(icon);
  } else if (!bar_.icon_letter.empty()) {
    image = LetterTileImage(kIconSize, 4, bar_.icon_letter,
                            NSColor::colorWithARGB(bar_.icon_color),
                            NSFont::boldSystemFontOfSize(9));
  }
  icon_->setImage(image);
  icon_->setHidden(image.IsNull());
  title_->setStringValue(bar_.title);
  setAccessibilityLabel(bar_.title);
  address_->setBar(bar_);
  address_->setHidden(bar_.address.empty());
  move_->setHidden(!bar_.can_move_to_main);
  placeLights();
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

NSView* HalvexPopupBar::addressView() const {
  return address_->isHidden() ? nullptr : address_.get();
}

// Clears the pointer as well as both closures, so neither control reaches the delegate afterwards;
// the click handlers check for null in case they are called directly.
void HalvexPopupBar::detach() {
  delegate_ = nullptr;
  address_->setAction(base::RepeatingClosure());
  move_->setAction(base::RepeatingClosure());
}

void HalvexPopupBar::addressClicked() {
  if (delegate_) {
    delegate_->OnAddressClicked(bar_.tab_id);
  }
}

void HalvexPopupBar::moveClicked() {
  if (delegate_) {
    delegate_->OnMoveToTabsClicked(bar_.tab_id);
  }
}

// Does nothing before the bar is in a window; viewDidMoveToWindow calls it again, so setBar may
// come first.
void HalvexPopupBar::placeLights() {
  NSWindow* w = window();
  if (!w) {
    return;
  }
  for (NSWindowButton kind :
       {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
        NSWindowButton::kZoom}) {
    if (NSButton* button = w->standardWindowButton(kind)) {
      button->setHidden(false);
    }
  }
  PlaceTrafficLights(w, kLightsCentre);
}

// Works inwards from the right: the button takes its place if shown, then icon, address and title
// share what is left up to the lights. In a 400-point bar r is 392, or 364 with the button.
void HalvexPopupBar::layout() {
  NSView::layout();
  const double w = NSWidth(bounds());
  const double h = NSHeight(bounds());
  double r = w - 8;
  if (!move_->isHidden()) {
    move_->setFrame(NSMakeRect(r - kMoveSize, Round((h - kMoveSize) / 2),
                               kMoveSize, kMoveSize));
    r = r - kMoveSize - 6;
  }
  const bool has_icon = !icon_->image().IsNull();
  // The icon's room comes off after the clamp, so e can be negative in a narrow bar and is clamped
  // again below.
  double e =
      std::max(r - kPopupBarLightsRoom, 0.0) - (has_icon ? kIconRoom : 0);
  const bool has_address = !address_->isHidden();
  // The address is served first, up to its preferred width; the title gets the remainder and so is
  // cut first.
  const double a =
      has_address ? std::min(std::max(e, 0.0), address_->preferredWidth()) : 0;
  e = std::max(e - a, 0.0);
  double t = 0;
  if (!bar_.title.empty()) {
    const double text = mac::SizeOfText(bar_.title, title_->font()).width;
    const double intrinsic = title_->fittingSize().width;
    // Text 97.3 wide with a fitting width of 99 gives 101.3, rounded up to 102, and 104 with the
    // extra 2, unless less room is left.
    t = std::min(e, std::ceil(std::max(intrinsic, text + 4)) + 2);
  }
  const double u = a + t + (has_icon ? kIconRoom : 0);
  // Centres the group in the whole bar, shifts it left if it would pass r, and lastly keeps it
  // clear of the lights. With w 400 and r 364, a 340-point group would be centred at 30 but is
  // pulled to 24 before the lights' room is applied.
  double x = std::max(std::min(r - u, Round((w - u) / 2)), kPopupBarLightsRoom);
  icon_->setFrame(
      NSMakeRect(x, Round((h - kIconSize) / 2), kIconSize, kIconSize));
  if (has_icon) {
    x += kIconRoom;
  }
  const double title_height = std::ceil(title_->fittingSize().height);
  title_->setFrame(NSMakeRect(x, (h - title_height) / 2, t, title_height));
  title_->setHidden(t == 0);
  address_->setFrame(NSMakeRect(x + t, Round((h - 18) / 2), a, 18));
}

void HalvexPopupBar::drawRect(NSRect) {
  NSWindow* w = window();
  const double scale = w ? w->backingScaleFactor() : 1;
  // One device pixel: half a point at a scale of 2, a whole point without a window.
  const double line = 1 / std::max(scale, 1.0);
  NSColor::separatorColor().set();
  NSRectFill(NSMakeRect(0, NSHeight(bounds()) - line, NSWidth(bounds()), line));
}

NSView* HalvexPopupBar::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  if (!hit) {
    return nullptr;
  }
  // A view counts as its own descendant, so a hit on the address or the button itself also passes.
  if (hit->isDescendantOf(address_.get()) || hit->isDescendantOf(move_.get())) {
    return hit;
  }
  // Everything else falls through to the window, which drags by it.
  return nullptr;
}

void HalvexPopupBar::viewDidMoveToWindow() {
  NSView::viewDidMoveToWindow();
  placeLights();
}

}  // namespace halvex
