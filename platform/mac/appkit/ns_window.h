// The part of the Mac's window class that the accessibility of a browser
// window uses: the frame in screen points (origin at the bottom left), the
// minimum size and the position and size accessibility attributes.
#ifndef MAC_APPKIT_NS_WINDOW_H_
#define MAC_APPKIT_NS_WINDOW_H_

#include <string>
#include <string_view>
#include <variant>

struct NSPoint {
  double x = 0;
  double y = 0;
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

// An object passed through accessibility: nil, an NSValue holding a point
// or a size, or an object of another class (its description here).
using NSAccessibilityObject =
    std::variant<std::monostate, NSPoint, NSSize, std::string>;

bool IsNSValue(const NSAccessibilityObject& object);

inline constexpr std::string_view NSAccessibilityPositionAttribute =
    "AXPosition";
inline constexpr std::string_view NSAccessibilitySizeAttribute = "AXSize";
inline constexpr std::string_view NSAccessibilityTitleAttribute = "AXTitle";

class NSWindow {
 public:
  explicit NSWindow(NSRect frame);
  NSWindow(const NSWindow&) = delete;
  NSWindow& operator=(const NSWindow&) = delete;
  virtual ~NSWindow();

  NSRect frame() const { return frame_; }
  // A frame with a coordinate that is not finite, or a negative size, is
  // refused, as the window server refuses it.
  void setFrame(NSRect frame, bool display);
  void setFrameOrigin(NSPoint origin);

  NSSize minSize() const { return min_size_; }
  void setMinSize(NSSize size) { min_size_ = size; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // How often a frame change asked for the window to be redisplayed.
  int display_count() const { return display_count_; }

  // Position: the frame's origin; size: the frame's size; title: the
  // title; nil for anything else.
  virtual NSAccessibilityObject accessibilityAttributeValue(
      std::string_view attribute) const;
  // Position moves the window, size resizes it (not below the minimum
  // size, origin kept); values of the wrong kind, values that are not
  // finite and other attributes are ignored.
  virtual void accessibilitySetValue(const NSAccessibilityObject& value,
                                     std::string_view attribute);

 private:
  NSRect frame_;
  NSSize min_size_;
  std::string title_;
  int display_count_ = 0;
};

#endif  // MAC_APPKIT_NS_WINDOW_H_
