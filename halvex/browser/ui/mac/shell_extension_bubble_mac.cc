/*
 * Builds one card whose nine views are created once and then shown, hidden and laid out again for
 * either of two forms. Each showUnder fills in the texts, places the views from the top down by
 * hand and passes the resulting height to the popup. Button presses, the Return key and the
 * popup's closing come back through weakly bound steps. A confirmation is answered with true from
 * acceptConfirm or with false from popupClosed, and `confirming_`, `adding_` and `id_` decide
 * which answer is still due. Callbacks may re-enter the card, so the methods that run them hold a
 * strong reference and work on copies.
 */
#include "halvex/browser/ui/mac/shell_extension_bubble_mac.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

namespace {

// The list fills the confirm form between its 14 point margins, 320 - 28 = 292; a line's text
// starts 30 points in, which leaves 262.
constexpr double kListWidth = 292;
constexpr double kLineTextWidth = 262;
// The room of a card whose anchor is in no window.
constexpr double kRoomWithoutWindow = 10000;

// The warning colour of a permission line.
NSColor WarningAmber() {
  return NSColor::colorWithSRGB(199 / 255.0, 138 / 255.0, 0, 1);
}

// The closures are stored in views and a popup that the bubble itself owns, so a strong reference
// here would be a cycle that keeps it alive. The weak one turns a late call into nothing, and the
// lock keeps the bubble alive while the step runs.
base::RepeatingClosure BubbleStep(
    HalvexExtensionInstalledBubble* bubble,
    void (HalvexExtensionInstalledBubble::*step)()) {
  return base::BindRepeating(
      [](const mac::Weak<HalvexExtensionInstalledBubble>& weak,
         void (HalvexExtensionInstalledBubble::*step)()) {
        if (mac::Strong<HalvexExtensionInstalledBubble> bubble = weak.Lock()) {
          (bubble.get()->*step)();
        }
      },
      mac::Weak<HalvexExtensionInstalledBubble>(bubble), step);
}

}  // namespace

HalvexExtensionInstalledBubble::HalvexExtensionInstalledBubble()
    : popup_(mac::Make<HalvexBarPopup>()),
      icon_view_(mac::Make<NSImageView>(NSMakeRect(0, 0, 32, 32))),
      title_(PanelLineLabel(u"",
                            NSFont::systemFontOfSize(13, NSFontWeightMedium),
                            NSColor::labelColor())),
      text_(PanelWrappingLabel(u"",
                               NSFont::systemFontOfSize(11),
                               NSColor::secondaryLabelColor())),
      ok_(mac::Make<HalvexPanelButton>(2)),
      pin_button_(mac::Make<HalvexPanelButton>(3)),
      heading_(PanelLineLabel(u"",
                              NSFont::systemFontOfSize(12),
                              NSColor::secondaryLabelColor())),
      list_(mac::Make<NSScrollView>()),
      list_doc_(mac::Make<HalvexFlippedView>()),
      cancel_(mac::Make<HalvexPanelButton>(2)),
      add_(mac::Make<HalvexPanelButton>(3)) {
  icon_view_->setImageScaling(NSImageScaling::kProportionallyUpOrDown);
  list_->setDrawsBackground(false);
  list_->setHasVerticalScroller(true);
  list_->setAutohidesScrollers(true);
  list_->setScrollerStyle(NSScrollerStyle::kOverlay);
  list_->setDocumentView(list_doc_.get());
  ok_->setAction(BubbleStep(this, &HalvexExtensionInstalledBubble::close));
  pin_button_->setAction(
      BubbleStep(this, &HalvexExtensionInstalledBubble::PinPressed));
  cancel_->setAction(BubbleStep(this, &HalvexExtensionInstalledBubble::close));
  add_->setAction(
      BubbleStep(this, &HalvexExtensionInstalledBubble::acceptConfirm));
  NSView* content = popup_->content();
  for (NSView* view : std::initializer_list<NSView*>{
           (icon_view_.get()), title_.get(), text_.get(), ok_.get(),
           pin_button_.get(), heading_.get(), list_.get(), cancel_.get(),
           add_.get()}) {
    content->addSubview(view);
  }
  // Cancel and OK only close the popup; the refusal of a waiting confirmation is sent from this
  // hook, so it must stay set while the card is in use.
  popup_->setClosed(
      BubbleStep(this, &HalvexExtensionInstalledBubble::popupClosed));
  showConfirmViews(false);
}

