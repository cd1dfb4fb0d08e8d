/*
 * Represents colours that are either a named system colour or fixed sRGB components, and turns
 * them into concrete values for a light or dark appearance. A colour keeps its name, components,
 * alpha and blend toward black separately, and Resolve combines them only when an appearance is
 * given. The same system colour can therefore give different values in each appearance. The accent
 * colour can be replaced through a process-wide override.
 */
#include "mac/appkit/ns_appearance.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "mac/appkit/ns_graphics.h"

namespace {

struct SystemColor {
  SRGBA light;
  SRGBA dark;
};

// The system colours as the toolkit gives them in sRGB.
const std::map<std::string_view, SystemColor>& SystemColors() {
  // Allocated once and never freed, so no destructor runs at exit. The keys are views of string
  // literals, which live as long as the program.
  static const auto* colors = new std::map<std::string_view, SystemColor>{
      {"labelColor", {{0, 0, 0, 0.85}, {1, 1, 1, 0.85}}},
      {"secondaryLabelColor", {{0, 0, 0, 0.5}, {1, 1, 1, 0.55}}},
      {"controlAccentColor", {{0, 0.478, 1, 1}, {0.039, 0.518, 1, 1}}},
      {"systemRedColor", {{1, 0.231, 0.188, 1}, {1, 0.271, 0.227, 1}}},
      {"tertiaryLabelColor", {{0, 0, 0, 0.26}, {1, 1, 1, 0.25}}},
      {"systemOrangeColor", {{1, 0.584, 0, 1}, {1, 0.624, 0.039, 1}}},
      {"systemIndigoColor",
       {{0.345, 0.337, 0.839, 1}, {0.369, 0.361, 0.902, 1}}},
      {"textBackgroundColor", {{1, 1, 1, 1}, {0.118, 0.118, 0.118, 1}}},
      {"systemYellowColor", {{1, 0.8, 0, 1}, {1, 0.839, 0.039, 1}}},
      {"windowBackgroundColor",
       {{0.925, 0.925, 0.925, 1}, {0.196, 0.196, 0.196, 1}}},
      {"controlBackgroundColor", {{1, 1, 1, 1}, {0.118, 0.118, 0.118, 1}}},
      {"separatorColor", {{0, 0, 0, 0.1}, {1, 1, 1, 0.1}}},
      {"linkColor", {{0, 0.408, 0.855, 1}, {0.255, 0.612, 1, 1}}},
      {"placeholderTextColor", {{0, 0, 0, 0.25}, {1, 1, 1, 0.25}}},
      {"alternateSelectedControlTextColor", {{1, 1, 1, 1}, {1, 1, 1, 1}}},
      {"keyboardFocusIndicatorColor",
       {{0, 0.403, 0.957, 0.5}, {0.102, 0.663, 1, 0.5}}},
      {"whiteColor", {{1, 1, 1, 1}, {1, 1, 1, 1}}},
      {"blackColor", {{0, 0, 0, 1}, {0, 0, 0, 1}}},
      {"clearColor", {{0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  return *colors;
}

std::optional<NSColor>& AccentColorOverride() {
  static std::optional<NSColor> color;
  return color;
}

}  // namespace

// static
NSColor NSColor::controlAccentColor() {
  const std::optional<NSColor>& chosen = AccentColorOverride();
  // Returned by value, so a colour fetched earlier does not follow a later change of the override.
  return chosen ? *chosen : Named("controlAccentColor");
}

// static
void NSColor::SetControlAccentColorForTesting(std::optional<NSColor> color) {
  AccentColorOverride() = std::move(color);
}

std::optional<SRGBA> NSColor::colorUsingSRGBColorSpace(
    const NSAppearance& appearance) const {
  // A null colour has no components to report, which is different from a transparent one.
  if (IsNull()) {
    return std::nullopt;
  }
  return Resolve(appearance);
}

NSColor NSColor::Named(const char* name) {
  NSColor color;
  // The name is not checked here; it is looked up each time the colour is resolved.
  color.name_ = name;
  return color;
}

NSColor NSColor::colorWithSRGB(double r, double g, double b, double a) {
  NSColor color;
  char name[64];
  // This name matches no entry of the system table, which is how Resolve knows to use the fixed
  // components. It rounds to three decimals, while fixed_ keeps the exact values.
  std::snprintf(name, sizeof(name), "sRGB(%.3f,%.3f,%.3f)", r, g, b);
  color.name_ = name;
  color.fixed_ = {r, g, b, 1};
  color.alpha_ = std::clamp(a, 0.0, 1.0);
  return color;
}

NSColor NSColor::colorWithWhite(double white, double alpha) {
  return colorWithSRGB(white, white, white, alpha);
}

NSColor NSColor::colorWithARGB(uint32_t argb) {
  // For example, 0x80FF0000 gives red 255 / 255 = 1, green and blue 0, and alpha 128 / 255, about
  // 0.502.
  return colorWithSRGB(((argb >> 16) & 0xff) / 255.0,
                       ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                       (argb >> 24) / 255.0);
}

NSColor NSColor::colorWithAlphaComponent(double alpha) const {
  NSColor color = *this;
  color.alpha_ = std::clamp(alpha, 0.0, 1.0);
  // A system colour's own alpha is replaced, as the toolkit does.
  color.fixed_.a = -1;
  return color;
}

NSColor NSColor::blendedColorWithFraction(double fraction,
                                          const NSColor& with) const {
  NSColor color = *this;
  if (with.name_ == "blackColor") {
    // Only the fraction is stored, because the components to darken depend on the appearance and
    // are not known until Resolve.
    color.blend_black_ = std::clamp(fraction, 0.0, 1.0);
  }
  return color;
}

SRGBA NSColor::Resolve(const NSAppearance& appearance) const {
  SRGBA rgba = fixed_;
  auto it = SystemColors().find(name_);
  if (it != SystemColors().end()) {
    const SRGBA base = appearance.dark ? it->second.dark : it->second.light;
    rgba = base;
    // In light mode secondaryLabelColor has alpha 0.5; after colorWithAlphaComponent(0.3) it
    // resolves to 0.3, not to 0.5 * 0.3 = 0.15.
    rgba.a = fixed_.a < 0 ? alpha_ : base.a * alpha_;
  } else {
    // Fixed colours take their alpha from alpha_ alone, so the negative marker in fixed_.a never
    // reaches the result.
    rgba.a = alpha_;
  }
  // Blending toward black just scales the components: a fraction of 0.25 turns a red of 1 into
  // 0.75. Alpha is left as it is.
  const double keep = 1 - blend_black_;
  rgba.r *= keep;
  rgba.g *= keep;
  rgba.b *= keep;
  return rgba;
}

void NSColor::set() const {
  // Passes on the colour itself rather than resolved components, so no appearance is chosen here.
  NSGraphicsContext::currentContext()->setFillColor(*this);
}
