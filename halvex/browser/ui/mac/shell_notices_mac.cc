/*
 * Turns a ShellNotices value into AppKit views in two places: a scrolling stack of cards with a
 * fold row, and a corner with a bell and a popover for the critical notices. Each owner builds
 * cards on setNotices, hands them its delegate, and gets clicks sent on by notice id; nothing here
 * closes a notice or changes the fold by itself, it waits for the next setNotices. A card has no
 * useful size until LayoutAsNotice runs, which returns its height and also decides whether a click
 * can open its text. Which texts are open is kept in one process-wide set, so that state outlives
 * the cards.
 */
#include "halvex/browser/ui/mac/shell_notices_mac.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

// How many cards the stack shows while folded. With 5 notices it shows two cards and a row reading
// "3 more notices".
constexpr size_t kFoldedCards = 2;
// Space between neighbouring cards, in the stack and in the popover; none is added after the last
// card.
constexpr double kCardGap = 4;

NSTextAttributes TextAttributes(NSFont font, NSColor color) {
  NSTextAttributes attributes;
  attributes.font = font;
  attributes.color = std::move(color);
  return attributes;
}

// A label of `font` that wraps to at most `lines` lines and is not
// selectable.
mac::Strong<NSTextField> WrappingLabel(const std::u16string& text,
                                       NSFont font,
                                       int lines) {
  mac::Strong<NSTextField> label = NSTextField::wrappingLabelWithString(text);
  label->setFont(font);
  label->setSelectable(false);
  label->setMaximumNumberOfLines(lines);
  return label;
}

// Row mode gives the button a hover background and a brighter text on hover, where a plain text
// button gets an underline.
mac::Strong<HalvexNoticeTextButton> MakeMoreRow(const std::u16string& text,
                                                const char* symbol) {
  auto more = mac::Make<HalvexNoticeTextButton>(
      text, NSColor::secondaryLabelColor(), symbol);
  more->setRow(true);
  return more;
}

using Cards = std::vector<mac::Strong<HalvexNoticeCard>>;

// Cards made for an earlier delegate call the new one.
void PassDelegate(const Cards& cards, ShellNoticesDelegate* delegate) {
  // Replacing the pointer is enough: the card's actions look up delegate_ when they are clicked,
  // not when they are bound.
  for (const auto& card : cards) {
    card->setDelegate(delegate);
  }
}

// Views leave their parent before the references are dropped; clearing the vector alone would
// leave the old cards on screen beside the new ones. `more` may hold null, since the row exists
// only when some notices have no card.
void RemoveCards(Cards* cards, mac::Strong<HalvexNoticeTextButton>* more) {
  for (const auto& card : *cards) {
    card->removeFromSuperview();
  }
  cards->clear();
  if (*more) {
    (*more)->removeFromSuperview();
    *more = nullptr;
  }
}

}  // namespace

// Icon numbers start at 1, so 1 gives "record.circle" and 14 gives "exclamationmark.triangle"; 0,
// negative numbers and 15 or more fall back to "info.circle". The order of the table is the
// mapping: an entry put in the middle would shift every later icon, and the card also tints number
// 1 specially.
const char* NoticeSymbolForIcon(int32_t icon) {
  static constexpr const char* kSymbols[] = {"record.circle",
                                             "gearshape.2",
                                             "ladybug",
                                             "puzzlepiece.extension",
                                             "eye",
                                             "lock.open",
                                             "flag",
                                             "paintpalette",
                                             "wrench.and.screwdriver",
                                             "arrow.clockwise",
                                             "arrow.up.circle",
                                             "arrow.down.circle",
                                             "checkmark.circle",
                                             "exclamationmark.triangle"};
  if (icon >= 1 && icon <= static_cast<int32_t>(std::size(kSymbols))) {
    return kSymbols[icon - 1];
  }
  return "info.circle";
}

// Only the English text has a singular: 1 gives "1 more notice", 3 gives "3 more notices". The
// Chinese text is the same for every count.
std::u16string MoreNoticesText(size_t hidden) {
  const std::u16string n = base::NumberToString16(hidden);
  return Localized(hidden == 1 ? u"1 more notice" : n + u" more notices",
                   u"还有 " + n + u" 条提醒");
}

// Holds notice ids, not the texts themselves. Cards read it when they are built and write it when
// clicked, so a notice the user opened is still open after its card is replaced.
// HalvexNoticesStack::Rebuild removes the ids that are no longer present.
std::set<std::string>& ExpandedNoticeTexts() {
  static base::NoDestructor<std::set<std::string>> expanded;
  return *expanded;
}

// HalvexNoticeButton ---------------------------------------------------------

HalvexNoticeButton::HalvexNoticeButton(const ShellNoticeButton& button)
    : text_(button.text), primary_(button.primary), enabled_(button.enabled) {
  setTrackAlways(true);
  if (!button.tooltip.empty()) {
    setToolTip(button.tooltip);
  }
  setAccessibilityLabel(button.text);
}