// The hooks are dropped before the popup closes, so destroying the bubble sends no answer for a
// confirmation that is still waiting.
HalvexExtensionInstalledBubble::~HalvexExtensionInstalledBubble() {
  popup_->setClosed({});
  popup_->setReturnKey({});
  popup_->close();
}

// Sets only the starting visibility. The callers then hide the pin button when there is nothing to
// offer, or the heading and list when there are no lines.
void HalvexExtensionInstalledBubble::showConfirmViews(bool confirm) {
  heading_->setHidden(!confirm);
  list_->setHidden(!confirm);
  cancel_->setHidden(!confirm);
  add_->setHidden(!confirm);
  ok_->setHidden(confirm);
  pin_button_->setHidden(confirm);
}

void HalvexExtensionInstalledBubble::SetIcon(const gfx::Image& icon,
                                             bool keep_when_empty) {
  // Stored even when it has no picture yet, because iconChanged converts this same image again
  // later.
  icon_ = icon;
  const NSImage image = NSImageFromImage(icon);
  if (image.IsNull() && keep_when_empty) {
    return;
  }
  icon_view_->setImage(image);
}

// The text column begins 42 points after `x0`: 32 for the icon and 10 of gap. From 14 to 286 that
// leaves 230 points for the text, from 14 to 306 it leaves 250.
double HalvexExtensionInstalledBubble::layoutTopRowFrom(double x0, double x1) {
  icon_view_->setFrame(NSMakeRect(x0, 14, 32, 32));
  const double width = std::max(0.0, x1 - x0 - 42);
  const double title_height = std::ceil(title_->fittingSize().height);
  title_->setFrame(NSMakeRect(x0 + 42, 14, width, title_height));
  const double text_height = PanelWrappedHeight(*text_, width, 1000);
  text_->setFrame(
      NSMakeRect(x0 + 42, 14 + title_height + 2, width, text_height));
  // The icon ends at 14 + 32 = 46, so a short text still puts the next row at 54 or lower.
  return std::max(NSMaxY(text_->frame()), 46.0) + 8;
}

void HalvexExtensionInstalledBubble::showUnder(
    NSView* anchor,
    const ShellExtensionInstalledInfo& info) {
  // Closing the old form can run the confirm callback, which may drop the last outside reference
  // to this bubble.
  mac::Strong<HalvexExtensionInstalledBubble> hold(this);
  // The installation accepted here has finished: the card turns into the
  // notice in place.
  const bool reuse = confirming_ && id_ == info.id && popup_->isShown();
  // Has to come before `id_` changes: closing refuses a waiting confirmation under the id stored
  // at that moment.
  if (!reuse) {
    close();
  }
  // Cleared so that closing the notice later does not send a refusal for an extension that is
  // already installed.
  confirming_ = false;
  adding_ = false;
  popup_->setReturnKey({});
  showConfirmViews(false);

  id_ = info.id;
  // When the card turns from confirmation to notice, an empty icon leaves the one already on show.
  SetIcon(info.icon, /*keep_when_empty=*/reuse);
  title_->setStringValue(info.title);
  text_->setStringValue(info.detail);
  ok_->setText(info.ok_text);
  // One button serves two purposes: a manage text makes it open the settings, otherwise it pins.
  // PinPressed reads this flag to choose the callback.
  managing_ = !info.manage_text.empty();
  pin_button_->setText(managing_ ? info.manage_text : info.pin_text);
  const bool pin_shown = managing_ || info.can_pin;
  pin_button_->setHidden(!pin_shown);

  const double y = layoutTopRowFrom(14, 286);
  double right = 286;
  double tallest = 0;
  // Buttons are placed from the right edge inward. A pin button 80 wide sits at 206 and moves
  // `right` to 198, so an OK button 50 wide sits at 148; without the pin button OK takes the edge
  // itself.
  if (pin_shown) {
    const NSSize size = pin_button_->fittingSize();
    pin_button_->setFrame(
        NSMakeRect(right - size.width, y, size.width, size.height));
    right -= size.width + 8;
    tallest = size.height;
  }
  const NSSize ok = ok_->fittingSize();
  ok_->setFrame(NSMakeRect(right - ok.width, y, ok.width, ok.height));
  tallest = std::max(tallest, ok.height);
  const double height = y + tallest + 6 + 6;
  // The popup is already up, so it is only resized; showing it again is left to the other path.
  if (reuse) {
    popup_->setWidth(kInfoWidth, height);
    return;
  }
  popup_->setWidth(kInfoWidth);
  if (anchor) {
    popup_->showUnder(anchor, height);
  }
}

