/*
 * Shows the browser's downloads in a popup list and passes the user's clicks back to a delegate.
 * Data enters through setDownloads(), which stores the snapshot and, while the popup is open,
 * makes the list rebuild itself with reload(); showFromView() also reloads before it opens the
 * popup. reload() reuses row and title views by id, and a row turns its item's numeric state into
 * icons, buttons, height and click actions. A click on a row's buttons leaves the stored item as
 * it is: it goes through the presenter to the delegate, and the row changes when the next snapshot
 * arrives. Rows and list hold the presenter weakly.
 */
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

constexpr double kListWidth = 360;
// Cap on the height of the scrolled part alone. The header and footer are added on top, so the
// list is at most 420 + 34 + 6 = 460 high.
constexpr double kMaxVisible = 420;
constexpr double kHeaderHeight = 34;
constexpr double kFooter = 6;
constexpr double kTitleHeight = 28;
// Distance the pointer must travel from the press before a row starts a file drag; a shorter
// movement still counts as a click.
constexpr double kDragDistance = 4;
constexpr double kHoverDelay = 0.3;

const NSColor& OrangeColor() {
  static const NSColor orange =
      NSColor::colorWithSRGB(199 / 255.0, 138 / 255.0, 0, 1);
  return orange;
}

// Scheduling, cancelling and performAction() must all use the same selector, or a pending refresh
// would be neither cancelled nor recognised.
SEL RefreshHoverSelector() {
  return SEL("refreshHover");
}

mac::Strong<NSTextField> Label(const std::u16string& text,
                               NSFont font,
                               NSColor color,
                               NSLineBreakMode mode) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(text);
  label->setFont(font);
  label->setTextColor(std::move(color));
  label->setLineBreakMode(mode);
  return label;
}

// The button reports to its target by selector, so an action passed here also needs a branch in
// HalvexDownloadsList::performAction().
mac::Strong<NSButton> HeaderButton(const std::u16string& title,
                                   NSObject* target,
                                   SEL action) {
  mac::Strong<NSButton> button =
      NSButton::buttonWithTitle(title, target, action);
  button->setBordered(false);
  button->setAttributedTitle(title, NSFont::systemFontOfSize(12),
                             NSColor::controlAccentColor());
  return button;
}

// Measures with the same 12-point system font that HeaderButton() sets. Change both together, or
// the header buttons get the wrong width.
double TitleWidth(const std::u16string& text) {
  return std::ceil(mac::SizeOfText(text, NSFont::systemFontOfSize(12)).width);
}

}  // namespace

std::u16string DownloadsTitleText() {
  return Localized(u"Downloads", u"下载");
}

// HalvexDownloadsPresenter ---------------------------------------------------

HalvexDownloadsPresenter::HalvexDownloadsPresenter() = default;

HalvexDownloadsPresenter::~HalvexDownloadsPresenter() {
  if (popup_) {
    // Going away is no user's closing: nobody is told.
    popup_->setClosed(base::RepeatingClosure());
    popup_->close();
  }
  if (list_) {
    // A delayed hover refresh may still be queued on the list, so it is withdrawn along with the
    // presenter.
    mac::CancelPreviousPerformRequests(list_.get(), RefreshHoverSelector());
  }
}

// Looks at the flat items list, while reload() draws from groups. A snapshot with groups but with
// no items and nothing unfinished counts as empty.
bool HalvexDownloadsPresenter::HasAnything() const {
  return !downloads_.items.empty() || !downloads_.unfinished.empty();
}

bool HalvexDownloadsPresenter::isShown() const {
  return popup_ && popup_->isShown();
}

// Needs both list_ and popup_, so call it only after showFromView() has created them. The popup
// must already have its new size, since the list copies the content's bounds.
void HalvexDownloadsPresenter::FitPopupToList() {
  list_->view()->setFrame(popup_->content()->bounds());
}

// The snapshot is stored even while the popup is closed, because showFromView() reads it on the
// next opening. An open popup is reloaded at once, or closed if the new snapshot leaves nothing to
// show.
void HalvexDownloadsPresenter::setDownloads(const ShellDownloads& downloads) {
  downloads_ = downloads;
  if (!isShown()) {
    return;
  }
  if (!HasAnything()) {
    closeList();
    return;
  }
  list_->reload();
  const NSSize wanted = list_->preferredContentSize();
  // The popup is resized only when the wanted size differs, so a progress update that keeps the
  // row heights leaves the window alone.
  if (!(wanted == popup_->content()->bounds().size)) {
    popup_->setWidth(wanted.width, wanted.height);
    FitPopupToList();
    // reload() worked out the hover before the popup was resized, so it is worked out again later.
    // Cancelling first leaves one pending refresh when updates come quickly, timed from the last
    // resize.
    mac::CancelPreviousPerformRequests(list_.get(), RefreshHoverSelector());
    mac::PerformAfterDelay(list_.get(), RefreshHoverSelector(), kHoverDelay);
  }
}

