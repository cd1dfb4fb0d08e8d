/*
 * Shows the page that is playing sound as one row and reports clicks, button presses and menu
 * choices as callbacks carrying a tab id. setItems stores the list, refreshes the subviews from
 * its first record and requests a layout, which places the buttons from the right edge inwards and
 * leaves the rest to the text. Buttons and menu items send selectors to performAction, which
 * routes them to the click methods; those read the stored list at that moment. The bars apply
 * colour and animation only in their own layout, so a state change there just requests one.
 */
#include "halvex/browser/ui/mac/shell_now_playing_mac.h"

#include <algorithm>
#include <cmath>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_workspace.h"

namespace halvex {

namespace {

// Indexed together with bars_ in layout, so it needs an entry for each bar.
constexpr double kBarHeights[] = {5, 9, 7};

NSImage Symbol(const char* name, double size) {
  return NSImage::imageWithSystemSymbolName(
      name, NSImageSymbolConfiguration{size, NSFontWeightMedium});
}

// `color` as it shows under `view`'s appearance, for layers.
NSColor ResolvedFor(const NSColor& color, const NSView* view) {
  // The result is a fixed sRGB value that no longer adapts, so it has to be computed again after
  // each appearance change.
  const SRGBA rgba = color.Resolve(view->effectiveAppearance());
  return NSColor::colorWithSRGB(rgba.r, rgba.g, rgba.b, rgba.a);
}

// Names what a click will do, not the current state: a playing page gets "Pause". The button and
// the context menu share it, so they agree.
std::u16string PlayPauseWords(bool playing) {
  return playing ? Localized(u"Pause", u"暂停") : Localized(u"Play", u"播放");
}

std::u16string PictureInPictureWords(bool in_picture_in_picture) {
  return in_picture_in_picture
             ? Localized(u"Bring Back from Picture in Picture", u"收回画中画")
             : Localized(u"Picture in Picture", u"画中画");
}

}  // namespace

// HalvexSoundBars ------------------------------------------------------------

HalvexSoundBars::HalvexSoundBars(NSRect frame) : NSView(frame) {
  // The layer has to exist before the bars can be added to it.
  setWantsLayer(true);
  for (mac::Strong<CALayer>& bar : bars_) {
    bar = mac::Make<CALayer>();
    layer()->addSublayer(bar.get());
  }
}

HalvexSoundBars::~HalvexSoundBars() = default;

void HalvexSoundBars::setPlaying(bool playing) {
  // Nothing visible changes until the next layout, which reads this flag.
  playing_ = playing;
  setNeedsLayout(true);
}

void HalvexSoundBars::viewDidChangeEffectiveAppearance() {
  setNeedsLayout(true);
}

void HalvexSoundBars::layout() {
  const NSColor color = ResolvedFor(
      playing_ ? NSColor::controlAccentColor() : NSColor::secondaryLabelColor(),
      this);
  // The motion setting is read at each layout, so a change to it shows at the next one.
  const bool animate =
      playing_ &&
      !NSWorkspace::sharedWorkspace()->accessibilityDisplayShouldReduceMotion();
  for (size_t i = 0; i < bars_.size(); ++i) {
    CALayer* bar = bars_[i].get();
    bar->backgroundColor = color;
    bar->bounds = NSMakeRect(0, 0, 3, kBarHeights[i]);
    // x comes to 3.5, 8.5 and 13.5; a step of 5 for bars 3 wide leaves 2 points between
    // neighbours.
    bar->position = NSPoint{3.5 + 5.0 * static_cast<double>(i), 2};
    // Runs before the check below, so a bar that stops playing loses its endless animation and
    // rests at its height from kBarHeights.
    bar->removeAllAnimations();
    if (!animate) {
      continue;
    }
    mac::Strong<CABasicAnimation> grow =
        CABasicAnimation::animationWithKeyPath("bounds.size.height");
    // Every bar swings between 4 and 12 whatever its resting height; with the reversal one full
    // cycle takes 0.9 s.
    grow->fromValue = 4;
    grow->toValue = 12;
    grow->duration = 0.45;
    grow->autoreverses = true;
    grow->repeatCount = HUGE_VAL;
    // Starts the bars 0, 0.3 and 0.6 s into the 0.9 s cycle, a third apart, so they don't move in
    // step.
    grow->timeOffset = 0.3 * static_cast<double>(i);
    grow->timingFunction = CAMediaTimingFunction::functionWithName(
        CAMediaTimingFunctionName::kEaseInEaseOut);
    bar->addAnimation(grow.get(), "sound");
  }
}

// HalvexNowPlayingLine -------------------------------------------------------

HalvexNowPlayingLine::HalvexNowPlayingLine(NSRect frame) : NSView(frame) {
  bars_ = mac::Make<HalvexSoundBars>();
  addSubview(bars_.get());

  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(14));
  text_->setLineBreakMode(NSLineBreakByTruncatingTail);
  addSubview(text_.get());