double HalvexExtensionInstalledBubble::BuildList(
    const std::vector<ShellExtensionConfirmLine>& lines) {
  while (!list_doc_->subviews().empty()) {
    // Held while it is removed, since the parent's reference may be the last one.
    mac::Strong<NSView> last = list_doc_->subviews().back();
    last->removeFromSuperview();
  }
  double y = 0;
  for (const ShellExtensionConfirmLine& line : lines) {
    const NSColor color = line.warning ? WarningAmber() : NSColor::labelColor();
    mac::Strong<NSTextField> mark =
        NSTextField::labelWithString(line.warning ? u"!" : u"\u2022");
    mark->setFont(NSFont::systemFontOfSize(
        12, line.warning ? NSFontWeightSemibold : NSFontWeightRegular));
    mark->setAlignment(NSTextAlignmentCenter);
    mark->setTextColor(line.warning ? color
                                    : color.colorWithAlphaComponent(0.7));
    mac::Strong<NSTextField> text = PanelWrappingLabel(
        line.text, NSFont::systemFontOfSize(12),
        line.warning ? color : color.colorWithAlphaComponent(0.85));
    const double text_height = PanelWrappedHeight(*text, kLineTextWidth, 1000);
    mark->setFrame(
        NSMakeRect(0, y + 3, 20, std::ceil(mark->fittingSize().height)));
    text->setFrame(NSMakeRect(30, y + 3, kLineTextWidth, text_height));
    list_doc_->addSubview(mark.get());
    list_doc_->addSubview(text.get());
    // Each line takes its text height plus 3 points above and 3 below. Two lines with 15 point
    // texts start at 0 and 21 and give a document height of 42.
    y += text_height + 6;
  }
  list_doc_->setFrame(NSMakeRect(0, 0, kListWidth, y));
  return y;
}

// Screen y grows upward in AppKit, so the anchor's lower edge minus the window's lower edge is the
// space beneath it, less 40 points. An anchor at 700 in a window ending at 100 gives 560. The
// result can be negative; the caller applies a minimum.
double HalvexExtensionInstalledBubble::RoomUnder(NSView* anchor) const {
  NSWindow* window = anchor ? anchor->window() : nullptr;
  if (!window) {
    return kRoomWithoutWindow;
  }
  const NSRect in_screen = window->convertRectToScreen(
      anchor->convertRectToView(anchor->bounds(), nullptr));
  return NSMinY(in_screen) - NSMinY(window->frame()) - 40;
}

void HalvexExtensionInstalledBubble::showUnder(
    NSView* anchor,
    const ShellExtensionConfirm& confirm) {
  mac::Strong<HalvexExtensionInstalledBubble> hold(this);
  // The same confirmation sent again (an accept came too soon and was
  // refused) leaves the waiting form up: closing it would refuse the
  // install the user just accepted.
  const bool in_place =
      confirming_ && !adding_ && id_ == confirm.id && popup_->isShown();
  // As in the other form, the old card is closed while `id_` still names its extension, so the
  // refusal goes to the right one.
  if (!in_place) {
    close();
  }
  id_ = confirm.id;
  confirming_ = true;
  adding_ = false;
  adding_text_ = confirm.busy_text;
  showConfirmViews(true);

  SetIcon(confirm.icon, /*keep_when_empty=*/false);
  title_->setStringValue(confirm.title);
  text_->setStringValue(confirm.detail);
  heading_->setStringValue(confirm.heading);
  cancel_->setText(confirm.cancel_text);
  add_->setText(confirm.accept_text);
  // A taken accept clears the button's action and the Return key, so both are set again each time
  // the form is filled.
  add_->setAction(
      BubbleStep(this, &HalvexExtensionInstalledBubble::acceptConfirm));
  popup_->setReturnKey(
      BubbleStep(this, &HalvexExtensionInstalledBubble::acceptConfirm));

  const double y0 = layoutTopRowFrom(14, 306);
  const double doc_height = BuildList(confirm.lines);
  const bool has_lines = !confirm.lines.empty();
  heading_->setHidden(!has_lines);
  list_->setHidden(!has_lines);
  double heading_band = 0;
  if (has_lines) {
    const double heading_height = std::ceil(heading_->fittingSize().height);
    heading_->setFrame(NSMakeRect(14, y0 + 2, kListWidth, heading_height));
    heading_band = heading_height + 2;
  }
  const NSSize add = add_->fittingSize();
  const NSSize cancel = cancel_->fittingSize();
  const double tallest = std::max(add.height, cancel.height);
  double list_height = 0;
  if (has_lines) {
    const double room =
        RoomUnder(anchor) - (y0 + heading_band + 8 + tallest + 6 + 6);
    // The list gets the free room but at least 60 points, and no more than its lines need. For a
    // 320 point document, room of 200 gives 200 and room of 20 gives 60, both scrolling; a 42
    // point document gets 42.
    list_height = std::min(std::max(room, 60.0), doc_height);
  }
  list_->setFrame(NSMakeRect(14, y0 + heading_band, kListWidth, list_height));
  // The scroll view is reused, so an earlier scroll position would otherwise hide the first lines.
  list_->contentView()->scrollToPoint({0, 0});
  const double y = y0 + heading_band + list_height + 8;
  add_->setFrame(NSMakeRect(306 - add.width, y, add.width, add.height));
  cancel_->setFrame(NSMakeRect(306 - add.width - 8 - cancel.width, y,
                               cancel.width, cancel.height));
  cancel_->setHidden(false);
  const double height = y + tallest + 6 + 6;
  if (in_place) {
    popup_->setWidth(kConfirmWidth, height);
    return;
  }
  popup_->setWidth(kConfirmWidth);
  // Without an anchor the form is filled in and counts as confirming, but the popup is not shown.
  if (anchor) {
    popup_->showUnder(anchor, height);
  }
}

