/*
 * Shows one toast at a time, fades it in and out, and tells the delegate once it has really
 * reached the screen. A toast is known by its serial, where 0 means none: a new serial restarts
 * fade, announcement and reporting, while the same serial just refreshes the content. Reporting
 * takes several steps: the text view draws, the toast notes which serial was drawn, waits for
 * display refreshes, checks again and then calls the delegate. Moving to another window or a new
 * serial cancels that wait, and a draw, a window change or an occlusion change can start it again.
 */
#include "halvex/browser/ui/mac/shell_toast_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/location.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

constexpr double kKeyCapHeight = 18;
constexpr int kDisplayLinkMajorVersion = 14;

}  // namespace

std::string ToastSymbolName(int icon) {
  switch (icon) {
    case 1:
      return "doc.on.doc";
    case 2:
      return "link";
    case 3:
      return "checkmark.circle";
    case 4:
      return "info.circle";
    case 5:
      return "arrow.down.to.line";
    case 6:
      return "arrow.up.left.and.arrow.down.right";
    // Falls back to another symbol on systems that lack the first one.
    case 7:
      return mac::SystemSymbolGlyph("computermouse") ? "computermouse"
                                                     : "cursorarrow";
    // An unknown number gives an empty name, which setToast turns into a hidden icon.
    default:
      return "";
  }
}

// Text.

HalvexToastText::HalvexToastText() {
  setAccessibilityRole(NSAccessibilityStaticTextRole);
}

HalvexToastText::~HalvexToastText() = default;

// static
NSTextAttributes HalvexToastText::textAttributes() {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(13);
  attributes.color = NSColor::labelColor();
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  return attributes;
}