// Disabled wins over primary, matching drawRect, which gives a disabled primary button the plain
// grey fill; the selected-text colour is meant for the accent fill only.
NSTextAttributes HalvexNoticeButton::attributes() const {
  NSColor color = !enabled_  ? NSColor::tertiaryLabelColor()
                  : primary_ ? NSColor::alternateSelectedControlTextColor()
                             : NSColor::labelColor();
  NSTextAttributes attributes = TextAttributes(
      NSFont::systemFontOfSize(12, NSFontWeightMedium), std::move(color));
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  return attributes;
}

// The text width is rounded up so the last letter is not cut, then 18 is added, 9 on each side
// once drawRect centres the text. A text 41.3 wide gives 42 + 18 = 60.
double HalvexNoticeButton::fittingWidth() const {
  return std::ceil(mac::SizeOfText(text_, attributes().font).width) + 18;
}

// A disabled button is left out of hit testing, so a click on it lands on the card behind, which
// may open or fold its text.
NSView* HalvexNoticeButton::hitTest(NSPoint point) {
  return enabled_ ? HalvexExtensionPressable::hitTest(point) : nullptr;
}

// Covers an event handed to the button directly, without a hit test first.
void HalvexNoticeButton::mouseDown(NSEvent* event) {
  if (enabled_) {
    HalvexExtensionPressable::mouseDown(event);
  }
}

bool HalvexNoticeButton::accessibilityPerformPress() {
  // The pressable base would run the action whatever the state.
  if (!enabled_) {
    return false;
  }
  return HalvexExtensionPressable::accessibilityPerformPress();
}

void HalvexNoticeButton::drawRect(NSRect) {
  const NSRect b = bounds();
  if (primary_ && enabled_) {
    // The accent colour is darkened by a tenth on hover and a fifth while pressed; pressed is
    // tested first because the pointer is normally over the button then too.
    const double blend = pressed() ? 0.2 : hovered() ? 0.1 : 0;
    NSColor::controlAccentColor()
        .blendedColorWithFraction(blend, NSColor::blackColor())
        .set();
  } else {
    NSColor::labelColor()
        .colorWithAlphaComponent(hovered() && enabled_ ? 0.14 : 0.09)
        .set();
  }
  NSBezierPath::bezierPathWithRoundedRect(b, 6, 6).fill();
  const NSTextAttributes a = attributes();
  const NSSize size = mac::SizeOfText(text_, a.font);
  // The card may give the button less than fittingWidth; the text is then held to the button's
  // width and ends in an ellipsis.
  const double width = std::min(size.width, b.size.width);
  mac::DrawTextInRect(
      text_, a,
      {std::round((b.size.width - width) / 2),
       std::round((b.size.height - size.height) / 2), width, size.height});
}

// HalvexNoticeTextButton -----------------------------------------------------

HalvexNoticeTextButton::HalvexNoticeTextButton(const std::u16string& text,
                                               NSColor color,
                                               const char* symbol)
    : text_(text), color_(std::move(color)) {
  setTrackAlways(true);
  setAccessibilityLabel(text);
  if (symbol) {
    symbol_ = mac::Make<NSImageView>(NSRect{});
    symbol_->setImage(NSImage::imageWithSystemSymbolName(
        symbol, NSImageSymbolConfiguration{9, NSFontWeightSemibold}));
    symbol_->setContentTintColor(color_);
    addSubview(symbol_.get());
  }
}

void HalvexNoticeTextButton::setRow(bool row) {
  row_ = row;
  setNeedsDisplay(true);
}

// Only a row changes its text colour on hover. A link keeps its colour and is underlined in
// drawRect instead.
NSTextAttributes HalvexNoticeTextButton::attributes() const {
  NSTextAttributes attributes =
      TextAttributes(NSFont::systemFontOfSize(12),
                     row_ && hovered() ? NSColor::labelColor() : color_);
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  return attributes;
}

double HalvexNoticeTextButton::fittingWidth() const {
  const double text =
      std::ceil(mac::SizeOfText(text_, attributes().font).width);
  return symbol_ ? text + 22 : text;
}

void HalvexNoticeTextButton::layout() {
  if (symbol_) {
    // The symbol is 12 high, so half of that is taken from the middle: in a row 24 high it sits at
    // y = 6.
    symbol_->setFrame({12, std::round(NSMidY(bounds()) - 6), 12, 12});
  }
}

