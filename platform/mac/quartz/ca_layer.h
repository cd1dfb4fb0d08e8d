// Core Animation layers as far as the views set them: background, corners,
// border, shadow and a shape mask.
#ifndef MAC_QUARTZ_CA_LAYER_H_
#define MAC_QUARTZ_CA_LAYER_H_

#include <optional>
#include <string>

#include "mac/appkit/ns_graphics.h"
#include "mac/foundation/ns_object.h"

inline constexpr char kCACornerCurveCircular[] = "circular";
inline constexpr char kCACornerCurveContinuous[] = "continuous";

class CALayer : public NSObject {
 public:
  NSRect bounds;
  NSColor backgroundColor;
  double cornerRadius = 0;
  std::string cornerCurve = kCACornerCurveCircular;
  bool masksToBounds = false;
  double borderWidth = 0;
  NSColor borderColor;
  NSColor shadowColor = NSColor::blackColor();
  double shadowOpacity = 0;
  double shadowRadius = 3;
  NSSize shadowOffset{0, -3};
  std::optional<NSBezierPath> shadowPath;
  mac::Strong<CALayer> mask;

  NSLayerRecord Record() const;
};

enum class CAFillRule { kNonZero, kEvenOdd };

class CAShapeLayer : public CALayer {
 public:
  NSBezierPath path;
  CAFillRule fillRule = CAFillRule::kNonZero;
};

#endif  // MAC_QUARTZ_CA_LAYER_H_