// static
NSTextAttributes HalvexToastText::keyAttributes() {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(11, NSFontWeightSemibold);
  attributes.color = NSColor::labelColor();
  attributes.alignment = NSTextAlignmentCenter;
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

double HalvexToastText::widthOfSegment(const ShellToastSegment& segment) const {
  const NSFont font =
      segment.key ? keyAttributes().font : textAttributes().font;
  const double width = std::ceil(mac::SizeOfText(segment.text, font).width);
  // The 16 holds the key cap's outer gaps of 2 and inner padding of about 6 on each side. Text
  // 10.3 wide counts as 11, so the segment takes 27 and its cap 23.
  return segment.key ? width + 16 : width;
}

void HalvexToastText::setSegments(
    const std::vector<ShellToastSegment>& segments) {
  // widths_ runs parallel to segments_ and drawRect reads both with one index, so they must be
  // rebuilt together.
  segments_ = segments;
  widths_.clear();
  widths_.reserve(segments_.size());
  natural_width_ = 0;
  for (const ShellToastSegment& segment : segments_) {
    widths_.push_back(widthOfSegment(segment));
    natural_width_ += widths_.back();
  }
  setNeedsDisplay(true);
}

double HalvexToastText::naturalWidth() const {
  return natural_width_;
}

// Segments are joined without separators, so any spaces between them must be in the texts.
std::u16string HalvexToastText::spokenText() const {
  std::u16string text;
  for (const ShellToastSegment& segment : segments_) {
    text += segment.text;
  }
  return text;
}

// Lays the segments out from the left in the given order, using the widths measured by
// setSegments, and reports the draw at the end.
void HalvexToastText::drawRect(NSRect) {
  const NSRect b = bounds();
  const double h = b.size.height;
  const bool dark = effectiveAppearance().dark;
  const double top = std::floor((h - kKeyCapHeight) / 2);
  const NSTextAttributes plain = textAttributes();
  const NSTextAttributes key = keyAttributes();
  double x = 0;
  for (size_t i = 0; i < segments_.size() && x < b.size.width; ++i) {
    const ShellToastSegment& segment = segments_[i];
    const double width = widths_[i];
    const double remaining = b.size.width - x;
    if (!segment.key) {
      const double th = mac::SizeOfText(segment.text, plain.font).height;
      // The last text that fits in part is given just the remaining width, where the tail
      // truncation of its attributes shortens it.
      mac::DrawTextInRect(segment.text, plain,
                          NSMakeRect(x, std::floor((h - th) / 2),
                                     std::min(remaining, width), th));
      x += width;
      continue;
    }
    // A key cap is drawn whole or not at all. With 20 points left and a segment of 27, an ellipsis
    // takes its place and the rest is dropped, so no later, narrower segment appears out of
    // context.
    if (width > remaining) {
      const NSSize ellipsis = mac::SizeOfText(u"…", plain.font);
      mac::DrawTextInRect(
          u"…", plain,
          NSMakeRect(x, std::floor((h - ellipsis.height) / 2),
                     std::ceil(ellipsis.width), ellipsis.height));
      break;
    }
    // The quarter-point inset is half the 0.5 line width and keeps the stroke inside the cap's 18
    // points of height.
    NSRect cap = NSInsetRect(NSMakeRect(x + 2, top, width - 4, kKeyCapHeight),
                             0.25, 0.25);
    NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(cap, 5, 5);
    (dark ? NSColor::whiteColor().colorWithAlphaComponent(0.12)
          : NSColor::blackColor().colorWithAlphaComponent(0.07))
        .set();
    path.fill();
    path.lineWidth = 0.5;
    (dark ? NSColor::whiteColor().colorWithAlphaComponent(0.18)
          : NSColor::blackColor().colorWithAlphaComponent(0.14))
        .setStroke();
    path.stroke();
    const double kh = mac::SizeOfText(segment.text, key.font).height;
    mac::DrawTextInRect(
        segment.text, key,
        NSMakeRect(NSMinX(cap), NSMidY(cap) - kh / 2, cap.size.width, kh));
    x += width;
  }
  // An empty view has shown nothing, so it must not count as drawn.
  if (!NSIsEmptyRect(b) && drawn_) {
    drawn_.Run();
  }
}

// Toast.

HalvexToast::HalvexToast(ShellPageOverlayDelegate* delegate)
    : delegate_(delegate),
      background_(MakeOverlayBackground(15, true, true)),
      icon_(mac::Make<NSImageView>()),
      text_(mac::Make<HalvexToastText>()),
      action_(mac::Make<NSButton>()) {
  icon_->setImageScaling(NSImageScaling::kProportionallyDown);
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  icon_->setHidden(true);
  // The text view holds this block, so a weak pointer is used: a strong one would make a cycle,
  // and a draw after the toast is gone does nothing.
  text_->setDrawn(base::BindRepeating(
      [](mac::Weak<HalvexToast> toast) {
        if (toast) {
          toast->textDrawn();
        }
      },
      mac::Weak<HalvexToast>(this)));
  action_->setBordered(false);
  action_->setFont(NSFont::systemFontOfSize(13, NSFontWeightSemibold));
  action_->setContentTintColor(NSColor::controlAccentColor());
  action_->setTarget(this);
  action_->setAction(SEL("actionClicked:"));
  action_->setHidden(true);
  for (NSView* view : {background_.get(), static_cast<NSView*>(icon_.get()),
                       static_cast<NSView*>(text_.get()),
                       static_cast<NSView*>(action_.get())}) {
    addSubview(view);
  }
  // Starting transparent as well as hidden lets the first toast fade in from 0.
  setAlphaValue(0);
  setHidden(true);
}

// The display link and the notification observer are registered outside this object, so both must
// be withdrawn here.
HalvexToast::~HalvexToast() {
  CancelWait();
  ObserveWindow(nullptr);
}

// Must add up to the same gaps as layout(). With an icon, text 100 wide and an action 40 wide it
// is 23 + 11 + 100 + 14 + 52 = 200, and layout() then gives the text exactly 100.
double HalvexToast::preferredWidth() const {
  const double icon = icon_->isHidden() ? 0 : 23;
  const double action =
      action_->isHidden() ? 0 : std::ceil(action_->fittingSize().width) + 12;
  return icon + 11 + std::ceil(text_->naturalWidth()) + 14 + action;
}

void HalvexToast::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layout();
}

void HalvexToast::layout() {
  const NSRect b = bounds();
  const double h = b.size.height;
  background_->setFrame(b);
  icon_->setFrame(NSMakeRect(11, h / 2 - 7.5, 15, 15));
  const double icon = icon_->isHidden() ? 0 : 23;
  const NSSize action_size = action_->fittingSize();
  const double action =
      action_->isHidden() ? 0 : std::ceil(action_size.width) + 12;
  // In a narrow toast the text gives way first, while icon and action keep their sizes. At 150
  // wide, with the icon and an action of 40, the text gets 150 - 34 - 52 - 14 = 50. The max stops
  // it from going negative.
  const double w =
      std::max(0.0, std::min(std::ceil(text_->naturalWidth()),
                             b.size.width - (icon + 11) - action - 14));
  text_->setFrame(NSMakeRect(icon + 11, 0, w, h));
  action_->setFrame(NSMakeRect(icon + 11 + w + 12, (h - action_size.height) / 2,
                               action_size.width, action_size.height));
}

