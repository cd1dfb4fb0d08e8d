#include "mac/appkit/ns_graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// Fontconfig keeps its font caches for the life of the process, and Pango's
// default font map holds them; neither is freed at exit. Every process that
// draws text or symbols links this file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\n";
}

namespace {

// The system symbols the stand-in knows, with the glyph each is drawn as.
constexpr std::array<std::pair<std::string_view, const char*>, 23>
    kSystemSymbols = {{
        {"house", "\u2302"},
        {"briefcase", "\u229f"},
        {"book", "\u25a5"},
        {"graduationcap", "\u2655"},
        {"cart", "\u22bb"},
        {"gamecontroller", "\u271c"},
        {"music.note", "\u266a"},
        {"film", "\u25a6"},
        {"airplane", "\u2708"},
        {"heart", "\u2665"},
        {"star", "\u2605"},
        {"leaf", "\u2766"},
        {"chevron.left.forwardslash.chevron.right", "</>"},
        {"paintbrush", "\u270e"},
        {"globe", "\u2295"},
        {"person.2", "\u2687"},
        {"bag", "\u25d8"},
        {"cup.and.saucer", "\u2615"},
        {"chart.bar", "\u2585"},
        {"bolt", "\u26a1"},
        {"moon", "\u263e"},
        {"sun.max", "\u2600"},
        {"flag", "\u2691"},
    }};

// Grows `rect` to hold `point`.
NSRect Including(NSRect rect, NSPoint point) {
  const double x0 = std::min(NSMinX(rect), point.x);
  const double y0 = std::min(NSMinY(rect), point.y);
  const double x1 = std::max(NSMaxX(rect), point.x);
  const double y1 = std::max(NSMaxY(rect), point.y);
  return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

namespace mac {

const char* SystemSymbolGlyph(std::string_view name) {
  for (const auto& [symbol, glyph] : kSystemSymbols) {
    if (symbol == name) {
      return glyph;
    }
  }
  return nullptr;
}

}  // namespace mac

// static
NSImage NSImage::imageWithSystemSymbolName(
    const std::string& name,
    const NSImageSymbolConfiguration& configuration) {
  if (!mac::SystemSymbolGlyph(name) ||
      !std::isfinite(configuration.pointSize) || configuration.pointSize <= 0) {
    return NSImage();
  }
  const double side = configuration.pointSize;
  NSImage image(NSSize{side, side}, std::make_shared<const std::string>(name),
                name);
  image.template_ = configuration.paletteColor.IsNull();
  image.symbol_ = configuration;
  return image;
}

NSBezierPath NSBezierPath::bezierPathWithRect(NSRect rect) {
  NSBezierPath path;
  path.shapes.push_back({rect});
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithRoundedRect(NSRect rect,
                                                     double x_radius,
                                                     double y_radius) {
  NSBezierPath path;
  // A radius is never more than half the side it rounds.
  const double max_x = std::max(0.0, rect.size.width / 2);
  const double max_y = std::max(0.0, rect.size.height / 2);
  path.shapes.push_back({rect, std::clamp(x_radius, 0.0, max_x),
                         std::clamp(y_radius, 0.0, max_y)});
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithOvalInRect(NSRect rect) {
  NSBezierPath path;
  path.shapes.push_back({rect, rect.size.width / 2, rect.size.height / 2,
                         /*oval=*/true});
  return path;
}

void NSBezierPath::appendPath(const NSBezierPath& other) {
  shapes.insert(shapes.end(), other.shapes.begin(), other.shapes.end());
}

void NSBezierPath::moveToPoint(NSPoint point) {
  Shape line;
  line.rect = NSMakeRect(point.x, point.y, 0, 0);
  line.points.push_back(point);
  shapes.push_back(std::move(line));
}

void NSBezierPath::lineToPoint(NSPoint point) {
  if (shapes.empty() || shapes.back().points.empty()) {
    moveToPoint(NSPoint{});
  }
  Shape& line = shapes.back();
  line.rect = Including(line.rect, point);
  line.points.push_back(point);
}

NSRect NSBezierPath::bounds() const {
  if (shapes.empty()) {
    return NSRect{};
  }
  double x0 = NSMinX(shapes[0].rect), y0 = NSMinY(shapes[0].rect);
  double x1 = NSMaxX(shapes[0].rect), y1 = NSMaxY(shapes[0].rect);
  for (const Shape& shape : shapes) {
    x0 = std::min(x0, NSMinX(shape.rect));
    y0 = std::min(y0, NSMinY(shape.rect));
    x1 = std::max(x1, NSMaxX(shape.rect));
    y1 = std::max(y1, NSMaxY(shape.rect));
  }
  return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

void NSBezierPath::fill() const {
  NSGraphicsContext::currentContext()->Fill(*this);
}

void NSBezierPath::stroke() const {
  NSGraphicsContext::currentContext()->Stroke(*this);
}

void NSBezierPath::addClip() const {
  NSGraphicsContext::currentContext()->Clip(bounds());
}

std::vector<const NSDisplayGroup*> NSDisplayList::GroupsOf(
    const std::string& view_class) const {
  std::vector<const NSDisplayGroup*> found;
  for (const NSDisplayGroup& group : groups) {
    if (group.viewClass == view_class) {
      found.push_back(&group);
    }
  }
  return found;
}

std::vector<std::u16string> NSDisplayList::Texts() const {
  std::vector<std::u16string> texts;
  for (const NSDisplayGroup& group : groups) {
    for (const NSDisplayItem& item : group.items) {
      if (item.kind == NSDisplayItem::Kind::kText) {
        texts.push_back(item.text);
      }
    }
  }
  return texts;
}

const NSDisplayItem* NSDisplayList::FindText(const std::u16string& text) const {
  for (const NSDisplayGroup& group : groups) {
    for (const NSDisplayItem& item : group.items) {
      if (item.kind == NSDisplayItem::Kind::kText && item.text == text) {
        return &item;
      }
    }
  }
  return nullptr;
}

NSGraphicsContext* NSGraphicsContext::currentContext() {
  static NSGraphicsContext* context = new NSGraphicsContext;
  return context;
}

void NSGraphicsContext::BeginRecording(NSDisplayList* list) {
  NSGraphicsContext* context = currentContext();
  context->list_ = list;
  context->alpha_ = 1;
  context->operation_ = NSCompositingOperationSourceOver;
}

void NSGraphicsContext::EndRecording() {
  currentContext()->list_ = nullptr;
}

void NSGraphicsContext::BeginGroup(NSDisplayGroup group,
                                   const NSAppearance& appearance) {
  appearance_ = appearance;
  alpha_ = 1;
  operation_ = NSCompositingOperationSourceOver;
  if (list_) {
    list_->groups.push_back(std::move(group));
  }
}

NSDisplayGroup* NSGraphicsContext::group() {
  return list_ && !list_->groups.empty() ? &list_->groups.back() : nullptr;
}

void NSGraphicsContext::Add(NSDisplayItem item) {
  if (NSDisplayGroup* target = group()) {
    item.alpha = alpha_;
    item.rgba = item.color.Resolve(appearance_);
    target->items.push_back(std::move(item));
  }
}

void NSGraphicsContext::Fill(const NSBezierPath& path) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kFill;
  item.path = path;
  item.rect = path.bounds();
  item.color = fill_;
  item.operation = operation_;
  Add(std::move(item));
}

void NSGraphicsContext::Stroke(const NSBezierPath& path) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kStroke;
  item.path = path;
  item.rect = path.bounds();
  item.color = stroke_;
  Add(std::move(item));
}

void NSGraphicsContext::DrawText(const std::u16string& shown,
                                 const NSTextAttributes& attributes,
                                 NSRect rect,
                                 int lines) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kText;
  item.text = shown;
  item.font = attributes.font;
  item.alignment = attributes.alignment;
  item.color = attributes.color;
  item.rect = rect;
  item.lines = lines;
  Add(std::move(item));
}

void NSGraphicsContext::DrawImage(const NSImage& image, NSRect rect) {
  NSDisplayItem item;
  item.kind = NSDisplayItem::Kind::kImage;
  item.image = image;
  if (const auto& symbol = image.symbolConfiguration()) {
    item.color = symbol->paletteColor.IsNull() ? NSColor::labelColor()
                                               : symbol->paletteColor;
  }
  item.rect = rect;
  Add(std::move(item));
}

void NSGraphicsContext::Clip(NSRect rect) {
  if (NSDisplayGroup* target = group()) {
    target->clip = NSIntersectionRect(target->clip, rect);
  }
}

void NSRectFill(NSRect rect) {
  NSBezierPath::bezierPathWithRect(rect).fill();
}

void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  context->setCompositingOperation(operation);
  NSRectFill(rect);
  context->setCompositingOperation(NSCompositingOperationSourceOver);
}
