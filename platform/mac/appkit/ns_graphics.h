// Fonts, images, paths and the graphics context. Drawing records into a
// display list that tests read: per view a group (its class, where it sits
// in the window, opacity, clip, its layer) holding the view's draws.
#ifndef MAC_APPKIT_NS_GRAPHICS_H_
#define MAC_APPKIT_NS_GRAPHICS_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mac/appkit/ns_appearance.h"
#include "mac/foundation/ns_geometry.h"

using NSFontWeight = double;
inline constexpr NSFontWeight NSFontWeightRegular = 0;
inline constexpr NSFontWeight NSFontWeightMedium = 0.23;
inline constexpr NSFontWeight NSFontWeightSemibold = 0.3;
inline constexpr NSFontWeight NSFontWeightBold = 0.4;

struct NSFont {
  static NSFont systemFontOfSize(double size,
                                 NSFontWeight weight = NSFontWeightRegular) {
    return NSFont{size, weight};
  }
  static NSFont boldSystemFontOfSize(double size) {
    return NSFont{size, NSFontWeightBold};
  }
  double pointSize = 13;
  NSFontWeight weight = NSFontWeightRegular;
  friend bool operator==(const NSFont&, const NSFont&) = default;
};

// How a system symbol image is made: its point size and weight, and the
// one colour it is drawn in (none: a template, drawn in the label colour).
struct NSImageSymbolConfiguration {
  double pointSize = 13;
  NSFontWeight weight = NSFontWeightRegular;
  NSColor paletteColor;
  friend bool operator==(const NSImageSymbolConfiguration&,
                         const NSImageSymbolConfiguration&) = default;
};

// A picture: its size in points; copies share the pixels.
class NSImage {
 public:
  NSImage() = default;
  NSImage(NSSize size, std::shared_ptr<const void> pixels, std::string name)
      : size_(size), pixels_(std::move(pixels)), name_(std::move(name)) {}

  // The system symbol `name` (its name becomes the image's), a square of
  // the point size; a null image when the system has no such symbol.
  static NSImage imageWithSystemSymbolName(
      const std::string& name,
      const NSImageSymbolConfiguration& configuration);
  // What a symbol image was made with; none for other images.
  const std::optional<NSImageSymbolConfiguration>& symbolConfiguration() const {
    return symbol_;
  }
  NSSize size() const { return size_; }
  bool IsNull() const { return !pixels_; }
  const std::string& name() const { return name_; }
  const void* pixels() const { return pixels_.get(); }
  bool isTemplate() const { return template_; }
  void setTemplate(bool is_template) { template_ = is_template; }

  // An image read from icns data (initWithData:), `size` its largest
  // member's; the data stays with it.
  static NSImage imageWithIcnsData(std::string data, NSSize size);
  // The icns data of such an image; null for other images.
  const std::string* icnsData() const { return icns_.get(); }

 private:
  NSSize size_;
  std::shared_ptr<const void> pixels_;
  std::shared_ptr<const std::string> icns_;
  std::string name_;
  bool template_ = false;
  std::optional<NSImageSymbolConfiguration> symbol_;
};

namespace mac {
// The glyph (UTF-8) a system symbol is drawn with; null for a name the
// system has no symbol for.
const char* SystemSymbolGlyph(std::string_view name);
}  // namespace mac

enum NSCompositingOperation {
  NSCompositingOperationCopy,
  NSCompositingOperationSourceOver,
};

enum class NSWindingRule { kNonZero, kEvenOdd };

enum NSLineCapStyle {
  NSLineCapStyleButt,
  NSLineCapStyleRound,
  NSLineCapStyleSquare,
};

enum NSLineJoinStyle {
  NSLineJoinStyleMiter,
  NSLineJoinStyleRound,
  NSLineJoinStyleBevel,
};

// Rectangles, rounded rectangles, ovals and open lines, with a winding
// rule and the line's width, caps and joins.
struct NSBezierPath {
  struct Shape {
    NSRect rect;
    double x_radius = 0;
    double y_radius = 0;
    bool oval = false;
    // An open line through these points instead; `rect` bounds them.
    std::vector<NSPoint> points;
    friend bool operator==(const Shape&, const Shape&) = default;
  };

  static NSBezierPath bezierPathWithRect(NSRect rect);
  static NSBezierPath bezierPathWithRoundedRect(NSRect rect,
                                                double x_radius,
                                                double y_radius);
  static NSBezierPath bezierPathWithOvalInRect(NSRect rect);
  void appendPath(const NSBezierPath& other);
  // Starts a line at `point`; `lineToPoint` extends it (starting one at
  // the origin when none has been started).
  void moveToPoint(NSPoint point);
  void lineToPoint(NSPoint point);
  NSRect bounds() const;

  void fill() const;
  void stroke() const;
  // Later draws of the current view are clipped to the path's bounds.
  void addClip() const;