void HalvexNoticeTextButton::drawRect(NSRect) {
  if (row_) {
    drawHoverWithRadius(6);
  }
  const NSRect b = bounds();
  const NSTextAttributes a = attributes();
  // With a symbol, the text starts at the same 34 points as a card's text. The rows and the cards
  // share their left edge in both owners, so the two columns line up.
  const double x = symbol_ ? 34 : 0;
  const NSSize size = mac::SizeOfText(text_, a.font);
  // The outer limit keeps the width from going negative when the button is narrower than the
  // text's start.
  const double width = std::max(0.0, std::min(size.width, b.size.width - x));
  const double y = std::round((b.size.height - size.height) / 2);
  mac::DrawTextInRect(text_, a, {x, y, width, size.height});
  if (!row_ && hovered()) {
    // A single underline under the text.
    a.color.set();
    NSBezierPath::bezierPathWithRect({x, y + size.height - 2, width, 1}).fill();
  }
}

// HalvexNoticeClose ----------------------------------------------------------

void HalvexNoticeClose::drawRect(NSRect) {
  // Half the height as radius makes the square 20 by 20 button's hover shape a circle.
  drawHoverWithRadius(bounds().size.height / 2);
}

// HalvexNoticeCard -----------------------------------------------------------

HalvexNoticeCard::HalvexNoticeCard(const ShellNotice& notice,
                                   ShellNoticesDelegate* delegate)
    : NSView(NSRect{}), notice_(notice), delegate_(delegate) {
  // The card may replace an earlier one for the same id, so it takes over the open or folded state
  // from the shared set.
  expanded_ = ExpandedNoticeTexts().count(notice.id) > 0;
  // The buttons' actions hold the card weakly. A strong reference would make a cycle, card to
  // button to action to card, and the card would never be freed.
  mac::Weak<HalvexNoticeCard> weak(this);

  icon_ = mac::Make<NSImageView>(NSRect{});
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      NoticeSymbolForIcon(notice.icon),
      NSImageSymbolConfiguration{13, NSFontWeightRegular}));
  // Icon 1 is red even in a critical notice; any other icon is orange when critical and grey
  // otherwise.
  icon_->setContentTintColor(notice.icon == 1 ? NSColor::systemRedColor()
                             : notice.critical
                                 ? NSColor::systemOrangeColor()
                                 : NSColor::secondaryLabelColor());
  addSubview(icon_.get());

  // The title, detail, progress bar, link and close button are made only when the notice has them.
  // Layout tests these pointers, and updateWithNotice never creates or removes one of them.
  if (!notice.title.empty()) {
    title_ = WrappingLabel(
        notice.title, NSFont::systemFontOfSize(13, NSFontWeightSemibold), 2);
    addSubview(title_.get());
  }
  if (!notice.detail.empty()) {
    detail_ = NSTextField::labelWithString(notice.detail);
    detail_->setFont(
        NSFont::monospacedDigitSystemFontOfSize(11, NSFontWeightRegular));
    detail_->setTextColor(NSColor::secondaryLabelColor());
    detail_->setLineBreakMode(NSLineBreakByTruncatingTail);
    addSubview(detail_.get());
  }
  // A negative progress means that there is no bar; 0 is a real value and shows an empty one. The
  // bar runs from 0 to 1.
  if (notice.progress >= 0) {
    progress_ = mac::Make<NSProgressIndicator>(NSRect{});
    progress_->setStyle(NSProgressIndicatorStyle::kBar);
    progress_->setControlSize(NSControlSize::kSmall);
    progress_->setIndeterminate(false);
    progress_->setMinValue(0);
    progress_->setMaxValue(1);
    progress_->setDoubleValue(notice.progress);
    addSubview(progress_.get());
  }
  // This label is made even for an empty text, because both layouts read its font and set its
  // frame without a null test. They hide it when there is nothing to show.
  text_ = WrappingLabel(notice.text, NSFont::systemFontOfSize(13), 3);
  text_->setTextColor(NSColor::labelColor());
  addSubview(text_.get());

  const std::string id = notice.id;
  if (!notice.link_text.empty()) {
    link_ = mac::Make<HalvexNoticeTextButton>(notice.link_text,
                                              NSColor::linkColor(), nullptr);
    link_->setAction(base::BindRepeating(
        [](mac::Weak<HalvexNoticeCard> card, const std::string& id) {
          if (card && card->delegate_) {
            card->delegate_->OpenNoticeLink(id);
          }
        },
        weak, id));
    addSubview(link_.get());
  }
  if (notice.closeable) {
    close_ = mac::Make<HalvexNoticeClose>(NSRect{});
    close_->setTrackAlways(true);
    const std::u16string close_text = Localized(u"Close", u"关闭");
    close_->setToolTip(close_text);
    close_->setAccessibilityLabel(close_text);
    close_icon_ = mac::Make<NSImageView>(NSRect{});
    close_icon_->setImage(NSImage::imageWithSystemSymbolName(
        "xmark", NSImageSymbolConfiguration{9, NSFontWeightSemibold}));
    close_icon_->setContentTintColor(NSColor::secondaryLabelColor());
    close_->addSubview(close_icon_.get());
    close_->setAction(base::BindRepeating(
        [](mac::Weak<HalvexNoticeCard> card, const std::string& id) {
          if (card && card->delegate_) {
            card->delegate_->CloseNotice(id);
          }
        },
        weak, id));
    addSubview(close_.get());
  }
  // The index bound here is the button's position in notice.buttons, and it is what the delegate
  // receives together with the id, so the order must not be changed on the way.
  for (size_t i = 0; i < notice.buttons.size(); ++i) {
    auto button = mac::Make<HalvexNoticeButton>(notice.buttons[i]);
    button->setAction(base::BindRepeating(
        [](mac::Weak<HalvexNoticeCard> card, const std::string& id, int index) {
          if (card && card->delegate_) {
            card->delegate_->PressNoticeButton(id, index);
          }
        },
        weak, id, static_cast<int>(i)));
    addSubview(button.get());
    buttons_.push_back(std::move(button));
  }
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityGroupRole);
  // A title "A" and a text "B" are read out as "A. B"; without a title the text stands alone.
  setAccessibilityLabel(
      notice.title.empty() ? notice.text : notice.title + u". " + notice.text);
}

