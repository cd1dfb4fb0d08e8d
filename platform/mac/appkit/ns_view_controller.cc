/*
 * Loads the view on first use: view() calls loadView, puts in an empty view if that set none, then
 * calls viewDidLoad.
 */
#include "mac/appkit/ns_view_controller.h"

NSViewController::NSViewController() = default;
NSViewController::~NSViewController() = default;

NSView* NSViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) {
      view_ = mac::Make<NSView>();
    }
    viewDidLoad();
  }
  return view_.get();
}

void NSViewController::setView(NSView* view) {
  view_ = mac::Strong<NSView>(view);
}

void NSViewController::loadView() {
  view_ = mac::Make<NSView>();
}
