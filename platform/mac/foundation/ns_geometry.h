// Points, sizes and rectangles in points, as Foundation has them.
#ifndef MAC_FOUNDATION_NS_GEOMETRY_H_
#define MAC_FOUNDATION_NS_GEOMETRY_H_

#include <algorithm>
#include <ostream>

using CGFloat = double;

struct NSPoint {
  double x = 0;
  double y = 0;
  // Compares the doubles exactly, here and in the two types below, so values that differ only by
  // rounding are unequal.
  friend bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
  NSPoint origin;
  NSSize size;
  friend bool operator==(const NSRect&, const NSRect&) = default;
};

inline NSRect NSMakeRect(double x, double y, double w, double h) {
  return {{x, y}, {w, h}};
}
inline double NSMinX(const NSRect& r) {
  return r.origin.x;
}
inline double NSMinY(const NSRect& r) {
  return r.origin.y;
}
// Computed from origin and width, so a negative width puts this edge below NSMinX; rectangles are
// not normalized.
inline double NSMaxX(const NSRect& r) {
  return r.origin.x + r.size.width;
}
inline double NSMaxY(const NSRect& r) {
  return r.origin.y + r.size.height;
}
inline double NSMidX(const NSRect& r) {
  return r.origin.x + r.size.width / 2;
}
inline double NSMidY(const NSRect& r) {
  return r.origin.y + r.size.height / 2;
}
inline double NSWidth(const NSRect& r) {
  return r.size.width;
}
inline double NSHeight(const NSRect& r) {
  return r.size.height;
}
// Empty when either side is zero or negative. The negated form also counts a NaN side as empty,
// which a `<= 0` test would miss.
inline bool NSIsEmptyRect(const NSRect& r) {
  return !(r.size.width > 0 && r.size.height > 0);
}
// Each edge moves inward, so a side loses twice the inset: {0,0 10x10} inset by 2 and 3 gives {2,3
// 6x4}. Negative insets grow the rectangle. An inset above half a side gives a negative size,
// which NSIsEmptyRect reports as empty.
inline NSRect NSInsetRect(const NSRect& r, double dx, double dy) {
  return NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx,
                    r.size.height - 2 * dy);
}
inline NSRect NSOffsetRect(const NSRect& r, double dx, double dy) {
  return NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width,
                    r.size.height);
}
// Half-open on the max edges, as the toolkit's mouse test is.
inline bool NSPointInRect(const NSPoint& p, const NSRect& r) {
  return p.x >= NSMinX(r) && p.x < NSMaxX(r) && p.y >= NSMinY(r) &&
         p.y < NSMaxY(r);
}
// Strict comparisons keep rectangles that only share an edge apart: x spans 0 to 10 and 10 to 20
// fail at 10 < 10. The empty tests are needed because a zero-width rectangle inside another would
// pass the edge comparisons.
inline bool NSIntersectsRect(const NSRect& a, const NSRect& b) {
  return !NSIsEmptyRect(a) && !NSIsEmptyRect(b) && NSMinX(a) < NSMaxX(b) &&
         NSMinX(b) < NSMaxX(a) && NSMinY(a) < NSMaxY(b) &&
         NSMinY(b) < NSMaxY(a);
}
inline NSRect NSIntersectionRect(const NSRect& a, const NSRect& b) {
  // Without this return, rectangles lying apart would give negative sizes below.
  if (!NSIntersectsRect(a, b)) {
    return NSRect{};
  }
  // The overlap runs from the larger min edge to the smaller max edge: x spans 0 to 10 and 4 to 20
  // give x 4 and width 6.
  const double x = std::max(NSMinX(a), NSMinX(b));
  const double y = std::max(NSMinY(a), NSMinY(b));
  return NSMakeRect(x, y, std::min(NSMaxX(a), NSMaxX(b)) - x,
                    std::min(NSMaxY(a), NSMaxY(b)) - y);
}

inline std::ostream& operator<<(std::ostream& out, const NSRect& r) {
  return out << "{" << r.origin.x << "," << r.origin.y << " " << r.size.width
             << "x" << r.size.height << "}";
}
inline std::ostream& operator<<(std::ostream& out, const NSPoint& p) {
  return out << "(" << p.x << "," << p.y << ")";
}

#endif  // MAC_FOUNDATION_NS_GEOMETRY_H_
