// A view controller: makes its view on first use (loadView), keeps a
// preferred content size, and may own tracking areas of its view (a
// tracking area's owner can be any responder).
#ifndef MAC_APPKIT_NS_VIEW_CONTROLLER_H_
#define MAC_APPKIT_NS_VIEW_CONTROLLER_H_

#include "mac/appkit/ns_responder.h"
#include "mac/appkit/ns_view.h"

class NSViewController : public NSResponder {
 public:
  NSViewController();
  ~NSViewController() override;

  // The view, loading it first when there is none yet.
  NSView* view();
  void setView(NSView* view);
  bool isViewLoaded() const { return static_cast<bool>(view_); }
  // Makes the view; the default makes a plain, empty one.
  virtual void loadView();
  // Runs once after loadView.
  virtual void viewDidLoad() {}

  NSSize preferredContentSize() const { return preferred_size_; }
  void setPreferredContentSize(NSSize size) { preferred_size_ = size; }

 private:
  mac::Strong<NSView> view_;
  NSSize preferred_size_;
};

#endif  // MAC_APPKIT_NS_VIEW_CONTROLLER_H_