// A new serial other than 0 shows a toast, 0 after a toast dismisses it, and an unchanged serial
// updates it in place.
void HalvexToast::setToast(const ShellToast& toast) {
  const bool new_serial = toast.serial != toast_.serial;
  if (new_serial) {
    // The drawn serial is cleared along with it, so a draw of the previous toast cannot count for
    // this one.
    unpresented_serial_ = toast.serial;
    drawn_serial_ = 0;
    CancelWait();
    if (toast.serial == 0) {
      // Only the serial is cleared; text, icon and action stay in place so that the toast fades
      // out with its content.
      toast_.serial = 0;
      hovered_ = false;
      fadeOut();
      return;
    }
  } else if (toast.serial == 0) {
    // Already dismissed, so a fade still running is left to finish.
    hovered_ = false;
    return;
  }
  toast_ = toast;
  if (toast.dark) {
    setAppearance(NSAppearance::DarkAqua());
  } else {
    setAppearance(std::nullopt);
  }
  const std::string symbol = ToastSymbolName(toast.icon);
  NSImage image = symbol.empty()
                      ? NSImage()
                      : NSImage::imageWithSystemSymbolName(
                            symbol, {12, NSFontWeightRegular, NSColor()});
  // Read before the image is moved away on the next line.
  icon_->setHidden(image.IsNull());
  icon_->setImage(std::move(image));
  text_->setSegments(toast.text);
  action_->setHidden(toast.action_text.empty());
  action_->setTitle(toast.action_text);
  // Hiding the icon or action and changing the text or title all shift the positions, and the
  // frame may not change with them.
  layout();
  // An update neither fades nor announces again, and it leaves the pending or finished shown
  // report as it was.
  if (!new_serial) {
    return;
  }
  // Set directly, so the delegate hears nothing about a hover that belonged to the previous toast.
  hovered_ = false;
  setHidden(false);
  AnimateOverlayAlpha(this, 1, OverlayReduceMotion() ? 0 : kToastFadeDuration);
  announce();
}

NSButton* HalvexToast::keyAction() const {
  // During the fade out the view is still visible but the serial is 0, so the button is no longer
  // offered to the keyboard.
  return !isHidden() && !action_->isHidden() && toast_.serial != 0
             ? action_.get()
             : nullptr;
}

// Builds one sentence from what is set: "Copied" with the action "Undo" and the hint "Press Z"
// becomes "Copied, Undo. Press Z".
void HalvexToast::announce() {
  std::u16string spoken = text_->spokenText();
  if (!action_->isHidden()) {
    spoken = spoken + u", " + action_->title();
  }
  if (!toast_.spoken_hint.empty()) {
    spoken = spoken + u". " + toast_.spoken_hint;
  }
  // A toast not yet in a window is announced through the main window.
  NSWindow* target = window() ? window() : NSApp->mainWindow();
  if (!target || spoken.empty()) {
    return;
  }
  NSAccessibilityPostAnnouncement(
      target, NSAccessibilityAnnouncementRequestedNotification, spoken,
      NSAccessibilityPriorityMedium);
}

void HalvexToast::fadeOut() {
  // Without motion the end state is set at once; otherwise the view is hidden when the animation
  // ends.
  if (OverlayReduceMotion()) {
    setAlphaValue(0);
    setHidden(true);
    return;
  }
  AnimateOverlayAlpha(this, 0, kToastFadeDuration,
                      base::BindOnce(
                          [](mac::Weak<HalvexToast> toast) {
                            // A toast that came during the fade stays.
                            if (toast && toast->toast().serial == 0) {
                              toast->setAlphaValue(0);
                              toast->setHidden(true);
                            }
                          },
                          mac::Weak<HalvexToast>(this)));
}

// Presentation.

bool HalvexToast::SerialsAgree() const {
  // The toast waiting to be reported must be both the current one and the last one drawn. The test
  // for 0 is needed because after a dismissal all three can be 0 and would agree.
  return unpresented_serial_ != 0 && unpresented_serial_ == toast_.serial &&
         unpresented_serial_ == drawn_serial_;
}

bool HalvexToast::OnScreen() const {
  NSWindow* w = window();
  return w && w->isVisible() && !w->isMiniaturized() &&
         (w->occlusionState() & NSWindowOcclusionStateVisible) &&
         !isHiddenOrHasHiddenAncestor() && !NSIsEmptyRect(frame());
}

void HalvexToast::textDrawn() {
  // Recorded even when the window is hidden, so a later window or occlusion change can start the
  // wait without another draw.
  drawn_serial_ = toast_.serial;
  awaitRefreshIfDrawn();
}

void HalvexToast::awaitRefreshIfDrawn() {
  // The middle test keeps repeated draws from starting a second wait beside the running one.
  if (!SerialsAgree() || awaiting_refresh_ || !OnScreen()) {
    return;
  }
  awaiting_refresh_ = true;
  if (mac::MacOSMajorVersion() >= kDisplayLinkMajorVersion) {
    refreshes_left_ = kToastRefreshesBeforeShown;
    refresh_link_ = CADisplayLink::ForView(
        this, base::BindRepeating(
                  [](mac::Weak<HalvexToast> toast, CADisplayLink*) {
                    // The count drops once per refresh, and the wait ends on the refresh that
                    // brings it to 0. refreshAwaited() then invalidates the link, so it does not
                    // tick on.
                    if (toast && --toast->refreshes_left_ <= 0) {
                      toast->refreshAwaited();
                    }
                  },
                  mac::Weak<HalvexToast>(this)));
    // The common modes keep the link ticking while the run loop tracks a menu or a drag.
    refresh_link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    return;
  }
  // Without a display link the report waits for one later turn of the main queue, so that it does
  // not run inside drawRect.
  mac::DispatchAsyncMain(FROM_HERE, base::BindOnce(
                                        [](mac::Weak<HalvexToast> toast) {
                                          if (toast) {
                                            toast->refreshAwaited();
                                          }
                                        },
                                        mac::Weak<HalvexToast>(this)));
}

