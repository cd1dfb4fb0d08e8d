/*
 * Boils a downloads record down to one DownloadsSummary and lets two views, a wide line and a
 * round button, draw from it. Each view's update() reads the presenter's record, sets its text and
 * marks, and plays the start effect when the record's start counter differs from the one it
 * stored. A press inside either view ends in the presenter's toggleFromView(). The confirmation
 * card is separate: MakeDownloadsConfirmCard() builds and wires a panel without showing it, and
 * RunDownloadsConfirmPanel() runs that panel modally until one answer arrives through a shared
 * callback.
 */
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_fold_flight_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

std::u16string Count(int64_t n) {
  return base::NumberToString16(n);
}

// `singular` for a count of 1, else `plural`, after the count.
std::u16string Counted(int64_t n,
                       std::u16string_view singular,
                       std::u16string_view plural,
                       std::u16string chinese) {
  // The count is part of both texts, so callers pass the words with their leading space: 1 gives
  // "1 download failed", 3 gives "3 downloads failed".
  return Localized(Count(n) + std::u16string(n == 1 ? singular : plural),
                   std::move(chinese));
}

// State 0 is a download in progress and 1 a paused one. Both count as running, so a paused
// download still keeps the progress bar up.
bool Running(const ShellDownloadItem& item) {
  return item.state == 0 || item.state == 1;
}

// The dot and the alert mark as a summary sets them.
void ShowMarks(const DownloadsSummary& summary,
               NSView* dot,
               HalvexDownloadBang* bang) {
  // A null colour means no dot. SummarizeDownloads() returns before it picks a colour when it sets
  // the alert, so its summaries do not show dot and alert mark together.
  dot->setHidden(summary.dot_color.IsNull());
  if (!summary.dot_color.IsNull()) {
    dot->setWantsLayer(true);
    if (CALayer* layer = dot->layer()) {
      layer->backgroundColor = summary.dot_color;
      // Half of the 7 point side that both views give the dot, which makes the square layer a
      // circle.
      layer->cornerRadius = 3.5;
    }
  }
  bang->setHidden(!summary.alert);
}

mac::Strong<NSView> MakeDot(NSRect frame) {
  auto dot = mac::Make<NSView>(frame);
  dot->setWantsLayer(true);
  if (CALayer* layer = dot->layer()) {
    layer->cornerRadius = 3.5;
  }
  // Starts hidden because there is no colour yet; ShowMarks() reveals the dot on the first update
  // that has one.
  dot->setHidden(true);
  return dot;
}

// The event's location is in window coordinates, and converting from a null view means converting
// from the window. The result can then be tested against the view's own bounds.
bool ReleaseInside(NSView* view, NSEvent* event) {
  const NSPoint at =
      view->convertPointFromView(event->locationInWindow(), nullptr);
  return NSPointInRect(at, view->bounds());
}

}  // namespace