void HalvexExtensionInstalledBubble::acceptConfirm() {
  // A second click or Return after a taken accept ends here, so the answer is not sent twice.
  if (!confirming_ || adding_) {
    return;
  }
  mac::Strong<HalvexExtensionInstalledBubble> hold(this);
  const std::string id = id_;
  bool taken = false;
  if (confirm_) {
    // Run from a copy because the callback may replace `confirm_` while it is running.
    const Confirm confirm = confirm_;
    taken = confirm.Run(id, true);
  }
  // The callback may already have closed the card, shown the installed notice or started another
  // confirmation. Only a taken answer for the same, still waiting form moves on to the installing
  // state; a refused one leaves the form ready for another try.
  if (!taken || !confirming_ || adding_ || id_ != id) {
    return;
  }
  adding_ = true;
  popup_->setReturnKey({});
  const NSRect before = add_->frame();
  add_->setText(adding_text_);
  // The new text changes the width, so the right edge is kept: a button from 216 to 306 that grows
  // to 120 wide starts at 186.
  const NSSize size = add_->fittingSize();
  add_->setFrame(NSMakeRect(NSMaxX(before) - size.width, before.origin.y,
                            size.width, size.height));
  add_->setAction({});
  cancel_->setHidden(true);
}

void HalvexExtensionInstalledBubble::popupClosed() {
  if (!confirming_) {
    return;
  }
  // The flags are reset before the callback runs, so a nested close finds nothing waiting and the
  // refusal goes out once.
  confirming_ = false;
  adding_ = false;
  popup_->setReturnKey({});
  if (confirm_) {
    mac::Strong<HalvexExtensionInstalledBubble> hold(this);
    const Confirm confirm = confirm_;
    confirm.Run(id_, false);
  }
}

void HalvexExtensionInstalledBubble::PinPressed() {
  mac::Strong<HalvexExtensionInstalledBubble> hold(this);
  // Id and purpose are copied before closing, so whatever the close sets off cannot change what
  // this press acts on.
  const std::string id = id_;
  const bool managing = managing_;
  close();
  const ExtensionCallback& callback = managing ? manage_ : pin_;
  if (callback) {
    const ExtensionCallback run = callback;
    run.Run(id);
  }
}

// Tries the stored icon again for a card that is open. An image that is still empty leaves the
// current picture in place.
void HalvexExtensionInstalledBubble::iconChanged() {
  if (!popup_->isShown()) {
    return;
  }
  const NSImage image = NSImageFromImage(icon_);
  if (!image.IsNull()) {
    icon_view_->setImage(image);
  }
}

// Resets no state itself; popupClosed does that when the popup reports its closing.
void HalvexExtensionInstalledBubble::close() {
  popup_->close();
}

}  // namespace halvex