HalvexNoticeCard::~HalvexNoticeCard() = default;

// Changes the card in place if only the progress value or the detail text differs, and returns
// false with the card untouched otherwise, which tells the caller to build a new one. Progress
// going from 0.4 to 0.6 is taken here; from 0.4 to -1 it is refused, because the bar would have to
// go away.
bool HalvexNoticeCard::updateWithNotice(const ShellNotice& notice) {
  if ((notice.progress < 0) != (notice_.progress < 0) ||
      notice.detail.empty() != notice_.detail.empty()) {
    return false;
  }
  // The new notice is given the old values of the two fields that may change. If it then equals
  // the stored one, nothing else differs, and a field added to the comparison later is covered
  // without a change here.
  ShellNotice same = notice;
  same.progress = notice_.progress;
  same.detail = notice_.detail;
  if (!(same == notice_)) {
    return false;
  }
  notice_ = notice;
  if (progress_) {
    progress_->setDoubleValue(notice.progress);
  }
  if (detail_) {
    detail_->setStringValue(notice.detail);
  }
  return true;
}

// Places the children, sets the card's own size and returns the height the owner needs to put the
// next card below. It has to run again whenever the width or the open state changes.
double HalvexNoticeCard::LayoutAsNotice(double width) {
  return notice_.compact ? layoutCompactForWidth(width) : layoutForWidth(width);
}

// The icon has the left column and everything else starts at x = 34. For w = 300 the right edge is
// 292; a close button moves the text's limit to 268, leaving t = 234 instead of 258.
double HalvexNoticeCard::layoutForWidth(double w) {
  icon_->setFrame({10, 9, 16, 16});
  const double right = w - 8;
  double limit = right;
  if (close_) {
    close_->setFrame({right - 20, 7, 20, 20});
    close_icon_->setFrame({4, 4, 12, 12});
    limit = right - 20 - 4;
  }
  // Text keeps at least 40 points even in a very narrow card, so it is never laid out in a zero or
  // negative width.
  const double t = std::max(limit - 34, 40.0);
  const NSFont font = text_->font();
  const double line = std::ceil(mac::DefaultLineHeightForFont(font));
  // The height of the whole text at this width, measured without a line limit; an empty text
  // counts as 0 rather than as one line.
  const double full =
      notice_.text.empty()
          ? 0
          : mac::LayoutText(notice_.text,
                            TextAttributes(font, NSColor::labelColor()), t)
                .size.height;
  clipped_ = full > 3 * line + 1;
  // An id may be in the open set while its text fits at this width; the card then counts as
  // unclipped and the three-line limit does no harm.
  const bool open = clipped_ && expanded_;
  // In AppKit a limit of 0 means any number of lines.
  text_->setMaximumNumberOfLines(open ? 0 : 3);
  // Wrapped; past the line limit the last line ends with an ellipsis.
  text_->setLineBreakMode(NSLineBreakByWordWrapping);
  // The tooltip carries the whole text only while part of it is cut off.
  text_->setToolTip(clipped_ && !expanded_ ? notice_.text : u"");

  double y = 8;
  if (title_) {
    // The huge height leaves the title's own two-line limit as the only bound.
    const double height =
        std::ceil(title_->cellSizeForBounds({0, 0, t, 1e6}).height);
    title_->setFrame({34, 8, t, height});
    // Top margin of 8, the title, then a gap of 2 before the text.
    y = height + 2 + 8;
  }
  const double text_height = open ? full : std::min(3 * line, full);
  text_->setHidden(notice_.text.empty());
  text_->setFrame({34, y, t, notice_.text.empty() ? 0 : text_height});
  if (!notice_.text.empty()) {
    y += text_height;
  }
  // Rows below the text run to the card's right margin and no longer leave room for the close
  // button: 258 for w = 300.
  const double inner = w - 42;
  if (progress_) {
    // layoutCompactForWidth hides these optional views, so this layout shows each of them again.
    progress_->setHidden(false);
    progress_->setFrame({34, y + 5, inner, 10});
    // A gap of 5, the bar's 10 and 2 below it.
    y += 17;
  }
  if (detail_) {
    const double height = std::ceil(detail_->fittingSize().height);
    detail_->setHidden(false);
    detail_->setFrame({34, y + 2, inner, height});
    y += height + 2;
  }
  if (link_) {
    link_->setHidden(false);
    link_->setFrame({34, y + 1, std::min(link_->fittingWidth(), inner), line});
    y += line + 1;
  }
  if (close_) {
    close_->setHidden(false);
  }
  if (!buttons_.empty()) {
    y += 7;
    double x = 34;
    bool first_of_line = true;
    // Buttons flow from left to right and wrap. For w = 300 and three buttons 100 wide, they start
    // at 34 and 140; the third would end at 346, past 292, so it goes to x = 34 on the next line.
    // Lines are 28 apart: 22 for the button and 6 between.
    for (const auto& button : buttons_) {
      const double bw = std::min(button->fittingWidth(), inner);
      if (!first_of_line && x + bw > right) {
        y += 28;
        x = 34;
      }
      button->setFrame({x, y, bw, 22});
      x += bw + 6;
      first_of_line = false;
    }
    y += 23;
  }
  // The minimum of 25 is the icon's bottom edge, so a card with one short line is still 33 high.
  const double height = std::max(y, 25.0) + 8;
  setFrameSize({w, height});
  return height;
}