// Works down a fixed order of importance and takes the first match: downloads to review, running
// ones, ones left unfinished from the last time, then the finished list. The first two return
// early, so they carry no dot even when unseen_failed or unseen_complete is set. An empty record
// gives empty text and the default fields.
DownloadsSummary SummarizeDownloads(const ShellDownloads& downloads) {
  DownloadsSummary summary;
  if (downloads.needs_review >= 1) {
    summary.text = Counted(downloads.needs_review, u" download to review",
                           u" downloads to review",
                           Count(downloads.needs_review) + u" 个下载需要确认");
    summary.alert = true;
    return summary;
  }
  // Holds pointers into downloads.items, which stay valid because the record is const here and the
  // vector is dropped on return.
  std::vector<const ShellDownloadItem*> running;
  for (const ShellDownloadItem& item : downloads.items) {
    if (Running(item)) {
      running.push_back(&item);
    }
  }
  if (running.size() == 1) {
    const ShellDownloadItem& item = *running.front();
    const bool paused = item.state == 1;
    summary.text = paused
                       ? Localized(u"Paused ", u"已暂停 ") + item.name
                       : Localized(u"Downloading ", u"正在下载 ") + item.name;
    // A negative percentage means unknown and becomes -1, and anything above 100 is cut to 100, so
    // 150 shows as 100.
    summary.percent = item.percent < 0 ? -1 : std::min(item.percent, 100);
    summary.show_progress = true;
    summary.paused = paused;
    return summary;
  }
  // Several running downloads are summed up by number, paused ones included, and the summary's
  // paused flag keeps its default of false.
  if (running.size() > 1) {
    const std::u16string n = Count(static_cast<int64_t>(running.size()));
    summary.text =
        Localized(u"Downloading " + n + u" files", u"正在下载 " + n + u" 个");
    // The sum is 64 bits wide because an unknown item is still added in and may be as low as
    // INT_MIN; two of those would overflow 32 bits.
    int64_t total = 0;
    bool known = true;
    for (const ShellDownloadItem* item : running) {
      // One item without a percentage makes the whole mean unknown. With 40 and 51 the total is 91
      // and the integer division gives 45; with 40 and -1 the result is -1.
      known = known && item->percent >= 0;
      total += std::min(item->percent, 100);
    }
    summary.percent =
        known
            ? static_cast<int32_t>(total / static_cast<int64_t>(running.size()))
            : -1;
    summary.show_progress = true;
    return summary;
  }
  if (!downloads.unfinished.empty()) {
    const int64_t n = static_cast<int64_t>(downloads.unfinished.size());
    summary.text = Counted(n, u" download didn't finish last time",
                           u" downloads didn't finish last time",
                           u"上次有 " + Count(n) + u" 个下载没完成");
    // Set in this branch alone, so the button's tip changes for this message and is the plain
    // title in the other cases.
    summary.text_as_tip = true;
  } else if (!downloads.items.empty()) {
    int64_t failed = 0;
    int64_t complete = 0;
    for (const ShellDownloadItem& item : downloads.items) {
      failed += item.state == 3;
      complete += item.state == 2;
    }
    // The first item decides which kind of result is told, while the number covers the whole list.
    // With one failure in front of three completed items the text is "1 download failed"; with a
    // completed item in front of the same failure it is "3 downloads done".
    if (downloads.items.front().state == 3) {
      summary.text = Counted(failed, u" download failed", u" downloads failed",
                             Count(failed) + u" 个下载失败");
    } else if (complete >= 2) {
      summary.text = Localized(Count(complete) + u" downloads done",
                               Count(complete) + u" 个下载已完成");
    } else {
      // Reached with fewer than two completed items and no failure in front, for instance a single
      // finished or cancelled download. The name alone says enough.
      summary.text = downloads.items.front().name;
    }
  }
  // The dot depends on the unseen flags and not on the text chosen above. A failure outranks a
  // completion when both are unseen.
  if (downloads.unseen_failed) {
    summary.dot_color = NSColor::systemRedColor();
  } else if (downloads.unseen_complete) {
    summary.dot_color = NSColor::controlAccentColor();
  }
  return summary;
}