void HalvexToast::refreshAwaited() {
  // The queued task cannot be withdrawn, so one that arrives after CancelWait() ends here.
  if (!awaiting_refresh_) {
    return;
  }
  CancelWait();
  // The window may have been covered or the toast changed during the wait. The serial stays
  // unreported, so the next draw or occlusion change can try again.
  if (!SerialsAgree() || !OnScreen()) {
    return;
  }
  // Copied and cleared before the call, so the toast is not reported twice, even if the delegate
  // calls back into this view.
  const int serial = unpresented_serial_;
  unpresented_serial_ = 0;
  if (delegate_) {
    delegate_->OnToastShown(serial);
  }
}

void HalvexToast::CancelWait() {
  awaiting_refresh_ = false;
  refreshes_left_ = 0;
  if (refresh_link_) {
    // The local reference keeps the link alive until invalidate() returns, while the member is
    // already given up.
    mac::Strong<CADisplayLink> link = std::move(refresh_link_);
    link->invalidate();
  }
}

// Drops the old observer first, so at most one is registered; a null window just removes it.
void HalvexToast::ObserveWindow(NSWindow* window) {
  if (occlusion_observer_) {
    NSNotificationCenter::defaultCenter()->removeObserver(
        occlusion_observer_.get());
    occlusion_observer_ = nullptr;
  }
  if (!window) {
    return;
  }
  occlusion_observer_ =
      NSNotificationCenter::defaultCenter()->addObserverForName(
          NSWindowDidChangeOcclusionStateNotification, window,
          base::BindRepeating(
              [](mac::Weak<HalvexToast> toast, const NSNotification& note) {
                // Ignores a notification for a window the toast has since left.
                if (toast && note.object == toast->window()) {
                  toast->awaitRefreshIfDrawn();
                }
              },
              mac::Weak<HalvexToast>(this)));
}

void HalvexToast::viewWillMoveToWindow(NSWindow* window) {
  // This runs before the move, so window() is still the old one. A wait tied to the old window
  // says nothing about the new one.
  if (window != this->window()) {
    CancelWait();
  }
  ObserveWindow(window);
}

void HalvexToast::viewDidMoveToWindow() {
  // The text may have been drawn already, in which case no further draw need come to start the
  // wait.
  awaitRefreshIfDrawn();
}

// Hover and action.

void HalvexToast::setHovered(bool hovered) {
  // Repeated enter or exit events are dropped, so the delegate hears about changes alone.
  if (hovered == hovered_) {
    return;
  }
  hovered_ = hovered;
  // A toast that is fading out has serial 0: the state is still tracked, but not reported.
  if (toast_.serial != 0 && delegate_) {
    delegate_->OnToastHovered(toast_.serial, hovered);
  }
}

void HalvexToast::actionClicked() {
  // A click during the fade out finds serial 0 and does nothing.
  if (delegate_ && toast_.serial != 0) {
    delegate_->OnToastAction(toast_.serial);
  }
}

bool HalvexToast::performAction(SEL action, NSObject* sender) {
  // Receives the selector the constructor set on the button; other actions go to the base class.
  if (action == SEL("actionClicked:")) {
    actionClicked();
    return true;
  }
  return NSView::performAction(action, sender);
}

// Only the action button takes clicks; elsewhere the null result lets them through to what lies
// beneath. The point comes in the superview's coordinates and must be converted before it is
// compared with the button's frame.
NSView* HalvexToast::hitTest(NSPoint point) {
  if (isHidden() || action_->isHidden()) {
    return nullptr;
  }
  const NSPoint inside = convertPointFromView(point, superview());
  return NSPointInRect(inside, action_->frame()) ? action_.get() : nullptr;
}

void HalvexToast::updateTrackingAreas() {
  // Active always, so hovering is noticed even when the window is not key or the application is in
  // the background.
  ReplaceOverlayTrackingArea(this, &tracking_, NSTrackingActiveAlways);
}

void HalvexToast::mouseEntered(NSEvent*) {
  setHovered(true);
}

void HalvexToast::mouseExited(NSEvent*) {
  setHovered(false);
}

}  // namespace halvex