  count_ = mac::Make<NSButton>();
  count_->setTitle(u"");
  count_->setTarget(this);
  count_->setAction(SEL("countClicked:"));
  count_->setBordered(false);
  count_->setWantsLayer(true);
  // Half of the 16-point height set in layout, which gives round ends. The fill colour comes
  // later, from viewDidChangeEffectiveAppearance.
  count_->layer()->cornerRadius = 8;
  addSubview(count_.get());

  play_button_ = button(SEL("playClicked:"));
  pip_button_ = button(SEL("pipClicked:"));
  pip_button_->setImage(Symbol("pip", 12));

  // The row itself acts as one button for assistive tools; accessibilityPerformPress does what a
  // click does.
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityButtonRole);
}

HalvexNowPlayingLine::~HalvexNowPlayingLine() = default;

mac::Strong<NSButton> HalvexNowPlayingLine::button(SEL action) {
  mac::Strong<NSButton> made = mac::Make<NSButton>();
  made->setBordered(false);
  made->setTitle(u"");
  made->setImage(Symbol("pause.fill", 11));
  // With no visible title, the button depends on setItems for its tooltip and accessibility label.
  made->setImageOnly(true);
  made->setTarget(this);
  made->setAction(action);
  made->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(made.get());
  return made;
}

void HalvexNowPlayingLine::setItems(const std::vector<ShellNowPlaying>& items) {
  // Stored before the empty check, so after an empty list the click methods find nothing to act on
  // even though the old texts remain.
  items_ = items;
  if (items_.empty()) {
    return;
  }
  const ShellNowPlaying& first = items_.front();
  // Titles and sites are shown as they are, never read as formats.
  std::vector<NSTextRun> runs = {{first.title, NSColor::labelColor()}};
  if (!first.site.empty()) {
    runs.push_back({u" · " + first.site, NSColor::secondaryLabelColor()});
  }
  text_->setAttributedStringValue(std::move(runs));

  bars_->setPlaying(first.playing);

  play_button_->setImage(
      Symbol(first.playing ? "pause.fill" : "play.fill", 11));
  play_button_->setToolTip(PlayPauseWords(first.playing));
  play_button_->setAccessibilityLabel(PlayPauseWords(first.playing));

  pip_button_->setHidden(!first.has_video);
  pip_button_->setContentTintColor(first.in_picture_in_picture
                                       ? NSColor::controlAccentColor()
                                       : NSColor::secondaryLabelColor());
  pip_button_->setToolTip(PictureInPictureWords(first.in_picture_in_picture));
  pip_button_->setAccessibilityLabel(
      PictureInPictureWords(first.in_picture_in_picture));

  // Only visibility depends on the count; title and tooltip are set regardless, so a single page
  // gives a hidden "1".
  count_->setHidden(items_.size() < 2);
  count_->setAttributedTitle(
      base::NumberToString16(items_.size()),
      NSFont::monospacedDigitSystemFontOfSize(10.5, NSFontWeightSemibold),
      NSColor::secondaryLabelColor());
  // Can't wrap below zero, because an empty list has already returned.
  const std::u16string more = base::NumberToString16(items_.size() - 1);
  count_->setToolTip(Localized(u"" + more + u" more pages playing sound",
                               u"还有 " + more + u" 个网页在出声"));

  setAccessibilityLabel(
      Localized(u"Now playing: " + first.title + u", " + first.site,
                u"正在播放：" + first.title + u"，" + first.site));
  // Button visibility and the width of the count title decide where everything sits, so new items
  // need a new layout.
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexNowPlayingLine::choose(size_t index) {
  // Running an unset callback would crash, so both the index and the block are checked.
  if (index < items_.size() && chosen_) {
    chosen_.Run(items_[index].tab_id);
  }
}

void HalvexNowPlayingLine::playClicked() {
  if (!items_.empty() && play_pause_) {
    play_pause_.Run(items_.front().tab_id);
  }
}

void HalvexNowPlayingLine::pipClicked() {
  if (!items_.empty() && pip_) {
    pip_.Run(items_.front().tab_id);
  }
}

mac::Strong<NSMenu> HalvexNowPlayingLine::countMenu() {
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>();
  for (const ShellNowPlaying& page : items_) {
    std::u16string title = page.title;
    if (!page.site.empty()) {
      title += u" · " + page.site;
    }
    NSMenuItem* item = menu->addItemWithTitle(std::move(title));
    item->setImage(
        Symbol(page.playing ? "speaker.wave.2.fill" : "pause.fill", 11));
    // The page's tab id, not its place: the list may be replaced while the
    // menu is open.
    item->setTag(page.tab_id);
    item->setTarget(this);
    item->setActionSelector(SEL("menuChosen:"));
  }
  return menu;
}

void HalvexNowPlayingLine::countClicked() {
  // The menu stays open inside this call, and a choice runs host code that may drop the line; this
  // reference keeps it alive until the return.
  mac::Strong<HalvexNowPlayingLine> hold(this);
  mac::Strong<NSMenu> menu = countMenu();
  menu->popUpMenuPositioningItem(nullptr, count_->frame().origin, this);
}

void HalvexNowPlayingLine::menuChosen(NSMenuItem* item) {
  if (!item || !chosen_) {
    return;
  }
  // Found again by id in the current list: if the page has left it, the choice does nothing.
  // Returning right after the callback matters, as the callback may replace items_ and end the
  // validity of the loop's reference.
  const int32_t tab_id = item->tag();
  for (const ShellNowPlaying& page : items_) {
    if (page.tab_id == tab_id) {
      chosen_.Run(tab_id);
      return;
    }
  }
}

mac::Strong<NSMenu> HalvexNowPlayingLine::menuForEvent(NSEvent*) {
  if (items_.empty()) {
    return nullptr;
  }
  const ShellNowPlaying& first = items_.front();
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>();
  // Uses the same selector names as the buttons, so performAction serves both; a name without a
  // branch there would go to NSView.
  auto add = [&](std::u16string title, const char* action) {
    NSMenuItem* item = menu->addItemWithTitle(std::move(title));
    item->setKeyEquivalent(u"");
    item->setTarget(this);
    item->setActionSelector(SEL(action));
  };
  add(Localized(u"Go to This Page", u"回到这个网页"), "backClicked:");
  add(PlayPauseWords(first.playing), "playClicked:");
  if (first.has_video) {
    add(PictureInPictureWords(first.in_picture_in_picture), "pipClicked:");
  }
  return menu;
}

void HalvexNowPlayingLine::rightMouseDown(NSEvent* event) {
  mac::Strong<HalvexNowPlayingLine> hold(this);
  mac::Strong<NSMenu> menu = menuForEvent(event);
  if (menu) {
    menu->popUpMenuPositioningItem(
        nullptr, convertPointFromView(event->locationInWindow(), nullptr),
        this);
  }
}

// The single entry point for button and menu actions. It returns true for a known selector even
// when the click method had nothing to do.
bool HalvexNowPlayingLine::performAction(SEL action, NSObject* sender) {
  if (action == SEL("playClicked:")) {
    playClicked();
  } else if (action == SEL("pipClicked:")) {
    pipClicked();
  } else if (action == SEL("countClicked:")) {
    countClicked();
  } else if (action == SEL("backClicked:")) {
    backClicked();
  } else if (action == SEL("menuChosen:")) {
    menuChosen(dynamic_cast<NSMenuItem*>(sender));
  } else {
    return NSView::performAction(action, sender);
  }
  return true;
}

void HalvexNowPlayingLine::viewDidChangeEffectiveAppearance() {
  count_->layer()->backgroundColor =
      ResolvedFor(NSColor::labelColor().colorWithAlphaComponent(0.08), this);
}

void HalvexNowPlayingLine::viewDidMoveToWindow() {
  // The constructor sets no fill for the count button, so this gives it its first colour.
  viewDidChangeEffectiveAppearance();
}

void HalvexNowPlayingLine::layout() {
  const NSSize size = bounds().size;
  const double mid = size.height / 2;
  // x is the right edge of the space still free. At width 300 with video, picture in picture
  // starts at 266, play at 240, and the count button ends at 236.
  double x = size.width - 10;
  bars_->setFrame(NSMakeRect(16, mid - 8, 16, 16));
  if (!pip_button_->isHidden()) {
    pip_button_->setFrame(NSMakeRect(x - 24, mid - 12, 24, 24));
    x -= 26;
  }
  play_button_->setFrame(NSMakeRect(x - 24, mid - 12, 24, 24));
  x -= 28;
  if (!count_->isHidden()) {
    const double title =
        std::ceil(mac::SizeOfText(count_->title(), count_->font()).width);
    // One digit still gets an 18-point pill; longer counts grow with their text plus 10.
    const double w = std::max(title + 10, 18.0);
    count_->setFrame(NSMakeRect(x - w, mid - 8, w, 16));
    x -= w + 6;
  }
  const double h = std::ceil(text_->fittingSize().height);
  // Starts after the bars, which end at 32, and shrinks to zero width rather than going negative
  // in a narrow row.
  text_->setFrame(NSMakeRect(40, mid - h / 2, std::max(x - 40, 0.0), h));
}

void HalvexNowPlayingLine::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexNowPlayingLine::mouseUp(NSEvent* event) {
  const bool pressed = pressed_;
  // Cleared on every release, inside or out, and before the callback, after which no member is
  // touched.
  pressed_ = false;
  if (pressed &&
      NSPointInRect(convertPointFromView(event->locationInWindow(), nullptr),
                    bounds())) {
    choose(0);
  }
}

bool HalvexNowPlayingLine::accessibilityPerformPress() {
  choose(0);
  return true;
}

}  // namespace halvex