void AnimateDownloadStarted(NSView* view,
                            const ShellDownloads& downloads,
                            double radius) {
  if (!view) {
    return;
  }
  // Reduce Motion swaps the flights for a fade that stays in place. Both ways return without
  // waiting for the animation to end.
  if (!NSWorkspace::sharedWorkspace()
           ->accessibilityDisplayShouldReduceMotion()) {
    // One flight from each place a download began; none without origins.
    for (const ShellDownloadOrigin& origin : downloads.origins) {
      StartFoldFlight(origin, view, radius);
    }
    return;
  }
  view->setWantsLayer(true);
  CALayer* base = view->layer();
  if (!base) {
    return;
  }
  auto tint = mac::Make<CALayer>();
  // The layer is placed over the view's whole bounds and given its own bounds from 0, 0, so that
  // it covers the view whatever the origin of the view's bounds is.
  tint->frame = view->bounds();
  tint->bounds = {0, 0, view->bounds().size.width, view->bounds().size.height};
  tint->cornerRadius = radius;
  // labelColor depends on the appearance, while a layer keeps the fixed colour it is given. It is
  // therefore resolved against the view's effective appearance before it is set.
  const SRGBA color =
      NSColor::labelColor().colorWithAlphaComponent(0.2).Resolve(
          view->effectiveAppearance());
  tint->backgroundColor =
      NSColor::colorWithSRGB(color.r, color.g, color.b, color.a);
  // The layer's lasting opacity is 0 and the animation alone makes it visible. Without this the
  // tint would flash back to full strength between the end of the fade and its removal.
  tint->opacity = 0;
  base->addSublayer(tint.get());
  CATransaction::begin();
  // The block has to be set before the animation is added, since a transaction's completion covers
  // the animations added after it. It holds the layer weakly, so a view that goes away during the
  // fade leaves nothing to remove.
  CATransaction::setCompletionBlock(base::BindOnce(
      [](mac::Weak<CALayer> layer) {
        if (CALayer* l = layer.get()) {
          l->removeFromSuperlayer();
        }
      },
      mac::Weak<CALayer>(tint.get())));
  mac::Strong<CABasicAnimation> fade =
      CABasicAnimation::animationWithKeyPath("opacity");
  fade->fromValue = 1;
  fade->toValue = 0;
  fade->duration = 0.7;
  tint->addAnimation(fade.get(), "start");
  CATransaction::commit();
}

// HalvexDownloadsLine --------------------------------------------------------

HalvexDownloadsLine::HalvexDownloadsLine(HalvexDownloadsPresenter* presenter)
    : NSView(NSRect{}), presenter_(presenter) {
  icon_ = mac::Make<NSImageView>(NSRect{});
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      "arrow.down.to.line",
      NSImageSymbolConfiguration{14, NSFontWeightRegular}));
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(icon_.get());
  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(14));
  // Cutting the middle keeps both the leading "Downloading" or "Paused" and the file's extension
  // readable.
  text_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
  addSubview(text_.get());
  percent_ = NSTextField::labelWithString(u"");
  // Digits of equal width keep the number from jittering as it counts up.
  percent_->setFont(
      NSFont::monospacedDigitSystemFontOfSize(12, NSFontWeightRegular));
  percent_->setTextColor(NSColor::secondaryLabelColor());
  percent_->setAlignment(NSTextAlignmentRight);
  addSubview(percent_.get());
  progress_ = mac::Make<HalvexDownloadBar>();
  progress_->setHidden(true);
  addSubview(progress_.get());
  dot_ = MakeDot(NSRect{});
  addSubview(dot_.get());
  bang_ = mac::Make<HalvexDownloadBang>(NSRect{});
  bang_->setHidden(true);
  addSubview(bang_.get());
  setAccessibilityRole(NSAccessibilityButtonRole);
  setAccessibilityLabel(DownloadsTitleText());
}

HalvexDownloadsLine::~HalvexDownloadsLine() = default;

// Sets the strings and hidden flags first and calls layout() after them, because layout() reads
// those very values to decide where the text ends.
void HalvexDownloadsLine::update() {
  const ShellDownloads& downloads = *presenter_->downloads();
  const DownloadsSummary summary = SummarizeDownloads(downloads);
  text_->setStringValue(summary.text);
  percent_->setStringValue(
      summary.show_progress && summary.percent >= 0
          ? base::UTF8ToUTF16(base::StringPrintf("%d%%", summary.percent))
          : u"");
  progress_->setHidden(!summary.show_progress);
  // A hidden bar keeps its old value; it is set again before it is next shown.
  if (summary.show_progress) {
    progress_->setPercent(summary.percent, summary.paused);
  }
  ShowMarks(summary, dot_.get(), bang_.get());
  layout();
  setNeedsDisplay(true);
  // The counter is compared for a difference, not for growth, and is stored even if the line is
  // hidden. A start that happened out of sight is therefore not played later when the line
  // appears. A new line begins at 0, so a first record with counter 1 does play.
  if (downloads.started != started_) {
    started_ = downloads.started;
    if (!isHiddenOrHasHiddenAncestor()) {
      AnimateDownloadStarted(this, downloads, 8);
    }
  }
}