// Does nothing if the popup is already open, there is nothing to list, or the anchor is not in a
// window. The list and popup are built on the first opening and reused afterwards.
void HalvexDownloadsPresenter::showFromView(NSView* anchor) {
  if (isShown() || !HasAnything() || !anchor || !anchor->window()) {
    return;
  }
  if (!list_) {
    list_ = mac::Make<HalvexDownloadsList>(this);
    popup_ = mac::Make<HalvexBarPopup>();
    // The popup belongs to the presenter, so the callback holds the presenter weakly; a strong
    // reference would make the two keep each other alive.
    popup_->setClosed(base::BindRepeating(
        [](mac::Weak<HalvexDownloadsPresenter> weak) {
          if (HalvexDownloadsPresenter* presenter = weak.get()) {
            presenter->listClosed();
          }
        },
        mac::Weak<HalvexDownloadsPresenter>(this)));
    popup_->content()->addSubview(list_->view());
  }
  // The stored snapshot may have changed while the popup was closed, so the rows are rebuilt
  // before their size is asked for.
  list_->reload();
  const NSSize wanted = list_->preferredContentSize();
  popup_->setWidth(wanted.width);
  popup_->showAbove(anchor, wanted.height);
  FitPopupToList();
  // The hover found by reload() dates from before the popup was on screen. A zero delay runs the
  // refresh from the run loop, once this call has returned.
  mac::PerformAfterDelay(list_.get(), RefreshHoverSelector(), 0);
  if (delegate_) {
    delegate_->MarkDownloadsSeen();
  }
  // Tested again because the call above runs delegate code, which may have detached the delegate.
  if (delegate_) {
    delegate_->SetDownloadsListShown(true);
  }
}

void HalvexDownloadsPresenter::toggleFromView(NSView* anchor) {
  if (isShown()) {
    closeList();
  } else {
    showFromView(anchor);
  }
}

// Does not tell the delegate itself. That happens in listClosed(), which the popup's closed
// callback runs, so other ways of closing the popup can share the same path.
void HalvexDownloadsPresenter::closeList() {
  if (popup_) {
    popup_->close();
  }
}

void HalvexDownloadsPresenter::listClosed() {
  if (delegate_) {
    delegate_->SetDownloadsListShown(false);
  }
}

// HalvexDownloadAct ----------------------------------------------------------

HalvexDownloadAct::HalvexDownloadAct(NSRect frame)
    : HalvexExtensionPressable(frame) {
  setTrackAlways(true);
  image_ = mac::Make<NSImageView>(NSRect{});
  image_->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(image_.get());
}

void HalvexDownloadAct::setSymbol(const std::string& symbol,
                                  const std::u16string& tip) {
  // The image is rebuilt only for a new symbol name, but the tip is set every time: "xmark" stays
  // the same while its meaning goes from Cancel to Remove from List.
  if (symbol != symbol_) {
    symbol_ = symbol;
    image_->setImage(NSImage::imageWithSystemSymbolName(
        symbol, NSImageSymbolConfiguration{13, NSFontWeightRegular}));
  }
  setToolTip(tip);
  setAccessibilityLabel(tip);
}

void HalvexDownloadAct::layout() {
  image_->setFrame(NSInsetRect(bounds(), 4, 4));
}

void HalvexDownloadAct::drawRect(NSRect) {
  // Half the height as radius makes the hover shape a circle for the 26 by 26 buttons used here.
  drawHoverWithRadius(bounds().size.height / 2);
}

// HalvexDownloadPill ---------------------------------------------------------

HalvexDownloadPill::HalvexDownloadPill(const std::u16string& text, bool primary)
    : text_(text), primary_(primary) {
  setTrackAlways(true);
  setAccessibilityLabel(text);
}

NSTextAttributes HalvexDownloadPill::attributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(12);
  attributes.color = primary_ ? NSColor::alternateSelectedControlTextColor()
                              : NSColor::labelColor();
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

// Adds 10 points of room left and right and 3 above and below the text. The row uses this size
// both to place the pills and to work out how much width is left for its text.
NSSize HalvexDownloadPill::fittingSize() const {
  const NSSize text = mac::SizeOfText(text_, attributes().font);
  return {std::ceil(text.width) + 20, std::ceil(text.height) + 6};
}

void HalvexDownloadPill::drawRect(NSRect) {
  const NSRect b = bounds();
  if (primary_) {
    // Pressed is tested before hovered, since a pressed pill is normally under the pointer too:
    // 20% black when pressed, 10% when only hovered.
    const double blend = pressed() ? 0.2 : hovered() ? 0.1 : 0;
    NSColor::controlAccentColor()
        .blendedColorWithFraction(blend, NSColor::blackColor())
        .set();
  } else {
    NSColor::colorWithWhite(0.5, hovered() ? 0.24 : 0.16).set();
  }
  const double radius = b.size.height / 2;
  NSBezierPath::bezierPathWithRoundedRect(b, radius, radius).fill();
  const NSTextAttributes a = attributes();
  const NSSize size = mac::SizeOfText(text_, a.font);
  mac::DrawTextInRect(
      text_, a,
      {std::round((b.size.width - size.width) / 2),
       (b.size.height - size.height) / 2, size.width, size.height});
}

// HalvexDownloadBar ----------------------------------------------------------

HalvexDownloadBar::HalvexDownloadBar(NSRect frame) : NSView(frame) {}

// A negative percent means the progress is unknown. Repeated values return early, which also keeps
// the moving piece from restarting its animation on every snapshot.
void HalvexDownloadBar::setPercent(int percent, bool paused) {
  if (percent == percent_ && paused == paused_) {
    return;
  }
  percent_ = percent;
  paused_ = paused;
  setNeedsDisplay(true);
  setNeedsLayout(true);
  // Called directly so that the moving piece is added or removed at once rather than at the next
  // layout pass.
  layout();
}

