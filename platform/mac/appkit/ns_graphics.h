// Fonts, images, paths and the graphics context. Drawing records into a
// display list that tests read: per view a group (its class, where it sits
// in the window, opacity, clip, its layer) holding the view's draws.
#ifndef MAC_APPKIT_NS_GRAPHICS_H_
#define MAC_APPKIT_NS_GRAPHICS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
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
  // The system font whose digits all have one width.
  static NSFont monospacedDigitSystemFontOfSize(double size,
                                                NSFontWeight weight) {
    return NSFont{size, weight, true};
  }
  // The font of menu items; 0 or less gives the menus' own size, 14.
  // The monospaced system font (DejaVu Sans Mono here).
  static NSFont monospacedSystemFontOfSize(double size, NSFontWeight weight) {
    NSFont font{size, weight};
    font.monospaced = true;
    return font;
  }
  static NSFont menuFontOfSize(double size) {
    return NSFont{size > 0 ? size : 14, NSFontWeightRegular};
  }
  // The face's line metrics in points: the ascender above the baseline,
  // the descender below it (negative) and the leading between lines.
  double ascender() const;
  double descender() const;
  double leading() const;
  double pointSize = 13;
  NSFontWeight weight = NSFontWeightRegular;
  bool monospacedDigits = false;
  bool monospaced = false;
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

struct NSDisplayItem;

// A picture: its size in points; copies share the pixels.
class NSImage {
 public:
  // Draws the image into its own rect (the image's coordinates, flipped
  // when the image is); false when nothing was drawn.
  using DrawingHandler = base::RepeatingCallback<bool(NSRect)>;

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

  // imageWithSize:flipped:drawingHandler: the handler runs each time the
  // image is drawn, not before.
  static NSImage imageWithSize(NSSize size,
                               bool flipped,
                               DrawingHandler handler);
  bool hasDrawingHandler() const { return static_cast<bool>(handler_); }
  // A bitmap of `width` x `height` RGBA pixels (unpremultiplied), one point
  // each; a null image when the sizes do not match.
  static NSImage imageWithRGBA(
      int width,
      int height,
      std::shared_ptr<const std::vector<uint8_t>> rgba);
  // A bitmap's pixels; null for other images.
  const std::vector<uint8_t>* rgba() const { return rgba_.get(); }
  int pixelWidth() const { return pixel_width_; }
  bool isFlipped() const { return flipped_; }
  // Runs the drawing handler and returns what it drew; empty for images
  // without one.
  std::vector<NSDisplayItem> DrawnItems() const;
  // An image read from icns data (initWithData:), `size` its largest
  // member's; the data stays with it.
  static NSImage imageWithIcnsData(std::string data, NSSize size);
  // The icns data of such an image; null for other images.
  const std::string* icnsData() const { return icns_.get(); }

 private:
  std::shared_ptr<const DrawingHandler> handler_;
  std::shared_ptr<const std::vector<uint8_t>> rgba_;
  int pixel_width_ = 0;
  bool flipped_ = false;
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

// While it lives the system has no symbol `name`.
class ScopedMissingSymbolForTesting {
 public:
  explicit ScopedMissingSymbolForTesting(std::string name);
  ScopedMissingSymbolForTesting(const ScopedMissingSymbolForTesting&) = delete;
  ScopedMissingSymbolForTesting& operator=(
      const ScopedMissingSymbolForTesting&) = delete;
  ~ScopedMissingSymbolForTesting();

 private:
  const std::string name_;
};
}  // namespace mac

enum NSCompositingOperation {
  NSCompositingOperationCopy,
  NSCompositingOperationSourceOver,
  // Paints only where something is drawn already, keeping its alpha (how
  // a drawn shape is tinted).
  NSCompositingOperationSourceAtop,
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
    // The line goes back to its first point.
    bool closed = false;
    friend bool operator==(const Shape&, const Shape&) = default;
  };

  static NSBezierPath bezierPathWithRect(NSRect rect);
  static NSBezierPath bezierPathWithRoundedRect(NSRect rect,
                                                double x_radius,
                                                double y_radius);
  static NSBezierPath bezierPathWithOvalInRect(NSRect rect);
  // A closed outline of `rect` whose corners have radii of their own, as
  // a path built from lines and arcs: `min_min` is the corner at the
  // smallest x and y (the top left in flipped coordinates), then clockwise
  // in flipped coordinates. Each radius is kept within half the shorter
  // side; negative or non-finite radii count as square corners.
  static NSBezierPath bezierPathWithRoundedRectCorners(NSRect rect,
                                                       double min_min,
                                                       double max_min,
                                                       double max_max,
                                                       double min_max);
  void appendPath(const NSBezierPath& other);
  // Starts a line at `point`; `lineToPoint` extends it (starting one at
  // the origin when none has been started).
  void moveToPoint(NSPoint point);
  void lineToPoint(NSPoint point);
  // A cubic curve from the current point to `point`, kept as a line
  // through points along it.
  void curveToPoint(NSPoint point, NSPoint control1, NSPoint control2);
  // An arc of the circle at `center` from `start` to `end` degrees, kept
  // as points along it; it joins the current line when there is one.
  void appendBezierPathWithArcWithCenter(NSPoint center,
                                         double radius,
                                         double start,
                                         double end,
                                         bool clockwise);
  // Closes the current line back to its first point.
  void closePath();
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