// One line, 30 high. Buttons are placed from the right edge inwards, so the first in the list is
// the outermost. With w = 300 and one button 60 wide, it starts at 232, x ends at 226, and the
// text gets 226 - 34 = 192.
double HalvexNoticeCard::layoutCompactForWidth(double w) {
  icon_->setFrame({10, 7, 16, 16});
  double x = w - 8;
  for (const auto& button : buttons_) {
    const double bw = button->fittingWidth();
    x -= bw;
    button->setFrame({x, 4, bw, 22});
    x -= 6;
  }
  text_->setMaximumNumberOfLines(1);
  text_->setLineBreakMode(NSLineBreakByWordWrapping);
  // A compact card can't be opened by a click, so the tooltip is always set to give the whole
  // text.
  text_->setToolTip(notice_.text);
  text_->setHidden(notice_.text.empty());
  const double height = std::ceil(mac::DefaultLineHeightForFont(text_->font()));
  const double right = buttons_.empty() ? w - 8 : x;
  // 15 is the middle of the fixed height; the text keeps at least 20 points however much the
  // buttons take.
  text_->setFrame(
      {34, std::round(15 - height / 2), std::max(right - 34, 20.0), height});
  // These have no place in the single line. Some of the pointers may be null, as the notice may
  // lack that part.
  for (NSView* hidden : std::initializer_list<NSView*>{
           title_.get(), detail_.get(), progress_.get(), link_.get(),
           close_.get()}) {
    if (hidden) {
      hidden->setHidden(true);
    }
  }
  // Clears what an earlier full layout may have left, so that mouseDown and resetCursorRects treat
  // the card as not clickable.
  clipped_ = false;
  setFrameSize({w, 30});
  return 30;
}

void HalvexNoticeCard::drawRect(NSRect) {
  const NSRect b = bounds();
  // The outline is moved in by a quarter point on each side, so the half-point stroke of a
  // critical card stays inside the bounds and is not cut at the edges.
  const NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(
      {b.origin.x + 0.25, b.origin.y + 0.25, b.size.width - 0.5,
       b.size.height - 0.5},
      8, 8);
  if (notice_.critical) {
    NSColor::systemOrangeColor().colorWithAlphaComponent(0.2).set();
    path.fill();
    NSBezierPath stroke = path;
    stroke.lineWidth = 0.5;
    NSGraphicsContext::currentContext()->setStrokeColor(
        NSColor::systemOrangeColor().colorWithAlphaComponent(0.3));
    stroke.stroke();
  } else {
    NSColor::labelColor().colorWithAlphaComponent(0.06).set();
    path.fill();
  }
}

void HalvexNoticeCard::resetCursorRects() {
  // The hand cursor shows over the text alone, though mouseDown accepts a click on any part of the
  // card that no child takes.
  if (clipped_ && !text_->isHidden()) {
    addCursorRect(text_->frame(), NSCursor::pointingHandCursor());
  }
}

// Opens or folds a text that is too long; other cards ignore the click. The new state is stored in
// the card and in the shared set before the owner is told, because the layout that follows reads
// the first and a rebuilt card reads the second.
void HalvexNoticeCard::mouseDown(NSEvent*) {
  if (!clipped_) {
    return;
  }
  expanded_ = !expanded_;
  if (expanded_) {
    ExpandedNoticeTexts().insert(notice_.id);
  } else {
    ExpandedNoticeTexts().erase(notice_.id);
  }
  // The callback runs code of the owner, which may drop this card. The strong reference and the
  // copied closure keep both alive until the call returns.
  mac::Strong<HalvexNoticeCard> hold(this);
  base::RepeatingClosure resized = resized_;
  if (resized) {
    resized.Run();
  }
}

