#include "halvex/browser/ui/mac/shell_now_playing_mac.h"

#include <algorithm>
#include <cmath>

#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_event.h"

namespace halvex {

HalvexNowPlayingLine::HalvexNowPlayingLine(NSRect frame) : NSView(frame) {
  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(14));
  text_->setLineBreakMode(NSLineBreakByTruncatingTail);
  addSubview(text_.get());
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityButtonRole);
}

HalvexNowPlayingLine::~HalvexNowPlayingLine() = default;

void HalvexNowPlayingLine::setItems(const std::vector<ShellNowPlaying>& items) {
  items_ = items;
  if (items_.empty()) {
    return;
  }
  const ShellNowPlaying& first = items_.front();
  std::vector<NSTextRun> runs = {{first.title, NSColor::labelColor()}};
  if (!first.site.empty()) {
    runs.push_back({u" · " + first.site, NSColor::secondaryLabelColor()});
  }
  text_->setAttributedStringValue(std::move(runs));
  setAccessibilityLabel(
      Localized(u"Now playing: " + first.title + u", " + first.site,
                u"正在播放：" + first.title + u"，" + first.site));
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexNowPlayingLine::choose(size_t index) {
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

void HalvexNowPlayingLine::layout() {
  const NSSize size = bounds().size;
  const double h = std::ceil(text_->fittingSize().height);
  text_->setFrame(NSMakeRect(40, size.height / 2 - h / 2,
                             std::max(size.width - 10 - 40, 0.0), h));
}

void HalvexNowPlayingLine::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexNowPlayingLine::mouseUp(NSEvent* event) {
  const bool pressed = pressed_;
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
