#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"

#include <algorithm>
#include <cmath>

#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"
#include "mac/appkit/ns_event.h"

namespace halvex {

namespace {

// The running download's name, else the first download's, else the
// previous run's first unfinished one.
std::u16string SummaryText(const ShellDownloads& downloads) {
  for (const ShellDownloadItem& item : downloads.items) {
    if (item.state == 0 || item.state == 1) {
      return item.name;
    }
  }
  if (!downloads.items.empty()) {
    return downloads.items.front().name;
  }
  if (!downloads.unfinished.empty()) {
    return downloads.unfinished.front().name;
  }
  return std::u16string();
}

}  // namespace

HalvexDownloadsLine::HalvexDownloadsLine(HalvexDownloadsPresenter* presenter)
    : presenter_(presenter) {
  icon_ = mac::Make<NSImageView>();
  icon_->setImage(SidebarSymbol("arrow.down.to.line", 14));
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  addSubview(icon_.get());
  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(14));
  text_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
  addSubview(text_.get());
  setAccessibilityElement(true);
  setAccessibilityRole(NSAccessibilityButtonRole);
  setAccessibilityLabel(Localized(u"Downloads", u"下载"));
}

HalvexDownloadsLine::~HalvexDownloadsLine() = default;

void HalvexDownloadsLine::update() {
  text_->setStringValue(SummaryText(*presenter_->downloads()));
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

void HalvexDownloadsLine::layout() {
  const NSSize size = bounds().size;
  const double middle = size.height / 2;
  icon_->setFrame(NSMakeRect(16, middle - 8, 16, 16));
  const double h = std::ceil(text_->fittingSize().height);
  text_->setFrame(NSMakeRect(40, middle - h / 2,
                             std::max(size.width - 16 - 14 - 40, 0.0), h));
}

void HalvexDownloadsLine::mouseDown(NSEvent*) {
  pressed_ = true;
}

void HalvexDownloadsLine::mouseUp(NSEvent* event) {
  const bool pressed = pressed_;
  pressed_ = false;
  if (pressed &&
      NSPointInRect(convertPointFromView(event->locationInWindow(), nullptr),
                    bounds())) {
    presenter_->toggleFromView(this);
  }
}

bool HalvexDownloadsLine::accessibilityPerformPress() {
  presenter_->toggleFromView(this);
  return true;
}

}  // namespace halvex