// HalvexNoticesStack ---------------------------------------------------------

HalvexNoticesStack::HalvexNoticesStack(NSRect frame) : NSView(frame) {
  scroll_ = mac::Make<NSScrollView>(NSRect{});
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setScrollerStyle(NSScrollerStyle::kOverlay);
  scroll_->setAutohidesScrollers(true);
  doc_ = mac::Make<HalvexNoticesFlipped>(NSRect{});
  scroll_->setDocumentView(doc_.get());
  addSubview(scroll_.get());
  // Hidden until Rebuild finds a notice to show.
  setHidden(true);
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityGroupRole);
  setAccessibilityLabel(Localized(u"Notices", u"提醒"));
}

HalvexNoticesStack::~HalvexNoticesStack() = default;

void HalvexNoticesStack::setDelegate(ShellNoticesDelegate* delegate) {
  delegate_ = delegate;
  PassDelegate(cards_, delegate);
}

// Tries to keep the existing cards, and rebuilds only if the number of notices, the fold state or
// something other than progress and detail has changed.
void HalvexNoticesStack::setNotices(const ShellNotices& notices) {
  if (notices == notices_) {
    return;
  }
  if (notices.items.size() == notices_.items.size() &&
      notices.expanded == notices_.expanded) {
    bool kept = true;
    for (size_t i = 0; i < notices.items.size() && kept; ++i) {
      // While folded, only the first notices have cards. With 5 notices and 2 cards, the first two
      // may be updated in place, while the other three must be unchanged. If a later notice fails,
      // the cards updated before it are simply replaced by Rebuild.
      kept = i < cards_.size()
                 ? cards_[i]->notice() == notices.items[i] ||
                       cards_[i]->updateWithNotice(notices.items[i])
                 : notices.items[i] == notices_.items[i];
    }
    if (kept) {
      notices_ = notices;
      return;
    }
  }
  // Stored first, since Rebuild reads the notices from this member.
  notices_ = notices;
  Rebuild();
}

void HalvexNoticesStack::Rebuild() {
  ++rebuild_count_;
  RemoveCards(&cards_, &more_);
  std::set<std::string>& expanded = ExpandedNoticeTexts();
  std::set<std::string> present;
  for (const ShellNotice& notice : notices_.items) {
    present.insert(notice.id);
  }
  // Forgets the open state of notices that have gone, so an id that comes back starts folded and
  // the set does not grow without end. This comes before the cards are made, as their constructor
  // reads the set.
  std::erase_if(expanded, [&present](const std::string& id) {
    return !present.count(id);
  });
  const size_t count = notices_.items.size();
  // With 5 notices, 2 cards are made while folded and 5 when expanded; a single notice gets its
  // one card either way.
  const size_t shown =
      notices_.expanded || count < kFoldedCards ? count : kFoldedCards;
  mac::Weak<HalvexNoticesStack> weak(this);
  for (size_t i = 0; i < shown; ++i) {
    auto card = mac::Make<HalvexNoticeCard>(notices_.items[i], delegate_);
    card->setResized(base::BindRepeating(
        [](mac::Weak<HalvexNoticesStack> stack) {
          // The stack can't settle a new card height alone: layoutForWidth returns the total
          // height and leaves the stack's own frame to the caller, so the parent must lay out
          // again.
          if (stack && stack->superview()) {
            stack->superview()->setNeedsLayout(true);
          }
        },
        weak));
    doc_->addSubview(card.get());
    cards_.push_back(std::move(card));
  }
  // Two notices or fewer fit as they are and need no row, even if the expanded flag is set.
  if (count > kFoldedCards) {
    more_ =
        notices_.expanded
            ? MakeMoreRow(Localized(u"Show less", u"收起"), "chevron.down")
            : MakeMoreRow(MoreNoticesText(count - kFoldedCards), "chevron.up");
    more_->setAction(base::BindRepeating(&HalvexNoticesStack::MoreClicked,
                                         weak_factory_.GetWeakPtr()));
    addSubview(more_.get());
  }
  setHidden(count == 0);
}

void HalvexNoticesStack::MoreClicked() {
  // Posted: the delegate's answer rebuilds the stack, and with it this
  // button.
  mac::DispatchAsyncMain(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<HalvexNoticesStack> stack, bool expand) {
                       // The wanted state was fixed at the click, so two clicks before the task
                       // runs ask for the same thing and do not cancel out. The stack or its
                       // delegate may be gone by now, hence the tests.
                       if (stack && stack->delegate_) {
                         stack->delegate_->SetNoticesExpanded(expand);
                       }
                     },
                     weak_factory_.GetWeakPtr(), !notices_.expanded));
}