// Positions are in flipped coordinates, with m the vertical middle and r the right edge less a 16
// point margin. For a line of 260 by 40, r is 244 and m is 20.
void HalvexDownloadsLine::layout() {
  const double w = bounds().size.width;
  const double m = bounds().size.height / 2;
  const double r = w - 16;
  icon_->setFrame({16, m - 8, 16, 16});
  percent_->setFrame({r - 40, m - 8, 40, 16});
  dot_->setFrame({r - 9, m - 3.5, 7, 7});
  bang_->setFrame({r - 14, m - 7, 14, 14});
  const bool percent_shown = !percent_->stringValue().empty();
  // The text stops short of whatever stands at the right: 44 points for the percentage, 20 for the
  // alert mark, otherwise 14, which leaves room for the dot. With r at 244 the text ends at 200,
  // 224 or 230.
  const double end = percent_shown       ? r - 44
                     : bang_->isHidden() ? r - 14
                                         : r - 20;
  // The text starts at 40, so a very narrow line would give a negative width; it is held at 0.
  const double width = std::max(end - 40, 0.0);
  const double h = std::ceil(text_->fittingSize().height);
  const bool bar = !progress_->isHidden();
  // With a bar the text's lower edge sits at m + 2, leaving 4 points above the bar at m + 6.
  // Without one the text is centred on m.
  text_->setFrame({40, bar ? m - h + 2 : m - h / 2, width, h});
  progress_->setFrame({40, m + 6, width, 3});
}

void HalvexDownloadsLine::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexDownloadsLine::mouseUp(NSEvent* event) {
  // Toggles only if the press began here and the release is still inside, so dragging off the line
  // before letting go cancels the click.
  const bool toggle = pressed_ && ReleaseInside(this, event);
  pressed_ = false;
  if (toggle) {
    // Keeps the line alive until the call returns, in case toggling makes its owners let go of it.
    mac::Strong<HalvexDownloadsLine> hold(this);
    presenter_->toggleFromView(this);
  }
}

bool HalvexDownloadsLine::accessibilityPerformPress() {
  mac::Strong<HalvexDownloadsLine> hold(this);
  presenter_->toggleFromView(this);
  return true;
}

// HalvexDownloadsButton ------------------------------------------------------

HalvexDownloadsButton::HalvexDownloadsButton(
    HalvexDownloadsPresenter* presenter)
    : NSView(NSRect{0, 0, 22, 22}), presenter_(presenter) {
  // A radius of 11 is half of the 22 point side, so the panel is a circle. It is added first and
  // thus lies beneath the icon and the marks.
  background_ =
      MakeRoundedPanel(nullptr, 11, NSVisualEffectMaterial::kHUDWindow);
  background_->setFrame(bounds());
  background_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  addSubview(background_.get());
  icon_ = mac::Make<NSImageView>(NSRect{4, 4, 14, 14});
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      "arrow.down.to.line",
      NSImageSymbolConfiguration{11, NSFontWeightRegular}));
  icon_->setContentTintColor(NSColor::labelColor());
  addSubview(icon_.get());
  dot_ = MakeDot(NSRect{15, 1, 7, 7});
  addSubview(dot_.get());
  // Reaches past the button on purpose of its frame: from 13 to 25 across and from -3 to 9 down, 3
  // points outside the right and top edges.
  bang_ = mac::Make<HalvexDownloadBang>(NSRect{13, -3, 12, 12});
  bang_->setHidden(true);
  addSubview(bang_.get());
  setToolTip(DownloadsTitleText());
  setAccessibilityRole(NSAccessibilityButtonRole);
  setAccessibilityLabel(DownloadsTitleText());
}

HalvexDownloadsButton::~HalvexDownloadsButton() = default;

