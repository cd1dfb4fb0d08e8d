// A box; the views use only its separator kind, a thin line.
#ifndef MAC_APPKIT_NS_BOX_H_
#define MAC_APPKIT_NS_BOX_H_

#include "mac/appkit/ns_view.h"

enum class NSBoxType { kPrimary, kSeparator, kCustom };

class NSBox : public NSView {
 public:
  using NSView::NSView;
  NSBoxType boxType() const { return box_type_; }
  void setBoxType(NSBoxType type) { box_type_ = type; }

  // A separator is a line of the separator colour over its bounds.
  void drawRect(NSRect dirty) override {
    if (box_type_ == NSBoxType::kSeparator) {
      NSColor::separatorColor().set();
      NSRectFill(bounds());
    }
  }

 private:
  NSBoxType box_type_ = NSBoxType::kPrimary;
};

#endif  // MAC_APPKIT_NS_BOX_H_