// Lays out the cards and returns the height the stack needs, or 0 without notices. It does not set
// the stack's own frame.
double HalvexNoticesStack::layoutForWidth(double w, double max_height) {
  if (notices_.items.empty()) {
    return 0;
  }
  const double k = std::max(w - 20, 0.0);
  double y = 0;
  for (size_t i = 0; i < cards_.size(); ++i) {
    HalvexNoticeCard* card = cards_[i].get();
    const double height = card->LayoutAsNotice(k);
    card->setFrame({10, y, k, height});
    card->setNeedsDisplay(true);
    y += height + (i + 1 < cards_.size() ? kCardGap : 0);
  }
  // The document gets the full height of all cards, while the scroll view may be shorter; the
  // difference is what scrolls.
  doc_->setFrame({0, 0, w, y});
  // Space is set aside below the cards: 4, or 32 with the row (4, the row's 24, and 4). For
  // max_height = 200, a row and cards 300 high, the scroll view gets 168, the row starts at 172
  // and the result is 200. The minimum of 24 wins over a very small max_height, so the result can
  // then exceed it.
  const double v = std::min(std::max(max_height - (more_ ? 32 : 4), 24.0), y);
  scroll_->setFrame({0, 0, w, v});
  if (more_) {
    more_->setFrame({10, v + 4, k, 24});
  }
  return v + (more_ ? 32 : 4);
}

// HalvexNoticesBell ----------------------------------------------------------

HalvexNoticesBell::HalvexNoticesBell(NSRect frame)
    : HalvexExtensionPressable(frame) {
  setTrackAlways(true);
  background_ =
      MakeRoundedPanel(nullptr, 11, NSVisualEffectMaterial::kHUDWindow);
  background_->setFrame(bounds());
  background_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  addSubview(background_.get());
  icon_ = mac::Make<NSImageView>(NSRect{4, 4, 14, 14});
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      "bell", NSImageSymbolConfiguration{11, NSFontWeightRegular}));
  icon_->setContentTintColor(NSColor::labelColor());
  addSubview(icon_.get());
  const std::u16string label = Localized(u"Notices", u"提醒");
  setToolTip(label);
  setAccessibilityLabel(label);
}

void HalvexNoticesBell::setCount(unsigned count, bool critical) {
  count_ = count;
  critical_ = critical;
  // A critical bell paints its own orange circle in drawRect. The panel is a subview and would
  // cover it, so it is hidden.
  background_->setHidden(critical);
  icon_->setContentTintColor(critical ? NSColor::whiteColor()
                                      : NSColor::labelColor());
  setAccessibilityValue(base::NumberToString16(count));
  setNeedsDisplay(true);
}

void HalvexNoticesBell::drawRect(NSRect) {
  if (critical_) {
    const double blend = pressed() ? 0.2 : hovered() ? 0.1 : 0;
    NSColor::systemOrangeColor()
        .blendedColorWithFraction(blend, NSColor::blackColor())
        .set();
    NSBezierPath::bezierPathWithOvalInRect(bounds()).fill();
  }
  // A badge appears from two notices on; for one, the bell itself says enough.
  if (count_ < 2) {
    return;
  }
  const std::u16string text = base::NumberToString16(count_);
  NSTextAttributes a = TextAttributes(NSFont::boldSystemFontOfSize(9),
                                      NSColor::windowBackgroundColor());
  a.lineBreak = NSLineBreakByClipping;
  const NSSize size = mac::SizeOfText(text, a.font);
  // At least as wide as its height of 12, so a single narrow digit sits in a circle. The right
  // edge stays at x = 26 and the badge grows to the left: a text 12 wide gives 18, from 8 to 26.
  const double badge = std::max(std::ceil(size.width) + 6, 12.0);
  NSColor::labelColor().set();
  // The negative y lets the badge reach past the bell's edge; its middle is at y = 2, which the
  // text below is centred on.
  NSBezierPath::bezierPathWithRoundedRect({26 - badge, -4, badge, 12}, 6, 6)
      .fill();
  mac::DrawTextInRect(text, a,
                      {26 - badge + (badge - size.width) / 2,
                       2 - size.height / 2, size.width, size.height});
}

// HalvexNoticesCorner --------------------------------------------------------

HalvexNoticesCorner::HalvexNoticesCorner(NSRect frame) : NSView(frame) {
  content_ = mac::Make<HalvexNoticesFlipped>(NSRect{});
  popover_ =
      MakeRoundedPanel(content_.get(), 12, NSVisualEffectMaterial::kPopover);
  popover_->setHidden(true);
  addSubview(popover_.get());
  bell_ = mac::Make<HalvexNoticesBell>();
  bell_->setHidden(true);
  mac::Weak<HalvexNoticesCorner> weak(this);
  bell_->setAction(base::BindRepeating(
      [](mac::Weak<HalvexNoticesCorner> corner) {
        if (corner && corner->delegate_) {
          corner->delegate_->OnNoticeBellClicked();
        }
      },
      weak));
  addSubview(bell_.get());
}