void HalvexDownloadsButton::update() {
  const ShellDownloads& downloads = *presenter_->downloads();
  const DownloadsSummary summary = SummarizeDownloads(downloads);
  ShowMarks(summary, dot_.get(), bang_.get());
  const std::u16string tip =
      summary.text_as_tip ? summary.text : DownloadsTitleText();
  setToolTip(tip);
  setAccessibilityLabel(tip);
  setNeedsDisplay(true);
  // Same rule as in the line: the counter is stored whether or not the effect plays. The radius of
  // 11 matches the round shape.
  if (downloads.started != started_) {
    started_ = downloads.started;
    if (!isHiddenOrHasHiddenAncestor()) {
      AnimateDownloadStarted(this, downloads, 11);
    }
  }
}

// NSView's own search would return the icon, a mark or the background under the pointer. Passing
// its result through HitAsWhole() makes the button the target, so the press and release reach the
// handlers below.
NSView* HalvexDownloadsButton::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexDownloadsButton::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexDownloadsButton::mouseUp(NSEvent* event) {
  const bool toggle = pressed_ && ReleaseInside(this, event);
  pressed_ = false;
  if (toggle) {
    mac::Strong<HalvexDownloadsButton> hold(this);
    presenter_->toggleFromView(this);
  }
}

bool HalvexDownloadsButton::accessibilityPerformPress() {
  mac::Strong<HalvexDownloadsButton> hold(this);
  presenter_->toggleFromView(this);
  return true;
}

// HalvexDownloadsConfirmPanel ------------------------------------------------

HalvexDownloadsConfirmPanel::HalvexDownloadsConfirmPanel(NSRect frame)
    : NSPanel(frame, NSWindowStyleMaskBorderless) {}

// Key codes 36 and 76 are Return and the keypad's Enter, and 53 is Escape. Other keys go on to
// NSPanel.
void HalvexDownloadsConfirmPanel::keyDown(NSEvent* event) {
  switch (event->keyCode()) {
    case 36:
    case 76:
      // Runs a local copy, so the closure stays valid even if the call replaces the panel's key or
      // frees the panel. With no default key the press is swallowed.
      if (base::RepeatingClosure key = default_key_) {
        key.Run();
      }
      return;
    case 53:
      cancelOperation(nullptr);
      return;
    default:
      NSPanel::keyDown(event);
  }
}

void HalvexDownloadsConfirmPanel::cancelOperation(NSObject*) {
  // Falls back to the default key when no cancel key was set; with neither, nothing happens.
  base::RepeatingClosure key = cancel_key_ ? cancel_key_ : default_key_;
  if (key) {
    key.Run();
  }
}

