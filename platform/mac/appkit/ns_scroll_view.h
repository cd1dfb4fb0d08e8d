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

  // NSView:
  bool isFlipped() const override;
  bool ScrollClipToShow(NSRect rect) override;
  void scrollWheel(NSEvent* event) override;

 private:
  NSPoint Clamp(NSPoint point) const;
};

enum class NSScrollerStyle { kLegacy, kOverlay };
enum class NSBorderType { kNoBorder, kLineBorder, kBezelBorder };

class NSScrollView : public NSView {
 public:
  explicit NSScrollView(NSRect frame = NSRect{});

  NSClipView* contentView() const { return clip_.get(); }
  NSView* documentView() const { return clip_->documentView(); }
  void setDocumentView(NSView* view) { clip_->setDocumentView(view); }
  bool hasVerticalScroller() const { return vertical_scroller_; }
  void setHasVerticalScroller(bool on) { vertical_scroller_ = on; }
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

 private:
  mac::Strong<NSClipView> clip_;
  bool vertical_scroller_ = false;
  bool autohides_ = false;
  NSScrollerStyle scroller_style_ = NSScrollerStyle::kOverlay;
  bool draws_background_ = true;
  NSColor background_ = NSColor::controlBackgroundColor();
  NSBorderType border_ = NSBorderType::kNoBorder;
};

#endif  // MAC_APPKIT_NS_SCROLL_VIEW_H_