HalvexNoticesCorner::~HalvexNoticesCorner() = default;

void HalvexNoticesCorner::setDelegate(ShellNoticesDelegate* delegate) {
  delegate_ = delegate;
  PassDelegate(cards_, delegate);
}

// Critical notices get cards in the popover; the rest are only counted. One critical notice and
// three others give one card, a row "3 more notices" and a critical bell with the count 4. Unlike
// the stack, this rebuilds the cards on any change.
void HalvexNoticesCorner::setNotices(const ShellNotices& notices) {
  if (notices == notices_) {
    return;
  }
  notices_ = notices;
  RemoveCards(&cards_, &more_);
  mac::Weak<HalvexNoticesCorner> weak(this);
  size_t others = 0;
  for (const ShellNotice& notice : notices_.items) {
    if (!notice.critical) {
      ++others;
      continue;
    }
    auto card = mac::Make<HalvexNoticeCard>(notice, delegate_);
    card->setResized(base::BindRepeating(
        [](mac::Weak<HalvexNoticesCorner> corner) {
          if (corner) {
            // The corner sets its own children's frames, so it can lay out at once instead of
            // asking its parent.
            corner->Place();
          }
        },
        weak));
    content_->addSubview(card.get());
    cards_.push_back(std::move(card));
  }
  // Without a critical card the popover stays hidden, so a row inside it would never be seen. Its
  // click does the same as the bell's.
  if (!cards_.empty() && others > 0) {
    more_ = MakeMoreRow(MoreNoticesText(others), "chevron.up");
    more_->setAction(base::BindRepeating(
        [](mac::Weak<HalvexNoticesCorner> corner) {
          if (corner && corner->delegate_) {
            corner->delegate_->OnNoticeBellClicked();
          }
        },
        weak));
    content_->addSubview(more_.get());
  }
  bell_->setCount(static_cast<unsigned>(notices_.items.size()),
                  !cards_.empty());
  Place();
}

void HalvexNoticesCorner::setBellFrame(NSRect frame, bool shown) {
  bell_frame_ = frame;
  shown_ = shown;
  Place();
}

// Gives the bell only if it can really be seen, so null also when the corner or a view above it is
// hidden.
NSView* HalvexNoticesCorner::keyBell() const {
  return !bell_->isHidden() && !isHiddenOrHasHiddenAncestor() ? bell_.get()
                                                              : nullptr;
}

void HalvexNoticesCorner::setFrame(NSRect frame) {
  // Compared before the base class takes the new frame. The children are placed in the corner's
  // own coordinates, so a move without a new size needs no layout.
  const bool resized = !(frame.size == this->frame().size);
  NSView::setFrame(frame);
  if (resized) {
    Place();
  }
}

NSView* HalvexNoticesCorner::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  // The corner's empty area lets clicks through to what lies behind; only the bell and the popover
  // take them.
  return hit == this ? nullptr : hit;
}

void HalvexNoticesCorner::Place() {
  const bool bell_shown = shown_ && !notices_.items.empty();
  bell_->setHidden(!bell_shown);
  bell_->setFrame(bell_frame_);
  // The popover hangs on the bell: if the bell is not wanted or there are no notices, both are
  // hidden and the rest of the layout is skipped.
  if (!bell_shown) {
    popover_->setHidden(true);
    return;
  }
  popover_->setHidden(cards_.empty());
  // The popover is at most 280 wide and leaves 12 of the corner's width free. A corner 240 wide
  // gives p = 228 and cards of k = 216, with 6 on each side.
  const double p = std::min(std::max(frame().size.width - 12, 0.0), 280.0);
  const double k = p - 12;
  double y = 6;
  for (size_t i = 0; i < cards_.size(); ++i) {
    HalvexNoticeCard* card = cards_[i].get();
    const double height = card->LayoutAsNotice(k);
    card->setFrame({6, y, k, height});
    card->setNeedsDisplay(true);
    y += height + (i + 1 < cards_.size() ? kCardGap : 0);
  }
  if (more_) {
    y += 4;
    more_->setFrame({6, y, k, 24});
    y += 24;
  }
  const double height = y + 6;
  // The popover ends 6 before the bell's y: for a bell at y = 400 and a height of 120 it starts at
  // 274. Its y never goes below 4, so a tall popover can reach over the bell instead of leaving
  // the corner on that side.
  popover_->setFrame({std::min(bell_frame_.origin.x, 5.0),
                      std::max(bell_frame_.origin.y - 6 - height, 4.0), p,
                      height});
  content_->setFrame({0, 0, p, height});
}

}  // namespace halvex
