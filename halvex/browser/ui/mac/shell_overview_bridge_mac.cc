/*
 * Draws a horizontal strip of page cards in a panel, grouped under headings, and passes the user's
 * choices to a delegate. ShellOverviewBridgeMac owns the native view and forwards to
 * HalvexOverview, which keeps the list of cards in model_ and a view for each entry, at the same
 * index, in cards_. Layout, scrolling and reporting build on one another: cards must have frames
 * before the strip can scroll to one, and the scroll position decides which tabs are reported to
 * the delegate as near the visible part. Thumbnails are held just for cards near that part and are
 * dropped when a card leaves it or the overview hides. Clicks, Escape and presses outside the
 * panel hide the overview first and tell the delegate afterwards.
 */
#include "halvex/browser/ui/mac/shell_overview_bridge_mac.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_notification_center.h"

namespace halvex {

namespace {

constexpr double kPanelRadius = 14;
constexpr double kPanelInset = 8;
// Height of the panel without the heading band; headingBand() adds kBand to it when there are
// groups.
constexpr double kStripHeight = 176;
constexpr double kBand = 24;
constexpr double kGroupGap = 13;
constexpr double kHeadingHeight = 18;
constexpr double kHeadingMinWidth = 16;
constexpr double kScrollToMargin = 12;
constexpr uint16_t kEscapeKeyCode = 53;
// The card's picture area and its corner radius.
constexpr NSRect kCardPicture = {{6, 6}, {196, 122}};
constexpr double kCardRadius = 8;

// Converting from a null view means converting from window coordinates, which is what an event's
// location is in.
NSPoint PointIn(const NSView* view, const NSEvent* event) {
  return view->convertPointFromView(event->locationInWindow(), nullptr);
}

std::u16string PlayingText() {
  return IsUiLanguageChinese() ? u"播放声音" : u"Playing audio";
}

std::u16string SleepingText() {
  return IsUiLanguageChinese() ? u"已休眠" : u"Sleeping";
}

bool SameGroups(const std::vector<ShellOverviewGroup>& a,
                const std::vector<ShellOverviewGroup>& b) {
  return a == b;
}

// `y` centred on `centre` for a height `h`, rounded to the nearest point.
double CentredOn(double centre, double h) {
  // With a centre of 143 and a height of 15, 143 - 7.5 is 135.5, which rounds to 136.
  return std::round(centre - std::ceil(h) / 2);
}

}  // namespace

std::u16string OverviewHeadingGlyph(const ShellOverviewGroup& group) {
  return SpaceIconText(group.icon, group.name);
}

// HalvexOverviewScrollView --------------------------------------------------

void HalvexOverviewScrollView::scrollWheel(NSEvent* event) {
  const double dx = event->scrollingDeltaX();
  const double dy = event->scrollingDeltaY();
  // Turns a mainly vertical wheel movement into a sideways one. Written as a negated comparison,
  // the test also sends equal deltas and NaN deltas to the scroll view's own handling.
  if (!(std::fabs(dy) > std::fabs(dx))) {
    NSScrollView::scrollWheel(event);
    return;
  }
  NSClipView* clip = contentView();
  NSView* document = documentView();
  const double document_width = document ? NSWidth(document->frame()) : 0;
  // Stays at 0 when the cards are narrower than the clip; a negative limit would give std::clamp a
  // lower bound above its upper one.
  const double limit = std::max(document_width - NSWidth(clip->bounds()), 0.0);
  const double step =
      event->hasPreciseScrollingDeltas() ? 1 : kOverviewWheelLine;
  // A positive vertical delta moves towards the start: from x 300, a precise delta of 20 gives 280
  // and one of -20 gives 320. Devices without precise deltas count in lines, so theirs are scaled
  // up.
  double x = clip->bounds().origin.x - dy * step;
  // NaN deltas leave the strip where it is.
  if (std::isnan(x)) {
    return;
  }
  x = std::clamp(x, 0.0, limit);
  clip->scrollToPoint({x, clip->bounds().origin.y});
  // Moving the clip view directly does not update the scroller, so the scroll view has to be told.
  reflectScrolledClipView(clip);
}

// HalvexOverviewCard --------------------------------------------------------

HalvexOverviewCard::HalvexOverviewCard(NSRect frame) : NSView(frame) {
  icon_ = mac::Make<NSImageView>();
  icon_->setImageScaling(NSImageScaling::kProportionallyUpOrDown);
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(icon_.get());
  title_ = NSTextField::labelWithString(u"");
  title_->setFont(NSFont::systemFontOfSize(12));
  title_->setTextColor(NSColor::labelColor());
  title_->setLineBreakMode(NSLineBreakByTruncatingTail);
  title_->setUsesSingleLineMode(true);
  addSubview(title_.get());
  badge_ = NSTextField::labelWithString(u"");
  badge_->setFont(NSFont::systemFontOfSize(10));
  badge_->setTextColor(NSColor::secondaryLabelColor());
  badge_->setHidden(true);
  addSubview(badge_.get());
}

HalvexOverviewCard::~HalvexOverviewCard() = default;

// Refreshes a new or reused card, so it sets each text, image and flag again, including those that
// may have to go back to empty.
void HalvexOverviewCard::setCard(const ShellOverviewCard& card,
                                 const NSImage& favicon) {
  current_ = card.current;
  target_ = card.target;
  // The picture falls back in two steps: the page's icon, then a tile with the title's letter,
  // then a globe when the title yields no letter.
  if (!favicon.IsNull()) {
    icon_->setImage(favicon);
  } else {
    const std::u16string letter = GetIconLetter(card.title);
    icon_->setImage(
        letter.empty()
            ? NSImage::imageWithSystemSymbolName(
                  "globe", NSImageSymbolConfiguration{14, NSFontWeightRegular})
            : LetterTileImage(
                  14, 3, letter,
                  NSColor::colorWithARGB(GetIconColor(card.title, card.url)),
                  NSFont::boldSystemFontOfSize(8)));
  }
  std::u16string badge;
  // A page that is both playing and sleeping shows the playing text, since there is room for one
  // badge.
  if (card.audible) {
    badge = PlayingText();
  } else if (card.sleeping) {
    badge = SleepingText();
  }
  badge_->setStringValue(badge);
  badge_->setHidden(badge.empty());
  title_->setStringValue(card.title);
  setAccessibilityLabel(badge.empty() ? card.title
                                      : card.title + u", " + badge);
  setToolTip(card.title);
  // The badge's width decides how much room the title gets, so new texts need a new layout as well
  // as a redraw.
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexOverviewCard::setThumbnail(const NSImage& thumbnail) {
  // Reports repeat the call with the same or an empty image, so an unchanged one returns here and
  // costs no redraw.
  if (thumbnail.pixels() == thumbnail_.pixels() &&
      thumbnail.IsNull() == thumbnail_.IsNull()) {
    return;
  }
  thumbnail_ = thumbnail;
  setNeedsDisplay(true);
}

// Also drops the pressed state, so a press that leaves the card, or a strip that hides under the
// pointer, does not leave the card drawn dark.
void HalvexOverviewCard::clearHover() {
  hovered_ = false;
  pressed_ = false;
  setNeedsDisplay(true);
}

void HalvexOverviewCard::layout() {
  NSView::layout();
  icon_->setFrame(NSMakeRect(6, 136, 14, 14));
  // Badge and title share the row from x 26 to 202. A badge text 40.2 wide gives 41 + 4 = 45, so
  // the badge starts at 157 and the title gets 202 - 51 - 26 = 125, ending 6 before it. Without a
  // badge the title takes the full 176.
  double badge_width = 0;
  if (!badge_->stringValue().empty()) {
    const NSSize size = mac::SizeOfText(badge_->stringValue(), badge_->font());
    badge_width = std::ceil(size.width) + 4;
    const double h = std::ceil(badge_->fittingSize().height);
    badge_->setFrame(
        NSMakeRect(202 - badge_width, CentredOn(143, h), badge_width, h));
  }
  const double title_width =
      badge_width > 0 ? std::max(202 - (badge_width + 6) - 26, 0.0) : 176;
  const double h = std::ceil(title_->fittingSize().height);
  title_->setFrame(NSMakeRect(26, CentredOn(143, h), title_width, h));
}

void HalvexOverviewCard::drawRect(NSRect) {
  const NSColor accent = NSColor::controlAccentColor();
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // The shadow belongs to the graphics state, so it is set between save and restore; otherwise the
  // thumbnail and the rings would cast it too.
  context->saveGraphicsState();
  NSShadow shadow;
  shadow.shadowColor = NSColor::blackColor().colorWithAlphaComponent(0.12);
  shadow.shadowBlurRadius = 6;
  shadow.shadowOffset = {0, -2};
  shadow.set();
  NSColor::textBackgroundColor().set();
  NSBezierPath::bezierPathWithRoundedRect(kCardPicture, kCardRadius,
                                          kCardRadius)
      .fill();
  context->restoreGraphicsState();
  if (!thumbnail_.IsNull()) {
    // The clip rounds the thumbnail's corners and must be undone before the rings, which partly
    // lie outside the picture.
    context->saveGraphicsState();
    NSBezierPath::bezierPathWithRoundedRect(kCardPicture, kCardRadius,
                                            kCardRadius)
        .addClip();
    context->DrawImage(thumbnail_, kCardPicture);
    context->restoreGraphicsState();
  }
  if (hovered_) {
    NSColor::labelColor().colorWithAlphaComponent(pressed_ ? 0.14 : 0.07).set();
    NSBezierPath::bezierPathWithRoundedRect(kCardPicture, kCardRadius,
                                            kCardRadius)
        .fill();
  }
  // A stroke is centred on its path, so a negative inset moves the ring outside the picture. At
  // inset -4.5 and width 3 it covers 3 to 6 pt outside, reaching the card's edge at 0, and at -1.5
  // it covers 0 to 3. The radius grows with the distance: 8 + 4.5 is 12.5.
  auto ring = [](double inset, double radius, double width,
                 const NSColor& color) {
    NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(
        NSInsetRect(kCardPicture, inset, inset), radius, radius);
    path.lineWidth = width;
    color.set();
    path.stroke();
  };
  // The target's double ring replaces the current page's ring when one card is both.
  if (target_) {
    ring(-4.5, 12.5, 3, accent.colorWithAlphaComponent(0.28));
    ring(-1.5, 9.5, 3, accent);
  } else if (current_) {
    ring(-1, 9, 2, accent);
  } else {
    ring(0.25, 8, 0.5,
         NSColor::labelColor().colorWithAlphaComponent(hovered_ ? 0.3 : 0.18));
  }
}

NSView* HalvexOverviewCard::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexOverviewCard::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  ReplaceHoverTracking(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexOverviewCard::mouseEntered(NSEvent*) {
  hovered_ = true;
  setNeedsDisplay(true);
}

void HalvexOverviewCard::mouseExited(NSEvent*) {
  clearHover();
}

void HalvexOverviewCard::mouseDown(NSEvent*) {
  pressed_ = true;
  setNeedsDisplay(true);
}

void HalvexOverviewCard::mouseUp(NSEvent* event) {
  pressed_ = false;
  setNeedsDisplay(true);
  // Releasing outside the card cancels the click, as with a system button.
  if (NSPointInRect(PointIn(this, event), bounds())) {
    RunClicked();
  }
}

bool HalvexOverviewCard::accessibilityPerformPress() {
  RunClicked();
  return true;
}

void HalvexOverviewCard::RunClicked() {
  // The block may hide the strip and free this card's last reference.
  mac::Strong<HalvexOverviewCard> hold(this);
  // Running a copy keeps the callback and its bound arguments alive even if clicked_ is replaced
  // while it runs.
  base::RepeatingClosure clicked = clicked_;
  if (clicked) {
    clicked.Run();
  }
}

// HalvexOverview ------------------------------------------------------------

HalvexOverview::HalvexOverview(ShellOverviewDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  content_ = mac::Make<HalvexOverviewFlippedView>(NSRect{});
  panel_ = MakeRoundedPanel(content_.get(), kPanelRadius,
                            NSVisualEffectMaterial::kPopover);
  panel_->setHidden(true);
  panel_->setAccessibilityElement(true);
  panel_->setAccessibilityLabel(IsUiLanguageChinese() ? u"底部概览"
                                                      : u"Overview");
  addSubview(panel_.get());

  scroll_ = mac::Make<HalvexOverviewScrollView>(NSRect{});
  scroll_->setDrawsBackground(false);
  scroll_->contentView()->setDrawsBackground(false);
  scroll_->setHasHorizontalScroller(true);
  scroll_->setHasVerticalScroller(false);
  scroll_->setAutohidesScrollers(true);
  scroll_->setVerticalScrollElasticity(NSScrollElasticity::kNone);
  scroll_->setBorderType(NSBorderType::kNoBorder);
  document_ = mac::Make<HalvexOverviewFlippedView>(NSRect{});
  scroll_->setDocumentView(document_.get());
  content_->addSubview(scroll_.get());

  NSClipView* clip = scroll_->contentView();
  // The clip view posts bounds changes just when asked to; without this, scrolling would not lead
  // to new viewport reports.
  clip->setPostsBoundsChangedNotifications(true);
  // The callback holds the overview weakly, so the registration does not keep it alive; the
  // destructor removes the registration.
  scroll_observer_ = NSNotificationCenter::defaultCenter()->addObserverForName(
      NSViewBoundsDidChangeNotification, clip,
      base::BindRepeating(
          [](const mac::Weak<HalvexOverview>& weak, const NSNotification&) {
            if (mac::Strong<HalvexOverview> self = weak.Lock()) {
              self->scrolled();
            }
          },
          mac::Weak<HalvexOverview>(this)));
}

HalvexOverview::~HalvexOverview() {
  NSNotificationCenter::defaultCenter()->removeObserver(scroll_observer_.get());
}

// The view may be retained by others after its bridge is gone. Each use of delegate_ checks for
// null, so such a view still hides but reports nothing.
void HalvexOverview::detachDelegate() {
  delegate_ = nullptr;
}

void HalvexOverview::show() {
  showTakingKeys(true);
}

void HalvexOverview::showWithoutKeys() {
  showTakingKeys(false);
}

// The order matters: shown_ must be true or reportViewport() returns at once, place() gives the
// cards the frames that scrollToCurrent() reads, and the final report should describe the position
// after that scroll. Clearing reported_ makes a list equal to the one from the last showing count
// as new.
void HalvexOverview::showTakingKeys(bool keys) {
  shown_ = true;
  panel_->setHidden(false);
  reported_.clear();
  place();
  scrollToCurrent();
  if (keys && window()) {
    // Remembers who had the keyboard, weakly, so that hide() can give it back without keeping that
    // responder alive.
    previous_responder_ = mac::Weak<NSResponder>(window()->firstResponder());
    window()->makeFirstResponder(this);
  }
  reportViewport();
}

// Safe to repeat: a second call returns before touching thumbnails or focus.
void HalvexOverview::hide() {
  if (!shown_) {
    return;
  }
  shown_ = false;
  panel_->setHidden(true);
  reported_.clear();
  // Both the map and the cards hold the images, so both have to let go for the memory to be freed.
  thumbnails_.clear();
  for (const auto& card : cards_) {
    card->setThumbnail(NSImage());
    card->clearHover();
  }
  NSWindow* w = window();
  mac::Strong<NSResponder> previous = previous_responder_.Lock();
  previous_responder_ = mac::Weak<NSResponder>();
  // Focus is handed back just when the overview itself still has it; if something else took it
  // meanwhile, that stays. A previous responder that is gone, sits in another window or refuses
  // leaves the window itself as first responder.
  if (w && w->firstResponder() == this) {
    auto* view = dynamic_cast<NSView*>(previous.get());
    const bool elsewhere = view && view->window() && view->window() != w;
    if (!previous || elsewhere || !w->makeFirstResponder(previous.get())) {
      w->makeFirstResponder(w);
    }
  }
}

void HalvexOverview::setCards(
    const std::vector<ShellOverviewCard>& cards,
    const std::vector<ShellOverviewGroup>& groups,
    const std::map<std::string, gfx::Image>& favicons) {
  // A tab id repeated in one list keeps a single card, its first.
  model_.clear();
  model_.reserve(cards.size());
  std::set<int32_t> seen;
  for (const ShellOverviewCard& card : cards) {
    // insert() reports false for an id already seen: tabs 4, 7, 4 become 4, 7. The maps keyed by
    // tab id below rely on this.
    if (seen.insert(card.tab_id).second) {
      model_.push_back(card);
    }
  }
  // Headings are rebuilt only for changed groups. place() is needed too, because going between no
  // groups and some changes the band and so the panel's height. cards_ still holds the old views
  // here; the layoutCards() call further down runs once both lists match again.
  if (!SameGroups(groups, groups_)) {
    groups_ = groups;
    rebuildHeadings();
    place();
  }
  std::vector<mac::Strong<HalvexOverviewCard>> views;
  std::map<int32_t, mac::Strong<HalvexOverviewCard>> by_id;
  views.reserve(model_.size());
  for (const ShellOverviewCard& card : model_) {
    mac::Strong<HalvexOverviewCard> view;
    // A tab that stays in the list keeps its view, and with it its hover state and its place in
    // the view tree.
    auto old = cards_by_id_.find(card.tab_id);
    if (old != cards_by_id_.end()) {
      view = old->second;
    } else {
      view = mac::Make<HalvexOverviewCard>(NSRect{});
      // The tab id is bound once, which holds for reused views because they are looked up by that
      // same id. The weak reference avoids a cycle from the overview through its card back to
      // itself.
      view->setClicked(base::BindRepeating(
          [](const mac::Weak<HalvexOverview>& weak, int tab_id) {
            if (mac::Strong<HalvexOverview> self = weak.Lock()) {
              self->chooseTab(tab_id);
            }
          },
          mac::Weak<HalvexOverview>(this), card.tab_id));
      document_->addSubview(view.get());
    }
    NSImage favicon;
    if (!card.icon_key.empty()) {
      auto found = favicons.find(card.icon_key);
      // A missing or empty icon leaves the image null, which makes setCard() draw its fallback.
      if (found != favicons.end() && !found->second.IsEmpty()) {
        favicon = NSImageFromImage(found->second);
      }
    }
    view->setCard(card, favicon);
    auto kept = thumbnails_.find(card.tab_id);
    view->setThumbnail(kept != thumbnails_.end() ? kept->second : NSImage());
    views.push_back(view);
    by_id.emplace(card.tab_id, view);
  }
  // Compares the old map with the new one, so it has to run before cards_by_id_ is replaced. Views
  // of tabs that left the list come out of the document here.
  for (const auto& [tab_id, view] : cards_by_id_) {
    if (!by_id.count(tab_id)) {
      view->removeFromSuperview();
      thumbnails_.erase(tab_id);
    }
  }
  cards_ = std::move(views);
  cards_by_id_ = std::move(by_id);
  // Frames first, then the scroll, then the report, as each step reads the result of the one
  // before. While hidden, the scroll is skipped and reportViewport() returns at once.
  layoutCards();
  if (shown_) {
    scrollToCurrent();
  }
  reportViewport();
}

// An image for a tab that is no longer in the list is ignored, so a late arrival adds no entry to
// the map. A null image removes the stored one.
void HalvexOverview::setThumbnail(const NSImage& thumbnail, int tab_id) {
  HalvexOverviewCard* card = cardForTab(tab_id);
  if (!card) {
    return;
  }
  if (thumbnail.IsNull()) {
    thumbnails_.erase(tab_id);
  } else {
    thumbnails_[tab_id] = thumbnail;
  }
  card->setThumbnail(thumbnail);
}

HalvexOverviewCard* HalvexOverview::cardForTab(int tab_id) const {
  auto found = cards_by_id_.find(tab_id);
  return found != cards_by_id_.end() ? found->second.get() : nullptr;
}

// Hiding first clears shown_, so a second click arriving during the delegate's work returns early.
// It also gives the keyboard back before the delegate acts on the tab.
void HalvexOverview::chooseTab(int tab_id) {
  if (!shown_) {
    return;
  }
  hide();
  if (delegate_) {
    delegate_->ChooseTab(tab_id);
  }
}

void HalvexOverview::dismissFromUser() {
  hide();
  if (delegate_) {
    delegate_->DismissFromUser();
  }
}

// The first target wins over the first current card, even when the current one comes earlier. With
// neither, the strip stays where it is.
void HalvexOverview::scrollToCurrent() {
  const ShellOverviewCard* chosen = nullptr;
  size_t index = 0;
  for (size_t i = 0; i < model_.size() && i < cards_.size(); ++i) {
    if (model_[i].target) {
      chosen = &model_[i];
      index = i;
      break;
    }
  }
  if (!chosen) {
    for (size_t i = 0; i < model_.size() && i < cards_.size(); ++i) {
      if (model_[i].current) {
        chosen = &model_[i];
        index = i;
        break;
      }
    }
  }
  if (!chosen) {
    return;
  }
  const NSRect frame = cards_[index]->frame();
  // The negative inset widens the frame by 12 on each side, so a card at x 500 is asked for from
  // 488 and does not end up flush with the edge.
  scroll_->contentView()->ScrollClipToShow(
      NSInsetRect(frame, -kScrollToMargin, 0));
  scroll_->reflectScrolledClipView(scroll_->contentView());
}

NSImage HalvexOverview::HeadingIcon(size_t group) const {
  const ShellOverviewGroup& g = groups_[group];
  // The image is drawn by this callback when it is needed, not here. It therefore carries its own
  // copy of the group, and reads the appearance at drawing time, falling back to the light one if
  // the overview is gone.
  return NSImage::imageWithSize(
      {16, 16}, true,
      base::BindRepeating(
          [](const mac::Weak<HalvexOverview>& weak, const ShellOverviewGroup& g,
             NSRect rect) {
            mac::Strong<HalvexOverview> self = weak.Lock();
            const NSAppearance appearance =
                self ? self->effectiveAppearance() : NSAppearance::Aqua();
            SpaceTintColor(g.color, g.current, appearance).set();
            NSBezierPath::bezierPathWithRoundedRect(rect, 5, 5).fill();
            const NSColor glyph =
                g.current ? NSColor::whiteColor() : NSColor::labelColor();
            const NSImage symbol = SpaceSymbolImage(g.icon, 9);
            // A symbol is preferred, and text is drawn when the icon has none. Either is centred:
            // a 10 by 8 symbol in the 16 by 16 tile goes to (3, 4).
            if (!symbol.IsNull()) {
              const NSSize size = symbol.size();
              NSGraphicsContext* context = NSGraphicsContext::currentContext();
              const NSRect at = NSMakeRect((rect.size.width - size.width) / 2,
                                           (rect.size.height - size.height) / 2,
                                           size.width, size.height);
              context->DrawTintedImage(symbol, at, glyph);
              return true;
            }
            NSTextAttributes attributes;
            attributes.font = NSFont::systemFontOfSize(9, NSFontWeightSemibold);
            attributes.color = glyph;
            attributes.lineBreak = NSLineBreakByClipping;
            const std::u16string text = OverviewHeadingGlyph(g);
            const NSSize size = mac::SizeOfText(text, attributes.font);
            mac::DrawTextAtPoint(text, attributes,
                                 {(rect.size.width - size.width) / 2,
                                  (rect.size.height - size.height) / 2});
            return true;
          },
          mac::Weak<HalvexOverview>(const_cast<HalvexOverview*>(this)), g));
}

// headings_ and heading_parts_ share the group's index, while separators_ is one behind because
// the first group has none: separator 0 belongs to group 1. The new views have empty frames until
// layoutCards() runs.
void HalvexOverview::rebuildHeadings() {
  for (const auto& heading : headings_) {
    heading->removeFromSuperview();
  }
  for (const auto& separator : separators_) {
    separator->removeFromSuperview();
  }
  headings_.clear();
  heading_parts_.clear();
  separators_.clear();
  for (size_t i = 0; i < groups_.size(); ++i) {
    const ShellOverviewGroup& group = groups_[i];
    auto heading = mac::Make<HalvexOverviewFlippedView>(NSRect{});
    Heading parts;
    parts.icon = mac::Make<NSImageView>(NSMakeRect(0, 1, 16, 16));
    parts.icon->setImage(HeadingIcon(i));
    heading->addSubview(parts.icon.get());
    parts.label = NSTextField::labelWithString(group.name);
    parts.label->setFont(NSFont::systemFontOfSize(12, NSFontWeightSemibold));
    parts.label->setTextColor(group.current ? NSColor::labelColor()
                                            : NSColor::secondaryLabelColor());
    parts.label->setLineBreakMode(NSLineBreakByTruncatingTail);
    parts.label->setUsesSingleLineMode(true);
    heading->addSubview(parts.label.get());
    heading->setAccessibilityElement(true);
    heading->setAccessibilityRole(NSAccessibilityStaticTextRole);
    heading->setAccessibilityLabel(group.name);
    document_->addSubview(heading.get());
    headings_.push_back(heading);
    heading_parts_.push_back(std::move(parts));
    if (i > 0) {
      auto separator = mac::Make<NSView>(NSRect{});
      separator->setWantsLayer(true);
      separator->layer()->backgroundColor =
          NSColor::labelColor().colorWithAlphaComponent(0.12);
      document_->addSubview(separator.get());
      separators_.push_back(separator);
    }
  }
}

NSTextField* HalvexOverview::headingLabel(size_t index) const {
  return index < heading_parts_.size() ? heading_parts_[index].label.get()
                                       : nullptr;
}

NSImageView* HalvexOverview::headingIcon(size_t index) const {
  return index < heading_parts_.size() ? heading_parts_[index].icon.get()
                                       : nullptr;
}

// Without groups there is no band, so the cards start at y 0 and the panel is 24 lower in height.
double HalvexOverview::headingBand() const {
  return groups_.empty() ? 0 : kBand;
}

void HalvexOverview::setFrame(NSRect frame) {
  const NSSize old = this->frame().size;
  NSView::setFrame(frame);
  // The subviews are placed relative to the bounds, so a move without a change of size needs no
  // new layout.
  if (old.width != frame.size.width || old.height != frame.size.height) {
    place();
  }
}

// For 1000 by 600 with groups the panel is 24 + 176 = 200 high and 984 wide, at (8, 392), and the
// scroll view inside it is 976 by 192. The maxima keep widths at 0 or more in a very narrow
// window. layoutCards() comes last because it reads the clip view's new size.
void HalvexOverview::place() {
  const double w = NSWidth(bounds());
  const double h = NSHeight(bounds());
  const double band = headingBand();
  const double panel_width = std::max(w - 2 * kPanelInset, 0.0);
  panel_->setFrame(NSMakeRect(kPanelInset,
                              h - kPanelInset - (band + kStripHeight),
                              panel_width, band + kStripHeight));
  content_->setFrame(panel_->bounds());
  scroll_->setFrame(NSMakeRect(4, 4, std::max(panel_width - 8, 0.0),
                               band + kStripHeight - 8));
  layoutCards();
}

// Spans a heading from start to right_end, but at least the 16 pt of its icon. From 6 to 410 the
// heading is 404 wide and its label, which begins at 22, gets 382; at the minimum width the label
// gets 0.
void HalvexOverview::PlaceHeading(size_t group,
                                  double start,
                                  double right_end) {
  if (group >= headings_.size()) {
    return;
  }
  const double width = std::max(right_end - start, kHeadingMinWidth);
  headings_[group]->setFrame(NSMakeRect(start, 6, width, kHeadingHeight));
  NSTextField* label = heading_parts_[group].label.get();
  const double label_height = std::ceil(label->fittingSize().height);
  label->setFrame(NSMakeRect(22, (kHeadingHeight - label_height) / 2,
                             std::max(width - 22, 0.0), label_height));
}

// Walks the cards once from left to right and closes a heading whenever the group changes. With a
// card width of W and two groups of one card, the first heading runs from 6 to W - 6, the
// separator stands at W + 5.5 and the second card starts at W + 13.
void HalvexOverview::layoutCards() {
  const double band = headingBand();
  const size_t group_count = groups_.size();
  auto group_of = [&](size_t i) -> size_t {
    if (group_count == 0 || i >= model_.size()) {
      return 0;
    }
    // An index past the last group counts as the last one: group 5 of 3 becomes 2.
    return std::min(model_[i].group, group_count - 1);
  };
  double x = 0;
  double heading_start = 0;
  size_t previous = 0;
  for (size_t i = 0; i < cards_.size(); ++i) {
    const size_t group = group_of(i);
    if (i == 0) {
      heading_start = x + 6;
    } else if (group != previous && group_count > 0) {
      PlaceHeading(previous, heading_start, x - 6);
      // Separator g - 1 stands before group g; a group met again (g = 0)
      // has none.
      if (group >= 1 && group - 1 < separators_.size()) {
        separators_[group - 1]->setFrame(NSMakeRect(x + 5.5, 6, 1, band + 146));
      }
      x += kGroupGap;
      heading_start = x + 6;
    }
    cards_[i]->setFrame(
        NSMakeRect(x, band, kOverviewCardWidth, kOverviewCardHeight));
    x += kOverviewCardWidth;
    previous = group;
  }
  // The loop closes a heading when the next group begins, so the last run is still open here.
  if (!cards_.empty() && group_count > 0) {
    PlaceHeading(previous, heading_start, x - 6);
  }
  const NSRect clip = scroll_->contentView()->bounds();
  // The document is at least as wide as the clip, so a short strip fills it and has nothing to
  // scroll.
  document_->setFrame(
      NSMakeRect(0, 0, std::max(x, NSWidth(clip)), NSHeight(clip)));
}

void HalvexOverview::scrolled() {
  reportViewport();
}

// Collects the tabs whose cards touch the visible part, widened by the margin on both sides, and
// tells the delegate when that list differs from the last one. Cards outside lose their
// thumbnails, so one that scrolls back needs a new image through setThumbnail().
void HalvexOverview::reportViewport() {
  if (!shown_) {
    return;
  }
  const NSRect visible =
      NSInsetRect(scroll_->contentView()->documentVisibleRect(),
                  -kOverviewViewportMargin, 0);
  std::vector<int32_t> near;
  for (size_t i = 0; i < cards_.size() && i < model_.size(); ++i) {
    HalvexOverviewCard* card = cards_[i].get();
    const int32_t tab_id = model_[i].tab_id;
    if (NSIntersectsRect(card->frame(), visible)) {
      near.push_back(tab_id);
    } else {
      thumbnails_.erase(tab_id);
      card->setThumbnail(NSImage());
    }
  }
  // Small scroll steps mostly give the same list, so they end here without a call. After reported_
  // was cleared, an empty list also counts as unchanged.
  if (near == reported_) {
    return;
  }
  // Stored before the delegate is called, so a report triggered from inside that call compares
  // with the new list.
  reported_ = near;
  if (delegate_) {
    delegate_->ReportViewport(std::vector<int>(near.begin(), near.end()));
  }
}

// The point is in the superview's coordinates, hence the test against frame() and not bounds().
// While shown, the overview claims its whole area so that presses beside the panel reach
// mouseDown(); while hidden, it lets them through to the views below.
NSView* HalvexOverview::hitTest(NSPoint point) {
  if (!shown_) {
    return nullptr;
  }
  NSView* hit = NSView::hitTest(point);
  if (hit) {
    return hit;
  }
  return NSPointInRect(point, frame()) ? this : nullptr;
}

void HalvexOverview::mouseDown(NSEvent* event) {
  if (!shown_) {
    return;
  }
  // A press beside the panel dismisses the overview; one on the panel between the cards does
  // nothing.
  if (!NSPointInRect(PointIn(this, event), panel_->frame())) {
    dismissFromUser();
  }
}

void HalvexOverview::keyDown(NSEvent* event) {
  constexpr uint64_t kModifiers =
      NSEventModifierFlagShift | NSEventModifierFlagControl |
      NSEventModifierFlagOption | NSEventModifierFlagCommand;
  // Escape with Shift, Control, Option or Command is passed on. Other flags, such as Caps Lock,
  // are masked out and do not stop the dismissal.
  if (event->keyCode() == kEscapeKeyCode &&
      !(event->modifierFlags() & kModifiers)) {
    dismissFromUser();
    return;
  }
  NSView::keyDown(event);
}

void HalvexOverview::cancelOperation(NSObject*) {
  dismissFromUser();
}

// ShellOverviewBridgeMac ----------------------------------------------------

ShellOverviewBridgeMac::ShellOverviewBridgeMac(ShellOverviewDelegate* delegate)
    : native_view_(std::make_unique<ShellNativeViewMac>(
          mac::Make<HalvexOverview>(delegate).get())) {}

ShellOverviewBridgeMac::~ShellOverviewBridgeMac() {
  // The view can outlive the bridge if the view tree still retains it, so the delegate pointer is
  // cleared before the bridge goes.
  overview()->detachDelegate();
}

HalvexOverview* ShellOverviewBridgeMac::overview() const {
  // The cast holds because the constructor puts a HalvexOverview into native_view_.
  return static_cast<HalvexOverview*>(native_view_->view());
}

gfx::NativeView ShellOverviewBridgeMac::GetNativeView() {
  return native_view_.get();
}

void ShellOverviewBridgeMac::SetCards(
    const std::vector<ShellOverviewCard>& cards,
    const std::vector<ShellOverviewGroup>& groups,
    const std::map<std::string, gfx::Image>& favicons) {
  overview()->setCards(cards, groups, favicons);
}

void ShellOverviewBridgeMac::Show() {
  overview()->show();
}

void ShellOverviewBridgeMac::ShowWithoutKeys() {
  overview()->showWithoutKeys();
}

void ShellOverviewBridgeMac::Hide() {
  overview()->hide();
}

bool ShellOverviewBridgeMac::IsShown() {
  return overview()->shown();
}

void ShellOverviewBridgeMac::SetThumbnail(int tab_id, const gfx::Image& image) {
  // An empty image becomes a null one, which setThumbnail() takes as a request to clear the card's
  // picture.
  overview()->setThumbnail(
      image.IsEmpty() ? NSImage() : NSImageFromImage(image), tab_id);
}

std::unique_ptr<ShellOverviewBridge> CreateShellOverviewBridgeMac(
    ShellOverviewDelegate* delegate) {
  return std::make_unique<ShellOverviewBridgeMac>(delegate);
}

}  // namespace halvex
