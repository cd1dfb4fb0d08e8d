// A boxed point, as the views keep one in an associated object.
#ifndef MAC_FOUNDATION_NS_VALUE_H_
#define MAC_FOUNDATION_NS_VALUE_H_

#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSValue : public NSObject {
 public:
  // valueWithPoint:
  static mac::Strong<NSValue> valueWithPoint(NSPoint point) {
    return mac::Make<NSValue>(point);
  }
  explicit NSValue(NSPoint point) : point_(point) {}
  NSPoint pointValue() const { return point_; }

 private:
  const NSPoint point_;
};

#endif  // MAC_FOUNDATION_NS_VALUE_H_