// Keeps the moving piece in step with the state: present while progress is unknown and the
// download is not paused, removed otherwise. A paused bar of unknown progress therefore shows just
// the empty track.
void HalvexDownloadBar::layout() {
  if (percent_ < 0 && !paused_) {
    setWantsLayer(true);
    const double width = bounds().size.width;
    if (!piece_) {
      piece_ = mac::Make<CALayer>();
      piece_->backgroundColor = NSColor::controlAccentColor();
      piece_->cornerRadius = 1.5;
      layer()->addSublayer(piece_.get());
    }
    piece_->frame = {0, 0, width / 4, 3};
    piece_->bounds = {0, 0, width / 4, 3};
    mac::Strong<CABasicAnimation> move =
        CABasicAnimation::animationWithKeyPath("position.x");
    // position.x is the centre of the piece, which is a quarter of the bar wide, so it travels
    // from 1/8 to 7/8 of the width. On a 242-point bar the piece is 60.5 wide and its centre runs
    // from 30.25 to 211.75, so its edges stop exactly at the bar's ends.
    move->fromValue = width / 8;
    move->toValue = width - width / 8;
    move->duration = 1;
    move->autoreverses = true;
    move->repeatCount = HUGE_VAL;
    // Adding under the same key replaces the earlier animation, so laying out again after a width
    // change does not stack a second one.
    piece_->addAnimation(move.get(), "move");
  } else if (piece_) {
    piece_->removeFromSuperlayer();
    piece_ = nullptr;
  }
}

void HalvexDownloadBar::drawRect(NSRect) {
  const NSRect b = bounds();
  NSColor::labelColor().colorWithAlphaComponent(0.14).set();
  NSBezierPath::bezierPathWithRoundedRect(b, 1.5, 1.5).fill();
  // Zero and unknown progress draw the track alone. Above 100 the fill is capped: 50 fills 121 of
  // 242 points, and 120 fills the full 242.
  if (percent_ > 0) {
    (paused_ ? NSColor::secondaryLabelColor() : NSColor::controlAccentColor())
        .set();
    NSBezierPath::bezierPathWithRoundedRect(
        {b.origin.x, b.origin.y, b.size.width * std::min(percent_, 100) / 100.0,
         b.size.height},
        1.5, 1.5)
        .fill();
  }
}

// HalvexDownloadBang ---------------------------------------------------------

void HalvexDownloadBang::drawRect(NSRect) {
  const NSRect b = bounds();
  NSColor::colorWithSRGB(224 / 255.0, 161 / 255.0, 0, 1).set();
  NSBezierPath::bezierPathWithOvalInRect(b).fill();
  NSTextAttributes a;
  // The font follows the badge's height: a height of 20 gives 14.4, rounded to 14 points.
  a.font = NSFont::boldSystemFontOfSize(std::round(b.size.height * 0.72));
  a.color = NSColor::whiteColor();
  a.lineBreak = NSLineBreakByClipping;
  const NSSize size = mac::SizeOfText(u"!", a.font);
  mac::DrawTextInRect(
      u"!", a,
      {(b.size.width - size.width) / 2, (b.size.height - size.height) / 2,
       size.width, size.height});
}

// HalvexDownloadRow ----------------------------------------------------------

HalvexDownloadRow::HalvexDownloadRow(HalvexDownloadsPresenter* presenter)
    : presenter_(presenter) {
  // Placeholder until setItem() runs: state 0 with unknown progress.
  item_.state = 0;
  item_.percent = -1;
  icon_ = mac::Make<NSImageView>(NSRect{});
  addSubview(icon_.get());
  name_ = Label(u"", NSFont::systemFontOfSize(13, NSFontWeightMedium),
                NSColor::labelColor(), NSLineBreakByTruncatingMiddle);
  addSubview(name_.get());
  detail_ = Label(u"", NSFont::systemFontOfSize(11),
                  NSColor::secondaryLabelColor(), NSLineBreakByTruncatingTail);
  addSubview(detail_.get());
  bar_ = mac::Make<HalvexDownloadBar>();
  addSubview(bar_.get());
  mac::Weak<HalvexDownloadRow> weak(this);
  // The buttons belong to the row, so they get a weak reference to avoid a cycle. During the call
  // the row is held strongly, because the delegate may deliver a new snapshot at once and reload()
  // could then drop this very row.
  auto run = [](mac::Weak<HalvexDownloadRow> row,
                void (HalvexDownloadRow::*what)()) {
    if (HalvexDownloadRow* r = row.get()) {
      mac::Strong<HalvexDownloadRow> hold(r);
      (r->*what)();
    }
  };
  first_ = mac::Make<HalvexDownloadAct>();
  first_->setAction(
      base::BindRepeating(run, weak, &HalvexDownloadRow::firstClicked));
  addSubview(first_.get());
  close_ = mac::Make<HalvexDownloadAct>();
  close_->setSymbol("xmark", u"");
  close_->setAction(
      base::BindRepeating(run, weak, &HalvexDownloadRow::closeClicked));
  addSubview(close_.get());
  keep_ = mac::Make<HalvexDownloadPill>(Localized(u"Keep", u"保留"), false);
  keep_->setAction(
      base::BindRepeating(run, weak, &HalvexDownloadRow::keepClicked));
  addSubview(keep_.get());
  discard_ =
      mac::Make<HalvexDownloadPill>(Localized(u"Delete", u"删除"), false);
  discard_->setAction(
      base::BindRepeating(run, weak, &HalvexDownloadRow::discardClicked));
  addSubview(discard_.get());
}

HalvexDownloadRow::~HalvexDownloadRow() = default;

// Looked up afresh on each use and never cached: the result is null once the presenter is gone or
// has no delegate.
ShellDownloadsDelegate* HalvexDownloadRow::Delegate() const {
  HalvexDownloadsPresenter* presenter = presenter_.get();
  return presenter ? presenter->delegate() : nullptr;
}

