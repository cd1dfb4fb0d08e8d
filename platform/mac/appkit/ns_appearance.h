// Light and dark appearances, and the system colours resolved under them.
#ifndef MAC_APPKIT_NS_APPEARANCE_H_
#define MAC_APPKIT_NS_APPEARANCE_H_

#include <cstdint>
#include <optional>
#include <string>

struct NSAppearance {
  static NSAppearance Aqua() { return NSAppearance{false}; }
  static NSAppearance DarkAqua() { return NSAppearance{true}; }
  bool dark = false;
  std::string name() const {
    return dark ? "NSAppearanceNameDarkAqua" : "NSAppearanceNameAqua";
  }
  friend bool operator==(const NSAppearance&, const NSAppearance&) = default;
};

// sRGB components 0 to 1.
struct SRGBA {
  double r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const SRGBA&, const SRGBA&) = default;
};

// A colour: a named system colour (resolved by appearance) or a fixed one,
// with its own alpha multiplied in and an optional blend towards another.
class NSColor {
 public:
  NSColor() = default;

  static NSColor labelColor() { return Named("labelColor"); }
  static NSColor secondaryLabelColor() { return Named("secondaryLabelColor"); }
  // The accent colour the user chose in the system's settings.
  static NSColor controlAccentColor();
  static NSColor systemRedColor() { return Named("systemRedColor"); }
  static NSColor systemOrangeColor() { return Named("systemOrangeColor"); }
  static NSColor tertiaryLabelColor() { return Named("tertiaryLabelColor"); }
  static NSColor systemIndigoColor() { return Named("systemIndigoColor"); }
  static NSColor textBackgroundColor() { return Named("textBackgroundColor"); }
  static NSColor systemYellowColor() { return Named("systemYellowColor"); }
  static NSColor windowBackgroundColor() {
    return Named("windowBackgroundColor");
  }
  static NSColor controlBackgroundColor() {
    return Named("controlBackgroundColor");
  }
  static NSColor separatorColor() { return Named("separatorColor"); }
  static NSColor linkColor() { return Named("linkColor"); }
  static NSColor placeholderTextColor() {
    return Named("placeholderTextColor");
  }
  static NSColor alternateSelectedControlTextColor() {
    return Named("alternateSelectedControlTextColor");
  }
  static NSColor keyboardFocusIndicatorColor() {
    return Named("keyboardFocusIndicatorColor");
  }
  static NSColor whiteColor() { return Named("whiteColor"); }
  static NSColor blackColor() { return Named("blackColor"); }
  static NSColor clearColor() { return Named("clearColor"); }
  static NSColor colorWithWhite(double white, double alpha);
  static NSColor colorWithSRGB(double r, double g, double b, double a);
  // An ARGB value, as the records carry colours.
  static NSColor colorWithARGB(uint32_t argb);

  NSColor colorWithAlphaComponent(double alpha) const;
  NSColor blendedColorWithFraction(double fraction, const NSColor& with) const;

  // Stands in for the user's choice of accent colour; a null colour stands
  // for one that has no sRGB form. nullopt restores the system's.
  static void SetControlAccentColorForTesting(std::optional<NSColor> color);

  // The colour converted to the sRGB colour space, resolved under
  // `appearance`; none when it cannot be converted (a null colour).
  std::optional<SRGBA> colorUsingSRGBColorSpace(
      const NSAppearance& appearance) const;

  const std::string& name() const { return name_; }
  // The colour under `appearance`, sRGB.
  SRGBA Resolve(const NSAppearance& appearance) const;
  double alphaComponent() const { return alpha_; }
  bool IsNull() const { return name_.empty(); }

  // Makes it the fill colour of the current graphics context.
  void set() const;

  friend bool operator==(const NSColor&, const NSColor&) = default;

 private:
  static NSColor Named(const char* name);

  std::string name_;
  SRGBA fixed_;
  double alpha_ = 1;
  // A blend with black (the only one the views use).
  double blend_black_ = 0;
};

#endif  // MAC_APPKIT_NS_APPEARANCE_H_
