#include "mac/quartz/ca_layer.h"

NSLayerRecord CALayer::Record() const {
  NSLayerRecord record;
  record.background = backgroundColor;
  record.cornerRadius = cornerRadius;
  record.borderWidth = borderWidth;
  record.border = borderColor;
  record.masksToBounds = masksToBounds;
  record.shadowOpacity = shadowOpacity;
  record.shadowRadius = shadowRadius;
  record.shadowOffset = shadowOffset;
  record.shadowColor = shadowColor;
  record.shadowPath = shadowPath;
  if (auto* shape = dynamic_cast<const CAShapeLayer*>(mask.get())) {
    NSBezierPath path = shape->path;
    path.windingRule = shape->fillRule == CAFillRule::kEvenOdd
                           ? NSWindingRule::kEvenOdd
                           : NSWindingRule::kNonZero;
    record.mask = path;
  }
  return record;
}