// Without a delegate the click is silently dropped. The id is read before the call begins, so the
// delegate gets the right one even if it causes setItem() to overwrite item_ meanwhile.
void HalvexDownloadRow::CallDelegate(
    void (ShellDownloadsDelegate::*call)(uint64_t)) {
  if (ShellDownloadsDelegate* delegate = Delegate()) {
    (delegate->*call)(item_.id);
  }
}

// Fills the row from one item and may be called again on a reused row, so it sets every
// state-dependent part both ways. States as used here: 0 running, 1 paused, 2 finished, 3 stopped
// but possibly retryable, 4 cancelled, 5 waiting for a keep or delete decision. wantedHeight() and
// layout() depend on the values set here, so call this before them.
void HalvexDownloadRow::setItem(const ShellDownloadItem& item) {
  item_ = item;
  const bool review = item.state == 5;
  name_->setStringValue(item.name);
  detail_->setStringValue(item.detail);
  detail_->setToolTip(item.detail);
  detail_->setTextColor(review ? OrangeColor()
                               : NSColor::secondaryLabelColor());
  // A review text may wrap to three lines, and wantedHeight() grows the row to fit. Other details
  // stay on one line and are cut at the end, with the full text in the tooltip.
  detail_->setMaximumNumberOfLines(review ? 3 : 1);
  detail_->setLineBreakMode(review ? NSLineBreakByWordWrapping
                                   : NSLineBreakByTruncatingTail);
  icon_->setImage(NSImage::imageWithSystemSymbolName(
      review ? "exclamationmark.triangle" : "arrow.down.to.line",
      NSImageSymbolConfiguration{14, NSFontWeightRegular}));
  icon_->setContentTintColor(review ? OrangeColor()
                                    : NSColor::secondaryLabelColor());
  const bool running = item.state == 0 || item.state == 1;
  bar_->setHidden(!running);
  if (running) {
    bar_->setPercent(item.percent, item.state == 1);
  }
  keep_->setHidden(!review);
  discard_->setHidden(!review);

  bool first = true;
  switch (item.state) {
    case 0:
      // The symbol is set even when pausing is not possible; the button is simply hidden further
      // down.
      first = item.can_pause;
      first_->setSymbol("pause", Localized(u"Pause", u"暂停"));
      close_->setSymbol("xmark", Localized(u"Cancel", u"取消"));
      break;
    case 1:
      first_->setSymbol("play", Localized(u"Resume", u"继续"));
      close_->setSymbol("xmark", Localized(u"Cancel", u"取消"));
      break;
    case 2:
      first_->setSymbol("folder",
                        Localized(u"Show in Finder", u"在访达中显示"));
      close_->setSymbol("xmark", Localized(u"Remove from List", u"从列表移除"));
      break;
    case 3:
      // from_last_run wins over can_retry, so such an item reads Resume even if it could also be
      // retried. Both labels lead to RetryDownload in firstClicked().
      if (item.from_last_run) {
        first_->setSymbol("play", Localized(u"Resume", u"继续"));
      } else if (item.can_retry) {
        first_->setSymbol("arrow.clockwise", Localized(u"Retry", u"重试"));
      } else {
        first = false;
      }
      close_->setSymbol("xmark", Localized(u"Remove from List", u"从列表移除"));
      break;
    default:
      // Cancelled, waiting for review and any unknown state: no action.
      first = false;
      close_->setSymbol("xmark", Localized(u"Remove from List", u"从列表移除"));
      break;
  }
  first_->setHidden(!first);
  // The new state can change whether the close button shows even when the hover has not changed.
  updateCloseShown();
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexDownloadRow::setHovered(bool hovered) {
  if (hovered == hovered_) {
    return;
  }
  hovered_ = hovered;
  updateCloseShown();
  setNeedsDisplay(true);
}

// Depends on both the state and the hover, so setItem() and setHovered() each call it. Cancel is
// always offered on running and paused rows, removal just under the pointer, and a row under
// review has its two pills instead.
void HalvexDownloadRow::updateCloseShown() {
  bool shown = false;
  switch (item_.state) {
    case 0:
    case 1:
      shown = true;
      break;
    case 2:
    case 3:
    case 4:
      shown = hovered_;
      break;
    default:
      shown = false;
      break;
  }
  close_->setHidden(!shown);
}

// Width left for text starting at x = 42. Ordinary rows have the first button at 360 - 16 - 26 - 2
// - 26 = 290; minus a 6-point gap and the 42 that leaves 242, even when the button is hidden.
double HalvexDownloadRow::textWidth() const {
  if (item_.state != 5) {
    return 242;
  }
  const double pills =
      keep_->fittingSize().width + 6 + discard_->fittingSize().width;
  // 344 is the list width less the right margin of 16. Pills taking 120 points together leave 344
  // - 120 - 6 - 42 = 176; very wide labels give 0 instead of a negative width.
  return std::max(344 - pills - 6 - 42, 0.0);
}

// LayOutRow() stacks rows by this height, so it must agree with layout(). Running and paused rows
// are 50 high to hold the bar, which ends at y = 43.
double HalvexDownloadRow::wantedHeight() const {
  switch (item_.state) {
    case 0:
    case 1:
      return 50;
    case 5: {
      // The huge height lets the text wrap freely at the given width, so the result is the height
      // it really needs. A text 42 high gives a row of 71, of which layout() hands 71 - 27 = 44 to
      // the label; short texts get the usual 44-point row.
      const double text = std::ceil(
          detail_->cellSizeForBounds({0, 0, textWidth(), 1e6}).height);
      return std::max(text + 29, 44.0);
    }
    default:
      return 44;
  }
}

void HalvexDownloadRow::layout() {
  const NSRect b = bounds();
  const double w = b.size.width;
  const double m = b.size.height / 2;
  const double t = textWidth();
  icon_->setFrame({16, m - 9, 16, 18});
  name_->setFrame({42, 6, t, 17});
  bar_->setFrame({42, 40, t, 3});
  if (item_.state == 5) {
    // Placed from the right edge inwards: Delete against the 16-point margin, then Keep 6 points
    // to its left. The round buttons are hidden in this state and keep their old frames.
    const NSSize d = discard_->fittingSize();
    const NSSize k = keep_->fittingSize();
    discard_->setFrame({w - 16 - d.width, m - d.height / 2, d.width, d.height});
    keep_->setFrame(
        {w - 16 - d.width - 6 - k.width, m - k.height / 2, k.width, k.height});
    detail_->setFrame({42, 23, t, b.size.height - 27});
  } else {
    close_->setFrame({w - 16 - 26, m - 13, 26, 26});
    first_->setFrame({w - 16 - 26 - 2 - 26, m - 13, 26, 26});
    detail_->setFrame({42, 23, t, 15});
  }
}

void HalvexDownloadRow::drawRect(NSRect) {
  // The highlight marks a row that opens on a click, which mouseUp() does for finished downloads
  // alone.
  if (item_.state != 2 || !hovered_) {
    return;
  }
  const NSRect b = bounds();
  NSColor::labelColor().colorWithAlphaComponent(0.08).set();
  NSBezierPath::bezierPathWithRoundedRect(
      {b.origin.x + 6, b.origin.y, b.size.width - 12, b.size.height}, 8, 8)
      .fill();
}

// Must offer the same action per state as the symbol chosen in setItem(). In states without an
// action the button is hidden, and a call would do nothing.
void HalvexDownloadRow::firstClicked() {
  switch (item_.state) {
    case 0:
      CallDelegate(&ShellDownloadsDelegate::PauseDownload);
      break;
    case 1:
      CallDelegate(&ShellDownloadsDelegate::ResumeDownload);
      break;
    case 2:
      CallDelegate(&ShellDownloadsDelegate::ShowDownloadInFolder);
      break;
    case 3:
      CallDelegate(&ShellDownloadsDelegate::RetryDownload);
      break;
    default:
      break;
  }
}

// One button with two meanings: it cancels a download still under way or paused, and removes an
// ended one from the list. State 5 and unknown states send nothing.
void HalvexDownloadRow::closeClicked() {
  if (item_.state == 0 || item_.state == 1) {
    CallDelegate(&ShellDownloadsDelegate::CancelDownload);
  } else if (item_.state >= 2 && item_.state <= 4) {
    CallDelegate(&ShellDownloadsDelegate::RemoveDownload);
  }
}

void HalvexDownloadRow::keepClicked() {
  CallDelegate(&ShellDownloadsDelegate::KeepDownload);
}

void HalvexDownloadRow::discardClicked() {
  CallDelegate(&ShellDownloadsDelegate::DiscardDownload);
}

void HalvexDownloadRow::mouseDown(NSEvent* event) {
  if (event->modifierFlags() & NSEventModifierFlagControl) {
    // A context click: its release neither drags nor opens.
    dragged_ = true;
    rightMouseDown(event);
    return;
  }
  // Kept in window coordinates, the same as in mouseDragged(), so the distance can be compared
  // directly.
  down_ = event->locationInWindow();
  dragged_ = false;
}

// Starts at most one file drag per press, and only for a finished download with a known path.
// Setting dragged_ also stops mouseUp() from opening the file afterwards.
void HalvexDownloadRow::mouseDragged(NSEvent* event) {
  if (item_.state != 2 || item_.file_path.empty() || dragged_) {
    return;
  }
  const NSPoint at = event->locationInWindow();
  // A move of 3 by 2 points is about 3.6 and is ignored; 3 by 3 is about 4.2 and starts the drag.
  if (std::hypot(at.x - down_.x, at.y - down_.y) < kDragDistance) {
    return;
  }
  dragged_ = true;
  auto writer = mac::Make<NSPasteboardItem>();
  writer->setString(
      base::UTF8ToUTF16("file://" + item_.file_path.AsUTF8Unsafe()),
      NSPasteboardTypeFileURL);
  auto dragging = mac::Make<NSDraggingItem>(std::move(writer));
  // The 32-point icon is centred on the place of the press, not on where the pointer is now: a
  // press at (100, 30) puts it at (84, 14).
  const NSPoint press = convertPointFromView(down_, nullptr);
  dragging->setDraggingFrame({press.x - 16, press.y - 16, 32, 32},
                             NSWorkspace::sharedWorkspace()->iconForFile(
                                 item_.file_path.AsUTF8Unsafe()));
  std::vector<mac::Strong<NSDraggingItem>> items;
  items.push_back(std::move(dragging));
  if (mac::Strong<NSDraggingSession> session =
          mac::BeginDraggingSession(this, std::move(items), event, this)) {
    session->setAnimatesToStartingPositionsOnCancelOrFail(true);
  }
}

// Opens on release, so the user can still back out by leaving the row before letting go.
void HalvexDownloadRow::mouseUp(NSEvent* event) {
  if (dragged_ || item_.state != 2) {
    return;
  }
  const NSPoint at = convertPointFromView(event->locationInWindow(), nullptr);
  if (NSPointInRect(at, bounds())) {
    // Opening may bring a new snapshot that drops this row, so it is kept alive until the call
    // returns.
    mac::Strong<HalvexDownloadRow> hold(this);
    CallDelegate(&ShellDownloadsDelegate::OpenDownload);
  }
}

// The file can be copied to other applications, while drops inside this one are refused.
NSDragOperation HalvexDownloadRow::draggingSessionSourceOperationMask(
    NSDraggingSession*,
    NSDraggingContext context) {
  return context == NSDraggingContext::kOutsideApplication
             ? NSDragOperationCopy
             : NSDragOperationNone;
}

// Returns null when there is no delegate, no menu source or no item to show; PopUpMenuAt() then
// reports that no menu was opened.
mac::Strong<NSMenu> HalvexDownloadRow::downloadMenu() {
  ShellDownloadsDelegate* delegate = Delegate();
  ShellContextMenuSource* source =
      delegate ? delegate->GetMenuSource() : nullptr;
  if (!source) {
    return nullptr;
  }
  ShellMenuTarget target;
  target.kind = 8;
  target.download_id = item_.id;
  std::vector<ShellContextMenuItem> items = source->BuildMenu(target);
  if (items.empty()) {
    return nullptr;
  }
  // The command gets the target bound here and not the row, so it still applies to the download
  // the menu was opened for, even if the row has since been dropped.
  return BuildNativeMenu(
      items,
      base::BindRepeating(
          [](mac::Weak<HalvexDownloadsPresenter> presenter,
             const ShellMenuTarget& target, const std::string& command,
             const std::string& arg) {
            // The delegate is looked up again: it may be gone by now.
            HalvexDownloadsPresenter* p = presenter.get();
            ShellDownloadsDelegate* d = p ? p->delegate() : nullptr;
            if (ShellContextMenuSource* s = d ? d->GetMenuSource() : nullptr) {
              s->RunMenuCommand(target, command, arg);
            }
          },
          presenter_, target),
      ShellMenuImageSource());
}

// The menu runs its own event loop until it closes. A snapshot arriving meanwhile can remove the
// row, hence the strong reference.
bool HalvexDownloadRow::PopUpMenuAt(NSPoint location) {
  mac::Strong<HalvexDownloadRow> hold(this);
  mac::Strong<NSMenu> menu = downloadMenu();
  if (!menu) {
    return false;
  }
  menu->popUpMenuPositioningItem(nullptr, location, this);
  return true;
}

void HalvexDownloadRow::rightMouseDown(NSEvent* event) {
  PopUpMenuAt(convertPointFromView(event->locationInWindow(), nullptr));
}

bool HalvexDownloadRow::accessibilityPerformShowMenu() {
  // There is no pointer position to use here, so the menu opens at the middle of the row.
  return PopUpMenuAt({NSMidX(bounds()), NSMidY(bounds())});
}

// HalvexDownloadGroupTitle ---------------------------------------------------

HalvexDownloadGroupTitle::HalvexDownloadGroupTitle(NSRect frame)
    : HalvexExtensionPressable(frame) {
  setTrackAlways(true);
  arrow_ = mac::Make<NSImageView>(NSRect{});
  arrow_->setContentTintColor(NSColor::tertiaryLabelColor());
  addSubview(arrow_.get());
  name_ = Label(u"", NSFont::systemFontOfSize(12, NSFontWeightSemibold),
                NSColor::secondaryLabelColor(), NSLineBreakByTruncatingTail);
  addSubview(name_.get());
  summary_ = Label(u"", NSFont::systemFontOfSize(11),
                   NSColor::secondaryLabelColor(), NSLineBreakByClipping);
  summary_->setAlignment(NSTextAlignmentRight);
  addSubview(summary_.get());
}

void HalvexDownloadGroupTitle::setGroup(const ShellDownloadGroup& group) {
  arrow_->setImage(NSImage::imageWithSystemSymbolName(
      group.collapsed ? "chevron.right" : "chevron.down",
      NSImageSymbolConfiguration{9, NSFontWeightRegular}));
  name_->setStringValue(group.name);
  setAccessibilityLabel(group.name);
  // The summary stands in for the hidden rows, so it shows only while the group is collapsed.
  // layout() relies on the hidden flag set below to give its space back to the name.
  summary_->setStringValue(group.collapsed ? group.summary : u"");
  summary_->setHidden(!group.collapsed);
  setNeedsLayout(true);
}

void HalvexDownloadGroupTitle::layout() {
  const double t = bounds().size.height;
  const double w = bounds().size.width;
  arrow_->setFrame({16, t - 19, 10, 12});
  const double summary =
      summary_->isHidden()
          ? 0
          : std::ceil(mac::SizeOfText(summary_->stringValue(), summary_->font())
                          .width);
  summary_->setFrame({w - 16 - summary, t - 19, summary, 15});
  // The name gets what the summary leaves. At a width of 360 with a summary of 80, that is 360 -
  // 16 - 80 - 6 - 32 = 226; an overlong summary leaves 0, not a negative width.
  name_->setFrame({32, t - 20, std::max(w - 16 - summary - 6 - 32, 0.0), 16});
}

// HalvexDownloadsList --------------------------------------------------------

HalvexDownloadsList::HalvexDownloadsList(HalvexDownloadsPresenter* presenter)
    : presenter_(presenter) {}

HalvexDownloadsList::~HalvexDownloadsList() = default;

// Builds the fixed parts once; the rows come from reload(). The order matters: setView() must come
// before the closing reload(), which returns early while no view is loaded, and the header, scroll
// view and titles must exist because reload() uses them.
void HalvexDownloadsList::loadView() {
  auto view = mac::Make<HalvexDownloadsFlipped>(NSRect{0, 0, kListWidth, 0});
  setView(view.get());
  title_ = Label(DownloadsTitleText(),
                 NSFont::systemFontOfSize(12, NSFontWeightSemibold),
                 NSColor::secondaryLabelColor(), NSLineBreakByTruncatingTail);
  title_->setFrame({16, 10, 100, 16});
  view->addSubview(title_.get());

  all_ = mac::Make<HalvexDownloadAct>(NSRect{320, 5, 26, 26});
  all_->setSymbol("square.stack",
                  Localized(u"Show All Downloads", u"显示全部下载"));
  all_->setAction(base::BindRepeating(
      [](mac::Weak<HalvexDownloadsPresenter> presenter) {
        if (HalvexDownloadsPresenter* p = presenter.get()) {
          // Holds the presenter across the delegate's code, since closeList() is still to be
          // called on it.
          mac::Strong<HalvexDownloadsPresenter> hold(p);
          if (p->delegate()) {
            p->delegate()->ShowAllDownloads();
          }
          p->closeList();
        }
      },
      presenter_));
  view->addSubview(all_.get());

  const std::u16string clear = Localized(u"Clear Finished", u"清除已完成");
  clear_ = HeaderButton(clear, this, SEL("clearClicked:"));
  const double clear_width = TitleWidth(clear) + 4;
  clear_->setFrame({320 - 6 - clear_width, 9, clear_width, 18});
  view->addSubview(clear_.get());
  const std::u16string resume = Localized(u"Resume All", u"全部继续");
  resume_all_ = HeaderButton(resume, this, SEL("resumeAllClicked:"));
  // The x of 0 is provisional: reload() moves the button to suit whether Clear Finished is
  // visible. The width set here is kept.
  resume_all_->setFrame({0, 9, TitleWidth(resume) + 4, 18});
  view->addSubview(resume_all_.get());

  scroll_ = mac::Make<NSScrollView>(NSRect{});
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  rows_ = mac::Make<HalvexDownloadsFlipped>(NSRect{});
  scroll_->setDocumentView(rows_.get());
  view->addSubview(scroll_.get());

  unfinished_title_ =
      Label(Localized(u"Didn't Finish Last Time", u"上次没完成"),
            NSFont::systemFontOfSize(12, NSFontWeightSemibold),
            NSColor::secondaryLabelColor(), NSLineBreakByTruncatingTail);
  unfinished_title_->setHidden(true);
  rows_->addSubview(unfinished_title_.get());

  // With NSTrackingInVisibleRect the given rectangle is ignored and the area follows the visible
  // part of the rows, so it needs no update when the list grows or scrolls.
  tracking_ = mac::Make<NSTrackingArea>(
      NSRect{},
      NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
          NSTrackingActiveAlways | NSTrackingInVisibleRect,
      this);
  rows_->addTrackingArea(tracking_.get());
  reload();
}

// Both the header buttons and the delayed hover refresh arrive here by selector. Unknown selectors
// go on to the base class.
bool HalvexDownloadsList::performAction(SEL action, NSObject* sender) {
  if (action == SEL("clearClicked:")) {
    clearClicked();
    return true;
  }
  if (action == SEL("resumeAllClicked:")) {
    resumeAllClicked();
    return true;
  }
  if (action == RefreshHoverSelector()) {
    refreshHover();
    return true;
  }
  return NSViewController::performAction(action, sender);
}

void HalvexDownloadsList::clearClicked() {
  if (HalvexDownloadsPresenter* p = presenter_.get(); p && p->delegate()) {
    p->delegate()->ClearFinishedDownloads();
  }
}

void HalvexDownloadsList::resumeAllClicked() {
  if (HalvexDownloadsPresenter* p = presenter_.get(); p && p->delegate()) {
    p->delegate()->ResumeAllDownloads();
  }
}

// Takes over an old view for this id if one is left, otherwise makes one, then places it at *y and
// moves *y below it. Ids may repeat: with two items of id 7 and one old row, the first item takes
// that row and the second gets a new one.
void HalvexDownloadsList::LayOutRow(const ShellDownloadItem& item,
                                    RowMap& old_rows,
                                    double* y) {
  mac::Strong<HalvexDownloadRow> row;
  auto it = old_rows.find(item.id);
  if (it != old_rows.end() && !it->second.empty()) {
    row = std::move(it->second.front());
    // Taken rows leave old_rows, because reload() removes from the view whatever is still in
    // there.
    it->second.erase(it->second.begin());
  } else {
    row = mac::Make<HalvexDownloadRow>(presenter_.get());
    ++rows_made_;
    rows_->addSubview(row.get());
  }
  // The content must be set before the height is asked for, since the state and the detail text
  // decide it.
  row->setItem(item);
  const double height = row->wantedHeight();
  row->setFrame({0, *y, kListWidth, height});
  row->layout();
  *y += height;
  // order_ keeps weak references in display order; row_views_ holds the owning ones.
  order_.push_back(mac::Weak<NSView>(row.get()));
  row_views_[item.id].push_back(std::move(row));
}

// Rebuilds the list from the presenter's snapshot, reusing views by id, and ends by setting the
// size that the presenter reads through preferredContentSize(). Does nothing before the view is
// loaded or after the presenter is gone.
void HalvexDownloadsList::reload() {
  if (!isViewLoaded()) {
    return;
  }
  HalvexDownloadsPresenter* presenter = presenter_.get();
  if (!presenter) {
    return;
  }
  const ShellDownloads& downloads = *presenter->downloads();
  clear_->setHidden(!downloads.can_clear);
  resume_all_->setHidden(downloads.unfinished.empty());
  // Resume All sits left of Clear Finished, or takes its place when that is hidden. If Clear
  // Finished starts at 214, Resume All ends at 210; if hidden, it ends at 314.
  const double resume_end =
      clear_->isHidden() ? 320 - 6 : NSMinX(clear_->frame()) - 4;
  const double resume_width = NSWidth(resume_all_->frame());
  resume_all_->setFrame({resume_end - resume_width, 9, resume_width, 18});

  // After the swaps the members are empty and fill up again with the views in use; what stays in
  // the old maps is no longer needed.
  RowMap old_rows;
  old_rows.swap(row_views_);
  TitleMap old_titles;
  old_titles.swap(titles_);
  order_.clear();
  double y = 0;
  // A single group needs no heading to tell it from others.
  const bool titled = downloads.groups.size() >= 2;
  for (const ShellDownloadGroup& group : downloads.groups) {
    // A group id seen before in this pass gets no second title, but its items are still laid out.
    if (titled && !titles_.count(group.id)) {
      mac::Strong<HalvexDownloadGroupTitle> title;
      auto it = old_titles.find(group.id);
      if (it != old_titles.end()) {
        title = std::move(it->second);
        old_titles.erase(it);
      } else {
        title = mac::Make<HalvexDownloadGroupTitle>();
        // The id is bound once. A reused title keeps this callback, which stays right because
        // titles are reused only under the same id.
        title->setAction(base::BindRepeating(
            [](mac::Weak<HalvexDownloadsPresenter> presenter,
               const std::string& id) {
              if (HalvexDownloadsPresenter* p = presenter.get();
                  p && p->delegate()) {
                p->delegate()->ToggleDownloadGroup(id);
              }
            },
            presenter_, group.id));
        rows_->addSubview(title.get());
      }
      title->setGroup(group);
      title->setFrame({0, y, kListWidth, kTitleHeight});
      title->layout();
      y += kTitleHeight;
      order_.push_back(mac::Weak<NSView>(title.get()));
      titles_[group.id] = std::move(title);
    }
    if (!group.collapsed) {
      for (const ShellDownloadItem& item : group.items) {
        LayOutRow(item, old_rows, &y);
      }
    }
  }
  if (!downloads.unfinished.empty()) {
    // Makes room first and then places the title inside it. If the rows end at 88, y becomes 116,
    // the title takes 96 to 112, and the first unfinished row starts at 116.
    y += kTitleHeight;
    unfinished_title_->setHidden(false);
    unfinished_title_->setFrame({16, y - 20, 328, 16});
    for (const ShellDownloadItem& item : downloads.unfinished) {
      LayOutRow(item, old_rows, &y);
    }
  } else {
    unfinished_title_->setHidden(true);
  }
  // Every row and title this reload did not take goes.
  for (auto& [id, rows] : old_rows) {
    for (auto& row : rows) {
      row->removeFromSuperview();
    }
  }
  for (auto& [id, title] : old_titles) {
    title->removeFromSuperview();
  }
  // Rows 600 high give a scroll area of 420 and a list of 460; rows 94 high give 94 and 134. rows_
  // itself keeps the full height, so the rest can be scrolled to.
  const double visible = std::min(y, kMaxVisible);
  const NSSize size{kListWidth, visible + kHeaderHeight + kFooter};
  view()->setFrameSize(size);
  setPreferredContentSize(size);
  scroll_->setFrame({0, kHeaderHeight, kListWidth, visible});
  rows_->setFrameSize({kListWidth, y});
  // Rows may have moved under a resting pointer, which sends no mouse event.
  refreshHover();
}

// Returns the rows in display order. A view that is gone gives a null pointer, which fails the
// cast and is skipped just as a title is.
std::vector<HalvexDownloadRow*> HalvexDownloadsList::RowViews() const {
  std::vector<HalvexDownloadRow*> rows;
  for (const auto& view : order_) {
    if (auto* row = dynamic_cast<HalvexDownloadRow*>(view.get())) {
      rows.push_back(row);
    }
  }
  return rows;
}

std::vector<HalvexDownloadGroupTitle*> HalvexDownloadsList::TitleViews() const {
  std::vector<HalvexDownloadGroupTitle*> titles;
  for (const auto& view : order_) {
    if (auto* title = dynamic_cast<HalvexDownloadGroupTitle*>(view.get())) {
      titles.push_back(title);
    }
  }
  return titles;
}

// Asks the window where the pointer is now and takes no position from an event, so timers, reloads
// and mouse events can all use it. Without a window there is no position, and every row loses its
// hover.
void HalvexDownloadsList::refreshHover() {
  if (!isViewLoaded()) {
    return;
  }
  std::optional<NSPoint> at;
  if (NSWindow* window = rows_->window()) {
    at = rows_->convertPointFromView(
        window->mouseLocationOutsideOfEventStream(), nullptr);
  }
  // The visible part is checked too: a row scrolled out of sight may have a frame that contains
  // the point while the pointer is really over the header.
  const bool visible = at && NSPointInRect(*at, rows_->visibleRect());
  for (auto& [id, rows] : row_views_) {
    for (auto& row : rows) {
      row->setHovered(visible && NSPointInRect(*at, row->frame()));
    }
  }
}

void HalvexDownloadsList::mouseEntered(NSEvent*) {
  refreshHover();
}

void HalvexDownloadsList::mouseMoved(NSEvent*) {
  refreshHover();
}

void HalvexDownloadsList::mouseExited(NSEvent*) {
  refreshHover();
}

}  // namespace halvex
