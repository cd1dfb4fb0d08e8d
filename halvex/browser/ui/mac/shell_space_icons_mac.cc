/*
 * Turns a space's icon spec and colour key into symbol images, text and colours, and draws the
 * disc that offers one colour. Lookups report "nothing found" with a null image or null colour,
 * and the caller picks the fallback: the tint uses the accent colour, the disc draws its default
 * look. The disc keeps just a key, a chosen flag and a block, and resolves the key at draw time,
 * so a change of appearance needs no new call. Arrow keys do not change the disc itself; they run
 * the block, whose owner moves the choice.
 */
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"

#include <cmath>
#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

constexpr std::string_view kSymbolPrefix = "symbol:";
constexpr double kDiscSide = 18;

}  // namespace

// The prefix match is case-sensitive and allows no leading space. A bare "symbol:" leaves an empty
// name, which goes to the lookup like any other.
NSImage SpaceSymbolImage(const std::string& icon, double point_size) {
  if (!icon.starts_with(kSymbolPrefix)) {
    return NSImage();
  }
  std::string name = icon.substr(kSymbolPrefix.size());
  // The whole name is compared, so "sunset" is looked up unchanged.
  if (name == "sun") {
    name = "sun.max";
  }
  NSImageSymbolConfiguration configuration;
  configuration.pointSize = point_size;
  configuration.weight = NSFontWeightMedium;
  return NSImage::imageWithSystemSymbolName(name, configuration);
}

NSColor SpaceColor(const std::string& key, const NSAppearance& appearance) {
  const ArgbColor argb = GetSpaceColorArgb(key, appearance.dark);
  // Zero is the "no such key" result, so a table colour whose four bytes were all zero would also
  // count as missing.
  if (argb == 0) {
    return NSColor();
  }
  // The table's alpha byte is not used: space colours are opaque.
  return NSColor::colorWithSRGB(((argb >> 16) & 0xff) / 255.0,
                                ((argb >> 8) & 0xff) / 255.0,
                                (argb & 0xff) / 255.0, 1);
}

std::u16string SpaceIconText(const std::string& icon,
                             const std::u16string& name) {
  constexpr std::string_view kEmoji = "emoji:";
  // The strict comparison lets a bare "emoji:" fall through to the name instead of giving empty
  // text.
  if (icon.size() > kEmoji.size() &&
      std::string_view(icon).substr(0, kEmoji.size()) == kEmoji) {
    return base::UTF8ToUTF16(icon.substr(kEmoji.size()));
  }
  return name.empty() ? u"?" : mac::FirstGrapheme(name);
}

NSColor SpaceTintColor(const std::string& key,
                       bool full,
                       const NSAppearance& appearance) {
  NSColor color = SpaceColor(key, appearance);
  if (color.IsNull()) {
    color = NSColor::controlAccentColor();
  }
  return full ? color : color.colorWithAlphaComponent(0.16);
}

std::string SpaceIconSpecAt(int index) {
  // Any index outside the symbol cells is the initial's cell.
  if (index < 1 || index > kSpaceSymbolCount) {
    return std::string();
  }
  // Cells count from 1 and the table from 0: cell 1 reads entry 0, cell 23 entry 22.
  return std::string(kSymbolPrefix) + std::string(kSpaceSymbolNames[index - 1]);
}

HalvexColorSwatch::HalvexColorSwatch(NSRect frame) : NSButton(frame) {
  // Matches the initial chosen_ of false until setChosen first runs.
  setAccessibilityValue(u"0");
}

HalvexColorSwatch::~HalvexColorSwatch() = default;

void HalvexColorSwatch::setColor(const std::string& color) {
  color_ = color;
  setNeedsDisplay(true);
}

void HalvexColorSwatch::setChosen(bool chosen) {
  chosen_ = chosen;
  setAccessibilityValue(chosen ? u"1" : u"0");
  setNeedsDisplay(true);
}

// Rounding keeps the disc off half points: in 25 wide bounds the left edge is 12.5 - 9 = 3.5,
// which becomes 4. Bounds smaller than the disc give a negative origin.
NSRect HalvexColorSwatch::discRect() const {
  const NSRect b = bounds();
  return NSMakeRect(std::round(NSMidX(b) - kDiscSide / 2),
                    std::round(NSMidY(b) - kDiscSide / 2), kDiscSide,
                    kDiscSide);
}

void HalvexColorSwatch::drawRect(NSRect dirty) {
  const NSRect disc = discRect();
  const NSColor color = SpaceColor(color_, effectiveAppearance());
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  if (!color.IsNull()) {
    color.set();
    NSBezierPath::bezierPathWithOvalInRect(disc).fill();
  } else {
    // The inset is half the line width, so the outer edge of the stroke meets the edge a filled
    // disc would have.
    NSBezierPath ring =
        NSBezierPath::bezierPathWithOvalInRect(NSInsetRect(disc, 0.75, 0.75));
    ring.lineWidth = 1.5;
    context->setStrokeColor(NSColor::secondaryLabelColor());
    ring.stroke();
    NSColor::controlAccentColor().set();
    NSBezierPath::bezierPathWithOvalInRect(NSInsetRect(disc, 4, 4)).fill();
  }
  if (!chosen_) {
    return;
  }
  // A 1.5 line centred 2.25 outside the disc covers 1.5 to 3 points out, leaving a gap of 1.5
  // around the disc.
  NSBezierPath outer =
      NSBezierPath::bezierPathWithOvalInRect(NSInsetRect(disc, -2.25, -2.25));
  outer.lineWidth = 1.5;
  context->setStrokeColor(NSColor::labelColor());
  outer.stroke();
  if (color.IsNull()) {
    return;
  }
  const double x = disc.origin.x, y = disc.origin.y;
  // The view is flipped, so y grows downwards and the middle point, at y + 12.5, is the lowest of
  // the three.
  NSBezierPath check;
  check.moveToPoint({x + 5, y + 9.5});
  check.lineToPoint({x + 8, y + 12.5});
  check.lineToPoint({x + 13, y + 6});
  check.lineWidth = 1.8;
  check.lineCapStyle = NSLineCapStyleRound;
  check.lineJoinStyle = NSLineJoinStyleRound;
  context->setStrokeColor(NSColor::whiteColor());
  check.stroke();
}

void HalvexColorSwatch::drawFocusRingMask() {
  // Growing by 3 reaches the outer edge of the chosen ring, so the focus ring lies around it.
  NSBezierPath::bezierPathWithOvalInRect(NSInsetRect(discRect(), -3, -3))
      .fill();
}

void HalvexColorSwatch::keyDown(NSEvent* event) {
  const std::u16string& keys = event->charactersIgnoringModifiers();
  // Must come before keys[0] is read; a dead key has no characters.
  if (keys.empty()) {
    NSButton::keyDown(event);
    return;
  }
  NSInteger step = 0;
  // The first character alone decides, and modifiers are not looked at, so Shift with an arrow
  // steps too.
  switch (keys[0]) {
    case NSUpArrowFunctionKey:
    case NSLeftArrowFunctionKey:
      step = -1;
      break;
    case NSDownArrowFunctionKey:
    case NSRightArrowFunctionKey:
      step = 1;
      break;
    default:
      NSButton::keyDown(event);
      return;
  }
  if (stepped_) {
    stepped_.Run(step);
  }
}

}  // namespace halvex