DownloadsConfirmCard MakeDownloadsConfirmCard(
    NSWindow* parent,
    const ShellConfirmRequest& texts,
    base::RepeatingCallback<void(int)> answer) {
  DownloadsConfirmCard card;
  // An empty merge text means the request has two choices. It decides the number of pills, their
  // order, which one is primary and what Return answers.
  const bool merge = !texts.merge.empty();
  card.title = NSTextField::labelWithString(texts.title);
  card.title->setFont(NSFont::systemFontOfSize(13, NSFontWeightSemibold));
  card.title->setLineBreakMode(NSLineBreakByTruncatingTail);
  card.message = NSTextField::wrappingLabelWithString(texts.message);
  card.message->setFont(NSFont::systemFontOfSize(12));
  card.message->setTextColor(NSColor::secondaryLabelColor());
  card.message->setSelectable(false);
  card.confirm = mac::Make<HalvexDownloadPill>(texts.confirm, false);
  card.cancel = mac::Make<HalvexDownloadPill>(texts.cancel, !merge);
  if (merge) {
    card.merge = mac::Make<HalvexDownloadPill>(texts.merge, true);
  }

  double width = 340;
  if (merge) {
    // The 44 points are two side margins of 14 and two gaps of 8 between three pills. The card
    // keeps its width of 340 unless the pills need more.
    const double pills = card.confirm->fittingSize().width +
                         card.cancel->fittingSize().width +
                         card.merge->fittingSize().width + 44;
    if (pills >= 340) {
      width = pills;
    }
  }
  const double text_width = width - 28;
  const double title_height = std::ceil(card.title->fittingSize().height);
  card.title->setFrame({14, 14, text_width, title_height});
  const double message_y = 14 + title_height + 4;
  // The message wraps, so its height is measured at the final text width with a height limit too
  // large to matter. This is why the card's width must be settled first.
  const double message_height = std::ceil(
      card.message->cellSizeForBounds({0, 0, text_width, 1e6}).height);
  card.message->setFrame({14, message_y, text_width, message_height});
  const double row = message_y + message_height + 12;
  // Places a pill with its right edge at `end` and returns the right edge for the next one, 8
  // points further left. A pill 60 wide ending at 326 starts at 266, and the next ends at 258.
  auto place = [row](HalvexDownloadPill* pill, double end) {
    const NSSize size = pill->fittingSize();
    pill->setFrame({end - size.width, row, size.width, size.height});
    return end - size.width - 8;
  };
  double end = width - 14;
  // Filled from the right, so the primary pill, merge or else cancel, ends up in the right corner.
  if (merge) {
    end = place(card.merge.get(), end);
    end = place(card.confirm.get(), end);
    place(card.cancel.get(), end);
  } else {
    end = place(card.cancel.get(), end);
    place(card.confirm.get(), end);
  }
  const double height = row + card.cancel->fittingSize().height + 14;

  auto container = mac::Make<HalvexFlippedView>(NSRect{0, 0, width, height});
  container->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  for (NSView* view : std::initializer_list<NSView*>{
           card.title.get(), card.message.get(), card.confirm.get(),
           card.cancel.get(), card.merge.get()}) {
    // The merge pointer is null when the request has two choices.
    if (view) {
      container->addSubview(view);
    }
  }
  mac::Strong<NSView> background;
  if (mac::MacOSMajorVersion() >= kGlassMajorVersion) {
    auto glass = mac::Make<NSGlassEffectView>(NSRect{0, 0, width, height});
    glass->setStyle(NSGlassEffectViewStyle::kRegular);
    glass->setCornerRadius(12);
    auto holder = mac::Make<NSView>(NSRect{0, 0, width, height});
    // The window background at 72 % under the controls.
    auto box = mac::Make<HalvexPanelTint>(NSRect{0, 0, width, height});
    box->setWantsLayer(true);
    box->layer()->cornerRadius = 12;
    box->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    // The tint goes in before the controls so that it lies behind them.
    holder->addSubview(box.get());
    holder->addSubview(container.get());
    glass->setContentView(holder.get());
    background = glass;
  } else {
    auto effect = mac::Make<NSVisualEffectView>(NSRect{0, 0, width, height});
    effect->setMaterial(NSVisualEffectMaterial::kMenu);
    effect->setBlendingMode(NSVisualEffectBlendingMode::kBehindWindow);
    effect->setState(NSVisualEffectState::kActive);
    effect->setWantsLayer(true);
    effect->layer()->cornerRadius = 12;
    // Clips the effect view to its rounded corners.
    effect->layer()->masksToBounds = true;
    effect->addSubview(container.get());
    background = effect;
  }

  const NSRect parent_frame = parent ? parent->frame() : NSRect{};
  // Screen coordinates grow upwards, so the card's top lies 32 % of the parent's height below its
  // upper edge. A parent at 100, 100 of 800 by 600 puts the top at 700 - 192 = 508 and the centre
  // at 500. A null parent counts as an empty rectangle at the origin.
  const double top = NSMaxY(parent_frame) - parent_frame.size.height * 0.32;
  card.card = {std::round(NSMidX(parent_frame) - width / 2),
               std::round(top - height), width, height};
  // The panel is clear and 40 points larger than the card on each side, which leaves space for
  // what ShadowWrap() puts around it. The window's own shadow is turned off below.
  card.panel =
      mac::Make<HalvexDownloadsConfirmPanel>(NSInsetRect(card.card, -40, -40));
  HalvexDownloadsConfirmPanel* panel = card.panel.get();
  panel->setReleasedWhenClosed(false);
  panel->setOpaque(false);
  panel->setBackgroundColor(NSColor::clearColor());
  panel->setHasShadow(false);
  panel->setHidesOnDeactivate(false);
  panel->setContentView(ShadowWrap(background.get(), 12).get());

  auto answers = [](base::RepeatingCallback<void(int)> answer, int value) {
    answer.Run(value);
  };
  card.confirm->setAction(base::BindRepeating(answers, answer, 1));
  card.cancel->setAction(base::BindRepeating(answers, answer, 0));
  if (merge) {
    card.merge->setAction(base::BindRepeating(answers, answer, 2));
  }
  // Return takes the merge answer if there is one and otherwise cancels, so it does not confirm in
  // either case. Confirming needs its pill.
  panel->setDefaultKey(base::BindRepeating(answers, answer, merge ? 2 : 0));
  panel->setCancelKey(base::BindRepeating(answers, answer, 0));
  return card;
}

