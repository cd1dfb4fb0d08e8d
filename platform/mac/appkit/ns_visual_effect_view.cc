#include "mac/appkit/ns_visual_effect_view.h"

void NSGlassEffectView::setContentView(NSView* view) {
  if (content_view_.get() == view) {
    return;
  }
  if (content_view_ && content_view_->superview() == this) {
    content_view_->removeFromSuperview();
  }
  content_view_ = mac::Strong<NSView>(view);
  if (view) {
    view->removeFromSuperview();
    view->setFrame(bounds());
    view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    addSubview(view);
  }
}
