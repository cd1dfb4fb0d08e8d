#include "halvex/browser/ui/mac/shell_notices_mac.h"

#include <algorithm>
#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"

namespace halvex {

namespace {

constexpr double kCardHeight = 32;
constexpr double kCardGap = 4;
constexpr double kInset = 10;
constexpr double kMoreHeight = 24;
// Cards shown while the stack is folded.
constexpr size_t kFoldedCards = 2;

std::u16string MoreText(size_t hidden) {
  const std::u16string n = base::NumberToString16(hidden);
  return Localized(hidden == 1 ? u"1 more notice" : n + u" more notices",
                   u"还有 " + n + u" 条提醒");
}

}  // namespace

HalvexNoticesStack::HalvexNoticesStack(NSRect frame) : NSView(frame) {
  clip_ = mac::Make<HalvexFlippedView>(NSRect{});
  clip_->setClipsToBounds(true);
  addSubview(clip_.get());
  setHidden(true);
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityGroupRole);
  setAccessibilityLabel(Localized(u"Notices", u"提醒"));
}

HalvexNoticesStack::~HalvexNoticesStack() = default;

void HalvexNoticesStack::setNotices(const ShellNotices& notices) {
  if (notices == notices_) {
    return;
  }
  notices_ = notices;
  Rebuild();
}

void HalvexNoticesStack::Rebuild() {
  for (const auto& card : cards_) {
    card->removeFromSuperview();
  }
  cards_.clear();
  if (more_) {
    more_->removeFromSuperview();
    more_ = nullptr;
  }
  const size_t count = notices_.items.size();
  const size_t shown =
      notices_.expanded || count <= kFoldedCards ? count : kFoldedCards;
  for (size_t i = 0; i < shown; ++i) {
    const ShellNotice& notice = notices_.items[i];
    mac::Strong<NSTextField> card = NSTextField::labelWithString(
        notice.title.empty() ? notice.text : notice.title);
    card->setFont(NSFont::systemFontOfSize(13));
    card->setLineBreakMode(NSLineBreakByTruncatingTail);
    card->setTextColor(notice.critical ? NSColor::systemRedColor()
                                       : NSColor::labelColor());
    clip_->addSubview(card.get());
    cards_.push_back(std::move(card));
  }
  if (count > kFoldedCards) {
    more_ = mac::Make<NSButton>();
    more_->setBordered(false);
    more_->setAttributedTitle(
        notices_.expanded ? Localized(u"Show less", u"收起")
                          : MoreText(count - kFoldedCards),
        NSFont::systemFontOfSize(12), NSColor::secondaryLabelColor());
    more_->setTarget(this);
    more_->setAction(SEL("moreClicked:"));
    addSubview(more_.get());
  }
  setHidden(count == 0);
  if (NSView* parent = superview()) {
    parent->setNeedsLayout(true);
  }
}

double HalvexNoticesStack::layoutForWidth(double width, double max_height) {
  if (!hasNotices()) {
    return 0;
  }
  const double card_width = std::max(width - 2 * kInset, 0.0);
  double y = 0;
  for (const auto& card : cards_) {
    card->setFrame(NSMakeRect(kInset, y, card_width, kCardHeight));
    card->setNeedsDisplay(true);
    y += kCardHeight + kCardGap;
  }
  const double total = cards_.empty() ? 0 : y - kCardGap;
  const double reserve = more_ ? kMoreHeight + 2 * kCardGap : kCardGap;
  const double visible = std::min(std::max(max_height - reserve, 24.0), total);
  clip_->setFrame(NSMakeRect(0, 0, width, visible));
  if (more_) {
    more_->setFrame(
        NSMakeRect(kInset, visible + kCardGap, card_width, kMoreHeight));
  }
  return visible + reserve;
}

bool HalvexNoticesStack::performAction(SEL action, NSObject* sender) {
  if (action != SEL("moreClicked:")) {
    return NSView::performAction(action, sender);
  }
  MoreClicked();
  return true;
}

void HalvexNoticesStack::MoreClicked() {
  // Posted: the answer rebuilds this stack, button included.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](mac::Weak<HalvexNoticesStack> weak, bool expanded) {
                       HalvexNoticesStack* stack = weak.get();
                       if (stack && stack->delegate_) {
                         stack->delegate_->SetNoticesExpanded(expanded);
                       }
                     },
                     mac::Weak<HalvexNoticesStack>(this), !notices_.expanded));
}

}  // namespace halvex