// Blocks in a nested modal loop, so other tasks and events can run before it returns. Without a
// parent it answers 0 at once and shows nothing.
int RunDownloadsConfirmPanel(NSWindow* parent,
                             const ShellConfirmRequest& texts) {
  if (!parent) {
    return 0;
  }
  // What the panel's controls answer; shared so that a control running
  // after the call has returned finds it still there.
  struct Answer {
    int value = 0;
    bool done = false;
  };
  auto state = std::make_shared<Answer>();
  auto answer = base::BindRepeating(
      [](std::shared_ptr<Answer> state, int value) {
        // The first answer wins. A later one, such as the parent closing just after a click,
        // changes nothing and does not call stopModal() again.
        if (state->done) {
          return;
        }
        state->done = true;
        state->value = value;
        NSApp->stopModal();
      },
      state);
  DownloadsConfirmCard card = MakeDownloadsConfirmCard(parent, texts, answer);
  HalvexDownloadsConfirmPanel* panel = card.panel.get();
  // The parent may close, and be freed, while the loop runs.
  mac::Weak<NSWindow> weak_parent(parent);
  // As a child window the panel moves with its parent and stays above it.
  parent->addChildWindow(panel, NSWindowOrderingMode::kAbove);
  NSApp->activate();
  panel->makeKeyAndOrderFront(nullptr);

  NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
  mac::Weak<HalvexDownloadsConfirmPanel> weak_panel(panel);
  // If the parent takes the key status, for instance after a click on it, the panel takes it back
  // so that Return and Escape still reach the card.
  mac::Strong<NSObject> key_observer = center->addObserverForName(
      NSWindowDidBecomeKeyNotification, parent,
      base::BindRepeating(
          [](mac::Weak<HalvexDownloadsConfirmPanel> panel,
             const NSNotification&) {
            if (HalvexDownloadsConfirmPanel* p = panel.get()) {
              p->makeKeyWindow();
            }
          },
          weak_panel));
  // The parent closing ends the run with the safe answer.
  mac::Strong<NSObject> close_observer = center->addObserverForName(
      NSWindowWillCloseNotification, parent,
      base::BindRepeating([](base::RepeatingCallback<void(int)> answer,
                             const NSNotification&) { answer.Run(0); },
                          answer));
  NSApp->runModalForWindow(panel);
  // The observers go before the panel is ordered out. Otherwise the parent becoming key at that
  // moment could make the closing panel key again.
  center->removeObserver(key_observer.get());
  center->removeObserver(close_observer.get());
  if (NSWindow* still = weak_parent.get()) {
    still->removeChildWindow(panel);
  }
  panel->orderOut(nullptr);
  // The loop can also end without an answer, and that counts as cancel.
  return state->done ? state->value : 0;
}

}  // namespace halvex