  std::vector<Shape> shapes;
  NSWindingRule windingRule = NSWindingRule::kNonZero;
  double lineWidth = 1;
  NSLineCapStyle lineCapStyle = NSLineCapStyleButt;
  NSLineJoinStyle lineJoinStyle = NSLineJoinStyleMiter;
};

enum NSTextAlignment {
  NSTextAlignmentLeft,
  NSTextAlignmentRight,
  NSTextAlignmentCenter,
  NSTextAlignmentNatural,
};

enum NSLineBreakMode {
  NSLineBreakByWordWrapping,
  NSLineBreakByClipping,
  NSLineBreakByTruncatingHead,
  NSLineBreakByTruncatingTail,
  NSLineBreakByTruncatingMiddle,
};

// The attributes a text is drawn and measured with.
struct NSTextAttributes {
  NSFont font;
  NSColor color = NSColor::labelColor();
  NSTextAlignment alignment = NSTextAlignmentNatural;
  NSLineBreakMode lineBreak = NSLineBreakByWordWrapping;
  // 0: no limit.
  int maximumNumberOfLines = 0;
};

// One draw of a view.
struct NSDisplayItem {
  enum class Kind { kFill, kStroke, kText, kImage };
  Kind kind = Kind::kFill;
  // Fill and stroke.
  NSBezierPath path;
  NSCompositingOperation operation = NSCompositingOperationSourceOver;
  // Fill, stroke, text and symbol images: the colour's name and its sRGB
  // value.
  NSColor color;
  SRGBA rgba;
  // Text as shown (after truncation), its font and lines; images.
  std::u16string text;
  NSFont font;
  NSTextAlignment alignment = NSTextAlignmentNatural;
  int lines = 0;
  NSRect rect;
  NSImage image;
  // The draw's opacity within its view (a transparency layer).
  double alpha = 1;
};

// What a layer-backed view's layer shows.
struct NSLayerRecord {
  NSColor background;
  double cornerRadius = 0;
  double borderWidth = 0;
  NSColor border;
  bool masksToBounds = false;
  double shadowOpacity = 0;
  double shadowRadius = 0;
  NSSize shadowOffset;
  NSColor shadowColor;
  std::optional<NSBezierPath> shadowPath;
  // A shape mask (even-odd when its path says so).
  std::optional<NSBezierPath> mask;
};

struct NSDisplayGroup {
  std::string viewClass;
  // The view's bounds in window coordinates (origin bottom left); with the
  // view's flip and bounds origin it places the draws in the window.
  NSRect rectInWindow;
  bool flipped = false;
  NSPoint boundsOrigin;
  double opacity = 1;
  // The part of the view it may draw in (its own coordinates).
  NSRect clip;
  std::optional<NSLayerRecord> layer;
  std::vector<NSDisplayItem> items;
  int depth = 0;
};

struct NSDisplayList {
  std::vector<NSDisplayGroup> groups;
  // The groups of views of `view_class`.
  std::vector<const NSDisplayGroup*> GroupsOf(
      const std::string& view_class) const;
  // Every text drawn, in drawing order.
  std::vector<std::u16string> Texts() const;
  // The first text item showing `text`, or null.
  const NSDisplayItem* FindText(const std::u16string& text) const;
};

// Where draws go while a view draws: the display list being recorded.
class NSGraphicsContext {
 public:
  static NSGraphicsContext* currentContext();
  // Starts recording into `list`; draws outside a recording are dropped.
  static void BeginRecording(NSDisplayList* list);
  static void EndRecording();
  // The group draws go to and the appearance they resolve colours under.
  void BeginGroup(NSDisplayGroup group, const NSAppearance& appearance);

  void setFillColor(const NSColor& color) { fill_ = color; }
  void setStrokeColor(const NSColor& color) { stroke_ = color; }
  const NSColor& fillColor() const { return fill_; }
  void setCompositingOperation(NSCompositingOperation op) { operation_ = op; }
  // Draws after this are at `alpha` until it is set back to 1.
  void setAlpha(double alpha) { alpha_ = alpha; }

  void Fill(const NSBezierPath& path);
  void Stroke(const NSBezierPath& path);
  void DrawText(const std::u16string& shown,
                const NSTextAttributes& attributes,
                NSRect rect,
                int lines);
  void DrawImage(const NSImage& image, NSRect rect);
  void Clip(NSRect rect);

 private:
  NSDisplayGroup* group();
  void Add(NSDisplayItem item);

  NSDisplayList* list_ = nullptr;
  NSAppearance appearance_;
  NSColor fill_ = NSColor::blackColor();
  NSColor stroke_ = NSColor::blackColor();
  NSCompositingOperation operation_ = NSCompositingOperationSourceOver;
  double alpha_ = 1;
};

void NSRectFill(NSRect rect);
void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation);

#endif  // MAC_APPKIT_NS_GRAPHICS_H_
