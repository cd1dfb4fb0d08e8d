/*
 * Scrolls by moving the bounds origin of a clip view over its document view. The scroll view turns
 * a wheel event into a new origin and passes it to scrollToPoint(), which clamps it to the
 * document, moves the bounds and asks the document for a layout. A clip view inside a scroll view
 * sends its wheel events up to it, so both take the same path.
 */
#include "mac/appkit/ns_scroll_view.h"

#include <algorithm>

#include "mac/appkit/ns_event.h"

NSView* NSClipView::documentView() const {
  return subviews().empty() ? nullptr : subviews().front().get();
}

void NSClipView::setDocumentView(NSView* view) {
  // The first subview counts as the document, so the old ones have to go before the new one is
  // added.
  while (!subviews().empty()) {
    subviews().front()->removeFromSuperview();
  }
  if (view) {
    addSubview(view);
    view->setFrameOrigin({0, 0});
  }
  setBoundsOrigin({0, 0});
}

bool NSClipView::isFlipped() const {
  NSView* document = documentView();
  return document && document->isFlipped();
}

// Keeps the clip inside the document: 1000 points of document in a 300-point clip allow 0 to 700,
// and a document smaller than the clip stays at 0.
NSPoint NSClipView::Clamp(NSPoint point) const {
  NSView* document = documentView();
  if (!document) {
    return {0, 0};
  }
  const double max_x =
      std::max(0.0, document->frame().size.width - bounds().size.width);
  const double max_y =
      std::max(0.0, document->frame().size.height - bounds().size.height);
  return {std::clamp(point.x, 0.0, max_x), std::clamp(point.y, 0.0, max_y)};
}

void NSClipView::scrollToPoint(NSPoint point) {
  setBoundsOrigin(Clamp(point));
  // The document may show other parts of itself now (table views make the
  // rows that came into view).
  if (NSView* document = documentView()) {
    document->setNeedsLayout(true);
  }
}

NSRect NSClipView::documentVisibleRect() const {
  return bounds();
}

// Moves as little as it can on each axis. With 100 to 300 in view, a rectangle from 350 to 400
// gives 400 - 200 = 200, and one already in view keeps the origin.
bool NSClipView::ScrollClipToShow(NSRect rect) {
  const NSRect visible = bounds();
  NSPoint origin = visible.origin;
  if (NSMinY(rect) < NSMinY(visible)) {
    origin.y = NSMinY(rect);
  } else if (NSMaxY(rect) > NSMaxY(visible)) {
    origin.y = NSMaxY(rect) - visible.size.height;
  }
  if (NSMinX(rect) < NSMinX(visible)) {
    origin.x = NSMinX(rect);
  } else if (NSMaxX(rect) > NSMaxX(visible)) {
    origin.x = NSMaxX(rect) - visible.size.width;
  }
  scrollToPoint(origin);
  return true;
}

void NSClipView::scrollWheel(NSEvent* event) {
  if (auto* scroll = dynamic_cast<NSScrollView*>(superview())) {
    scroll->scrollWheel(event);
    return;
  }
  NSPoint origin = bounds().origin;
  // A positive delta moves towards the document's top, which means a smaller y just when the view
  // is flipped.
  origin.y +=
      isFlipped() ? -event->scrollingDeltaY() : event->scrollingDeltaY();
  scrollToPoint(origin);
}

NSScrollView::NSScrollView(NSRect frame)
    : NSView(frame), clip_(mac::Make<NSClipView>(NSRect{{0, 0}, frame.size})) {
  clip_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  addSubview(clip_.get());
}

void NSScrollView::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  clip_->setFrame({{0, 0}, frame.size});
}

void NSScrollView::drawRect(NSRect) {
  if (draws_background_) {
    background_.set();
    NSRectFill(bounds());
  }
}

void NSScrollView::scrollWheel(NSEvent* event) {
  NSPoint origin = clip_->bounds().origin;
  origin.y +=
      clip_->isFlipped() ? -event->scrollingDeltaY() : event->scrollingDeltaY();
  if (horizontal_scroller_) {
    origin.x -= event->scrollingDeltaX();
  }
  clip_->scrollToPoint(origin);
  reflectScrolledClipView(clip_.get());
}

void NSScrollView::reflectScrolledClipView(NSClipView* clip) {
  if (clip == clip_.get()) {
    ++reflect_count_;
    setNeedsDisplay(true);
  }
}

NSScrollView* NSView::enclosingScrollView() const {
  // Starts at the superview, so a scroll view does not find itself.
  for (NSView* a = superview(); a; a = a->superview()) {
    if (auto* scroll = dynamic_cast<NSScrollView*>(a)) {
      return scroll;
    }
  }
  return nullptr;
}
