#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"

#include <algorithm>

#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"

namespace halvex {

namespace {

constexpr double kHeaderHeight = 46;
constexpr double kRowHeight = 44;

}  // namespace

HalvexDeviceButton::HalvexDeviceButton(NSRect frame) : NSButton(frame) {
  setBordered(false);
  setTitle(u"");
  setImage(SidebarSymbol("laptopcomputer.and.iphone", 13));
  setImageOnly(true);
  setWantsLayer(true);
  layer()->cornerRadius = 6;
  setContentTintColor(NSColor::labelColor().colorWithAlphaComponent(0.7));
}

HalvexDeviceButton::~HalvexDeviceButton() = default;

void HalvexDeviceButton::setDeviceLayer(const ShellDeviceLayer& layer) {
  open_ = layer.open;
  setAccessibilityLabel(layer.button);
  setContentTintColor(open_
                          ? NSColor::controlAccentColor()
                          : NSColor::labelColor().colorWithAlphaComponent(0.7));
  this->layer()->backgroundColor =
      open_ ? NSColor::controlAccentColor().colorWithAlphaComponent(0.16)
            : NSColor::clearColor();
  setNeedsDisplay(true);
}

HalvexDeviceLayerClip::HalvexDeviceLayerClip(ShellSidebarDelegate* delegate)
    : delegate_(delegate) {
  setClipsToBounds(true);
  panel_ = mac::Make<HalvexFlippedView>(NSRect{});
  panel_->setWantsLayer(true);
  panel_->layer()->backgroundColor = NSColor::windowBackgroundColor();
  panel_->layer()->cornerRadius = 14;
  panel_->setHidden(true);
  addSubview(panel_.get());
  title_ = NSTextField::labelWithString(u"");
  title_->setFont(NSFont::systemFontOfSize(15, NSFontWeightSemibold));
  title_->setLineBreakMode(NSLineBreakByTruncatingTail);
  panel_->addSubview(title_.get());
}

HalvexDeviceLayerClip::~HalvexDeviceLayerClip() = default;

void HalvexDeviceLayerClip::setDeviceLayer(const ShellDeviceLayer& layer) {
  layer_ = layer;
  title_->setStringValue(layer.title);
  panel_->setHidden(!layer.open);
  setNeedsLayout(true);
}

void HalvexDeviceLayerClip::layout() {
  const NSSize size = bounds().size;
  // Full height when tall, without a row count, or when the half height
  // does not fit; anchored 4 points above the bottom.
  const double available = std::max(size.height - kHeaderHeight - 4, 0.0);
  const double half = layer_.half_rows * kRowHeight + kHeaderHeight + 8;
  const double height = layer_.tall || layer_.half_rows == 0 || available < half
                            ? available
                            : half;
  const double width = std::max(size.width - 12, 0.0);
  panel_->setFrame(NSMakeRect(6, size.height - 4 - height, width, height));
  title_->setFrame(NSMakeRect(16, 14, std::max(width - 32, 0.0), 20));
}

NSView* HalvexDeviceLayerClip::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  return hit == this ? nullptr : hit;
}

}  // namespace halvex
