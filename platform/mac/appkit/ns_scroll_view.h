// Scroll views: a clip view showing part of a document view.
#ifndef MAC_APPKIT_NS_SCROLL_VIEW_H_
#define MAC_APPKIT_NS_SCROLL_VIEW_H_

#include "mac/appkit/ns_view.h"

class NSClipView : public NSView {
 public:
  using NSView::NSView;
  NSView* documentView() const;
  void setDocumentView(NSView* view);
  // Scrolls so the document point `point` is at the top left of the clip.
  void scrollToPoint(NSPoint point);
  NSRect documentVisibleRect() const;
  bool drawsBackground() const { return draws_background_; }
  void setDrawsBackground(bool on) { draws_background_ = on; }

  // NSView:
  bool isFlipped() const override;
  bool ScrollClipToShow(NSRect rect) override;
  // Passes the wheel to its scroll view; one standing alone scrolls
  // itself vertically.
  void scrollWheel(NSEvent* event) override;

 private:
  NSPoint Clamp(NSPoint point) const;

  bool draws_background_ = true;
};

enum class NSScrollerStyle { kLegacy, kOverlay };
enum class NSBorderType { kNoBorder, kLineBorder, kBezelBorder };
enum class NSScrollElasticity { kAutomatic, kNone, kAllowed };

class NSScrollView : public NSView {
 public:
  explicit NSScrollView(NSRect frame = NSRect{});

  NSClipView* contentView() const { return clip_.get(); }
  NSView* documentView() const { return clip_->documentView(); }
  void setDocumentView(NSView* view) { clip_->setDocumentView(view); }
  bool hasVerticalScroller() const { return vertical_scroller_; }
  void setHasVerticalScroller(bool on) { vertical_scroller_ = on; }
  bool hasHorizontalScroller() const { return horizontal_scroller_; }
  void setHasHorizontalScroller(bool on) { horizontal_scroller_ = on; }
  NSScrollElasticity verticalScrollElasticity() const {
    return vertical_elasticity_;
  }
  void setVerticalScrollElasticity(NSScrollElasticity e) {
    vertical_elasticity_ = e;
  }
  NSScrollElasticity horizontalScrollElasticity() const {
    return horizontal_elasticity_;
  }
  void setHorizontalScrollElasticity(NSScrollElasticity e) {
    horizontal_elasticity_ = e;
  }
  // Brings the scrollers up to date with the clip view's position.
  void reflectScrolledClipView(NSClipView* clip);
  int reflectCountForTesting() const { return reflect_count_; }
  bool autohidesScrollers() const { return autohides_; }
  void setAutohidesScrollers(bool on) { autohides_ = on; }
  NSScrollerStyle scrollerStyle() const { return scroller_style_; }
  void setScrollerStyle(NSScrollerStyle style) { scroller_style_ = style; }
  bool drawsBackground() const { return draws_background_; }
  void setDrawsBackground(bool on) { draws_background_ = on; }
  const NSColor& backgroundColor() const { return background_; }
  void setBackgroundColor(NSColor color) { background_ = std::move(color); }
  NSBorderType borderType() const { return border_; }
  void setBorderType(NSBorderType border) { border_ = border; }

  // NSView:
  void setFrame(NSRect frame) override;
  void drawRect(NSRect dirty) override;
  // Scrolls the clip view by the wheel's deltas: vertically, and sideways
  // too with a horizontal scroller.
  void scrollWheel(NSEvent* event) override;

 private:
  mac::Strong<NSClipView> clip_;
  bool vertical_scroller_ = false;
  bool horizontal_scroller_ = false;
  NSScrollElasticity vertical_elasticity_ = NSScrollElasticity::kAutomatic;
  NSScrollElasticity horizontal_elasticity_ = NSScrollElasticity::kAutomatic;
  int reflect_count_ = 0;
  bool autohides_ = false;
  NSScrollerStyle scroller_style_ = NSScrollerStyle::kOverlay;
  bool draws_background_ = true;
  NSColor background_ = NSColor::controlBackgroundColor();
  NSBorderType border_ = NSBorderType::kNoBorder;
};

#endif  // MAC_APPKIT_NS_SCROLL_VIEW_H_