// A shadow under later draws, until the graphics state is restored.
struct NSShadow {
  double shadowBlurRadius = 0;
  NSSize shadowOffset;
  NSColor shadowColor = NSColor::blackColor().colorWithAlphaComponent(1.0 / 3);
  // Makes it the current graphics state's shadow.
  void set() const;
  friend bool operator==(const NSShadow&, const NSShadow&) = default;
};

// A part of a text drawn in a colour of its own.
struct NSTextRun {
  std::u16string text;
  NSColor color;
  // An image standing in the text (a text attachment) in place of `text`.
  NSImage attachment;
  friend bool operator==(const NSTextRun& a, const NSTextRun& b) {
    return a.text == b.text && a.color == b.color &&
           a.attachment.pixels() == b.attachment.pixels() &&
           a.attachment.name() == b.attachment.name();
  }
};

// One draw of a view.
struct NSDisplayItem {
  enum class Kind { kFill, kStroke, kText, kImage, kGradient };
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
  // A text in several colours: its runs as shown, each with its colour
  // resolved.
  std::vector<NSTextRun> runs;
  std::vector<SRGBA> runRgba;
  // The shadow the draw casts.
  std::optional<NSShadow> shadow;
  SRGBA shadowRgba;
  // What a drawing-handler image drew, in the image's coordinates.
  std::vector<NSDisplayItem> contents;
  // A linear gradient over the clip: its colours (resolved) at their
  // locations, along the line from start to end.
  std::vector<SRGBA> gradientRgba;
  std::vector<double> gradientLocations;
  NSPoint gradientStart;
  NSPoint gradientEnd;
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
  // The opacity shown now, the frame in the owner's coordinates and the
  // sublayers in front of it.
  double opacity = 1;
  bool hidden = false;
  NSRect frame;
  NSPoint anchorPoint{0.5, 0.5};
  NSPoint position;
  double zRotation = 0;
  std::vector<NSLayerRecord> sublayers;
};

struct NSDisplayGroup {
  std::string viewClass;
  // The view's bounds in window coordinates (origin bottom left); with the
  // view's flip and bounds origin it places the draws in the window.
  NSRect rectInWindow;
  bool flipped = false;
  NSPoint boundsOrigin;
  double opacity = 1;
  // The part of the view it may draw in (its own coordinates), and a path
  // clip within it (addClip of a path that is not a plain rectangle).
  NSRect clip;
  std::optional<NSBezierPath> clipPath;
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

  // The appearance draws resolve their colours under now (the current
  // drawing appearance).
  const NSAppearance& drawingAppearance() const { return appearance_; }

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
  // A template image (or a symbol without a palette colour) in `tint`; a
  // null tint draws it as DrawImage does.
  void DrawTintedImage(const NSImage& image, NSRect rect, const NSColor& tint);
  // A text whose runs have their own colours.
  void DrawTextRuns(const std::vector<NSTextRun>& runs,
                    const std::u16string& shown,
                    const NSTextAttributes& attributes,
                    NSRect rect,
                    int lines);
  void Clip(NSRect rect);
  // Clips to the path (with its winding rule) as well as to its bounds.
  void ClipPath(const NSBezierPath& path);
  void DrawGradient(const std::vector<std::pair<NSColor, double>>& stops,
                    NSPoint start,
                    NSPoint end);
  // saveGraphicsState / restoreGraphicsState: the colours, alpha and
  // shadow.
  void saveGraphicsState();
  void restoreGraphicsState();
  void setShadow(std::optional<NSShadow> shadow) {
    shadow_ = std::move(shadow);
  }

 private:
  friend class NSImage;
  NSDisplayGroup* group();
  void Add(NSDisplayItem item);

  NSDisplayList* list_ = nullptr;
  NSAppearance appearance_;
  NSColor fill_ = NSColor::blackColor();
  NSColor stroke_ = NSColor::blackColor();
  NSCompositingOperation operation_ = NSCompositingOperationSourceOver;
  double alpha_ = 1;
  std::optional<NSShadow> shadow_;
  struct State {
    NSColor fill;
    NSColor stroke;
    double alpha;
    std::optional<NSShadow> shadow;
  };
  std::vector<State> saved_;
  // Set while a drawing-handler image draws: its draws go here.
  std::vector<NSDisplayItem>* capture_ = nullptr;
};

// A linear gradient of colours at locations 0 to 1.
class NSGradient {
 public:
  explicit NSGradient(std::vector<std::pair<NSColor, double>> stops)
      : stops_(std::move(stops)) {}
  // Fills the current clip along the line from `start` to `end`.
  void drawFromPoint(NSPoint start, NSPoint end) const;

 private:
  std::vector<std::pair<NSColor, double>> stops_;
};

void NSRectFill(NSRect rect);
void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation);

#endif  // MAC_APPKIT_NS_GRAPHICS_H_
