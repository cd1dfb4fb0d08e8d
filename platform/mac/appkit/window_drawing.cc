/*
 * Paints a window from its display list with cairo and saves the picture as a PNG. DrawWindowToPng
 * sizes the surface, then DrawWindow recurses through child windows and an attached sheet, and
 * hands the items of each display group to DrawItem. Display-list geometry goes through ToSurface,
 * because windows count y from the bottom and the surface from the top; `offset` is where the
 * current window's top left lies on the surface. Opacity is multiplied on the way down. The
 * helpers share the context's colour, path and clip, so the order of calls matters.
 */
#include "mac/appkit/window_drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "base/strings/utf_string_conversions.h"
#include "mac/appkit/ns_window.h"

namespace mac {

namespace {

// A layout in the stand-in's fonts at `size` points.
PangoLayout* NewLayout(cairo_t* cr,
                       double size,
                       PangoWeight weight,
                       bool monospaced = false) {
  // The caller owns the returned layout and releases it with g_object_unref.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(
      monospaced ? "DejaVu Sans Mono" : "DejaVu Sans, WenQuanYi Zen Hei");
  // An absolute size is in surface units, so no font resolution is applied: 13 becomes 13 * 1024
  // Pango units. Sizes below 1, zero and negative ones included, are drawn at 1.
  pango_font_description_set_absolute_size(font,
                                           std::max(1.0, size) * PANGO_SCALE);
  pango_font_description_set_weight(font, weight);
  // The layout keeps its own copy of the description, so it can be freed right after.
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  return layout;
}

// `alpha` multiplies the colour's own alpha: 0.5 on a half-transparent colour gives 0.25.
void SetColor(cairo_t* cr, const SRGBA& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Adds to the current path without clearing or painting it; callers fill, stroke or clip next. The
// radius is cut to half the shorter side, so a 100 by 20 rectangle with radius 50 gets radius 10
// and half-round ends.
void RoundedRect(cairo_t* cr, const NSRect& r, double radius) {
  radius = std::min({radius, r.size.width / 2, r.size.height / 2});
  if (radius <= 0) {
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    return;
  }
  const double x0 = r.origin.x, y0 = r.origin.y;
  const double x1 = x0 + r.size.width, y1 = y0 + r.size.height;
  // Without a new sub-path, the first arc would be joined by a line to wherever the path last
  // ended.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - radius, y0 + radius, radius, -G_PI / 2, 0);
  cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, G_PI / 2);
  cairo_arc(cr, x0 + radius, y1 - radius, radius, G_PI / 2, G_PI);
  cairo_arc(cr, x0 + radius, y0 + radius, radius, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

// A rectangle in a view's coordinates, in the surface's (top-left origin).
NSRect ToSurface(const NSDisplayGroup& group,
                 const NSRect& r,
                 double window_height,
                 NSPoint offset) {
  const NSRect& w = group.rectInWindow;
  // Subtracting the bounds origin turns a position in a scrolled view into a distance from the
  // view's edge.
  const double x = w.origin.x + (r.origin.x - group.boundsOrigin.x);
  const double dy = r.origin.y - group.boundsOrigin.y;
  const double top = window_height - NSMaxY(w);
  // An unflipped rectangle's origin is its bottom edge, so its height is subtracted too to reach
  // the top edge. In a window 600 high, with a view at y 20 and height 20, a rectangle at y 0 and
  // height 10 lands at 560 when flipped and at 600 - (20 + 0 + 10) = 570 when not.
  const double y = group.flipped
                       ? top + dy
                       : window_height - (w.origin.y + dy + r.size.height);
  return NSMakeRect(x + offset.x, y + offset.y, r.size.width, r.size.height);
}

// Replaces the context's path with all shapes of `path` and leaves painting or clipping to the
// caller.
void Path(cairo_t* cr,
          const NSDisplayGroup& group,
          const NSBezierPath& path,
          double height,
          NSPoint offset) {
  cairo_new_path(cr);
  for (const NSBezierPath::Shape& shape : path.shapes) {
    if (!shape.points.empty()) {
      cairo_new_sub_path(cr);
      for (const NSPoint& point : shape.points) {
        // A point is converted as an empty rectangle; with no height to subtract, both flip cases
        // give the point itself.
        const NSRect at =
            ToSurface(group, NSRect{point, NSSize{}}, height, offset);
        cairo_line_to(cr, at.origin.x, at.origin.y);
      }
      if (shape.closed) {
        cairo_close_path(cr);
      }
      continue;
    }
    // A shape without points is taken as a rectangle, rounded when its radius is above zero.
    RoundedRect(cr, ToSurface(group, shape.rect, height, offset),
                shape.x_radius);
  }
  // The fill rule stays set in the context and decides the inside for a following cairo_fill or
  // cairo_clip; a stroke ignores it.
  cairo_set_fill_rule(cr, path.windingRule == NSWindingRule::kEvenOdd
                              ? CAIRO_FILL_RULE_EVEN_ODD
                              : CAIRO_FILL_RULE_WINDING);
}

cairo_line_cap_t CapOf(NSLineCapStyle cap) {
  switch (cap) {
    case NSLineCapStyleButt:
      return CAIRO_LINE_CAP_BUTT;
    case NSLineCapStyleRound:
      return CAIRO_LINE_CAP_ROUND;
    case NSLineCapStyleSquare:
      return CAIRO_LINE_CAP_SQUARE;
  }
  // Reached only for a value outside the listed styles, which is drawn as butt.
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t JoinOf(NSLineJoinStyle join) {
  switch (join) {
    case NSLineJoinStyleMiter:
      return CAIRO_LINE_JOIN_MITER;
    case NSLineJoinStyleRound:
      return CAIRO_LINE_JOIN_ROUND;
    case NSLineJoinStyleBevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// A symbol image: its glyph centred in `r`, in the draw's colour.
void DrawSymbol(cairo_t* cr,
                const NSDisplayItem& item,
                const NSRect& r,
                double alpha) {
  DrawSymbolGlyph(cr, item.image.name(),
                  item.image.symbolConfiguration()->weight, r, item.rgba,
                  alpha);
}

// Declared ahead because DrawHandlerImage draws an image's contents with DrawItem, which in turn
// calls DrawHandlerImage.
void DrawItem(cairo_t* cr,
              const NSDisplayGroup& group,
              const NSDisplayItem& item,
              double height,
              NSPoint offset,
              double opacity,
              const SRGBA* tint);

// A shadow: the draw's shape, offset, in the shadow's colour, softened by
// a few wider passes for the blur.
void DrawShadow(cairo_t* cr,
                const NSDisplayGroup& group,
                const NSDisplayItem& item,
                double height,
                NSPoint offset,
                double alpha) {
  // The caller must have checked that the item has a shadow.
  const NSShadow& shadow = *item.shadow;
  // A shadow's offset is up for positive y whatever the view's flip.
  const NSPoint at{offset.x + shadow.shadowOffset.width,
                   offset.y - shadow.shadowOffset.height};
  // The blur radius, cut to a whole number, sets the passes: 0.5 gives 1, 2.5 gives 2, and 10
  // gives 4.
  const int passes =
      std::clamp(static_cast<int>(shadow.shadowBlurRadius), 1, 4);
  // Goes from the widest stroke to the narrowest, each pass with its share of the alpha, so colour
  // builds up towards the shape. A blur of 8 takes 4 passes with line widths 16, 12, 8 and 4; half
  // of each line lies outside the edge, so the shadow reaches out 8, 6, 4 and 2.
  for (int i = passes; i >= 1; --i) {
    SetColor(cr, item.shadowRgba, alpha / passes);
    Path(cr, group, item.path, height, at);
    cairo_set_line_width(cr, 2.0 * i * shadow.shadowBlurRadius / passes);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeps the path, which the fill below still needs.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
}

// The colours of a text's runs, as Pango attributes over its bytes.
void ColorRuns(PangoLayout* layout, const NSDisplayItem& item, double alpha) {
  // Without runs the layout is drawn in the context's current colour.
  if (item.runs.empty()) {
    return;
  }
  PangoAttrList* list = pango_attr_list_new();
  // Pango counts attribute ranges in UTF-8 bytes, while the runs hold UTF-16, so each run is
  // converted to measure it. A first run of two Chinese characters covers bytes 0 to 6, and a
  // following " Allow" bytes 6 to 12. This relies on the runs, joined in order, spelling the
  // item's text.
  guint start = 0;
  for (size_t i = 0; i < item.runs.size() && i < item.runRgba.size(); ++i) {
    const guint end =
        start + static_cast<guint>(base::UTF16ToUTF8(item.runs[i].text).size());
    const SRGBA& c = item.runRgba[i];
    // Channels from 0 to 1 become 16-bit values, so 0.5 turns into 32767. Pango colours carry no
    // alpha, hence the second attribute over the same range.
    PangoAttribute* color = pango_attr_foreground_new(
        static_cast<guint16>(c.r * 65535), static_cast<guint16>(c.g * 65535),
        static_cast<guint16>(c.b * 65535));
    color->start_index = start;
    color->end_index = end;
    // The list takes ownership of the attribute, so it is not freed here.
    pango_attr_list_insert(list, color);
    PangoAttribute* a = pango_attr_foreground_alpha_new(
        static_cast<guint16>(std::clamp(c.a * alpha, 0.0, 1.0) * 65535));
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
    start = end;
  }
  pango_layout_set_attributes(layout, list);
  // The layout holds its own reference to the list.
  pango_attr_list_unref(list);
}

// A drawing-handler image: what its handler drew, scaled into `r`; a
// template image takes the draw's colour.
void DrawHandlerImage(cairo_t* cr,
                      const NSDisplayItem& item,
                      const NSRect& r,
                      double alpha) {
  const NSSize size = item.image.size();
  // An image without an area would make the scale below divide by zero.
  if (size.width <= 0 || size.height <= 0) {
    return;
  }
  // Stands in for a view that fills a window of the image's size, so ToSurface maps the handler's
  // coordinates to the image's top left and the cairo transform does the rest.
  NSDisplayGroup image_group;
  image_group.rectInWindow = NSMakeRect(0, 0, size.width, size.height);
  image_group.flipped = item.image.isFlipped();
  cairo_save(cr);
  // The image's draws composite among themselves first (a source-atop
  // fill tints only what the image drew), then onto the window.
  cairo_push_group(cr);
  // Moves first, then scales: for a 16 by 16 image drawn into a 32 by 32 rectangle at (100, 50),
  // the image point (8, 8) lands at (116, 66).
  cairo_translate(cr, r.origin.x, r.origin.y);
  cairo_scale(cr, r.size.width / size.width, r.size.height / size.height);
  // The tint replaces the colours the handler chose, alpha included, but only for a template image
  // drawn with a colour; otherwise the handler's colours stay.
  const bool tinted = item.image.isTemplate() && !item.color.IsNull();
  for (const NSDisplayItem& drawn : item.contents) {
    DrawItem(cr, image_group, drawn, size.height, {0, 0}, alpha,
             tinted ? &item.rgba : nullptr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A bitmap image scaled into `r`.
void DrawBitmap(cairo_t* cr,
                const NSImage& image,
                const NSRect& r,
                double alpha) {
  // The caller must have checked that the image has pixels. Height follows from the buffer at four
  // bytes a pixel: 12288 bytes at width 64 make 48 rows. The width must not be zero.
  const std::vector<uint8_t>& rgba = *image.rgba();
  const int width = image.pixelWidth();
  const int height = static_cast<int>(rgba.size() / 4 / width);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
  // so that it does not use stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are found by cairo's stride, which is not assumed to equal four times the width.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const uint32_t a = p[3];
      // Cairo wants native-endian ARGB with colours already multiplied by alpha. The bytes 255,
      // 128, 0 with alpha 128 become 128, 64, 0, packed as 0x80804000.
      row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) |
               (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_save(cr);
  cairo_translate(cr, r.origin.x, r.origin.y);
  cairo_scale(cr, r.size.width / width, r.size.height / height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void DrawItem(cairo_t* cr,
              const NSDisplayGroup& group,
              const NSDisplayItem& item,
              double height,
              NSPoint offset,
              double opacity,
              const SRGBA* tint) {
  // Both factors reach every kind of draw below through this product.
  const double alpha = opacity * item.alpha;
  const SRGBA& rgba = tint ? *tint : item.rgba;
  // The shadow goes down first so that the shape covers it; text gets none.
  if (item.shadow && item.kind != NSDisplayItem::Kind::kText) {
    DrawShadow(cr, group, item, height, offset, alpha);
  }
  switch (item.kind) {
    case NSDisplayItem::Kind::kFill:
      SetColor(cr, rgba, alpha);
      Path(cr, group, item.path, height, offset);
      // Atop paints only where the target already has coverage. The operator outlives the fill, so
      // it is put back to over for the next items.
      if (item.operation == NSCompositingOperationSourceAtop) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      }
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      break;
    case NSDisplayItem::Kind::kStroke:
      SetColor(cr, rgba, alpha);
      cairo_set_line_width(cr, item.path.lineWidth);
      cairo_set_line_cap(cr, CapOf(item.path.lineCapStyle));
      cairo_set_line_join(cr, JoinOf(item.path.lineJoinStyle));
      Path(cr, group, item.path, height, offset);
      cairo_stroke(cr);
      break;
    case NSDisplayItem::Kind::kGradient: {
      // The gradient's ends are converted as points, so its direction follows the view's flip.
      const NSRect a = ToSurface(group, NSRect{item.gradientStart, NSSize{}},
                                 height, offset);
      const NSRect b =
          ToSurface(group, NSRect{item.gradientEnd, NSSize{}}, height, offset);
      cairo_pattern_t* pattern = cairo_pattern_create_linear(
          a.origin.x, a.origin.y, b.origin.x, b.origin.y);
      // Stops pair a colour with a location; entries beyond the shorter list are ignored.
      for (size_t i = 0;
           i < item.gradientRgba.size() && i < item.gradientLocations.size();
           ++i) {
        const SRGBA& c = item.gradientRgba[i];
        cairo_pattern_add_color_stop_rgba(pattern, item.gradientLocations[i],
                                          c.r, c.g, c.b, c.a * alpha);
      }
      cairo_set_source(cr, pattern);
      // Painting covers the whole current clip, with the end colours continuing past both ends of
      // the gradient.
      cairo_paint(cr);
      cairo_pattern_destroy(pattern);
      break;
    }
    case NSDisplayItem::Kind::kImage: {
      const NSRect r = ToSurface(group, item.rect, height, offset);
      // The first source found wins: symbol, then drawing handler, then bitmap. An image with none
      // of them shows as the grey box below.
      if (item.image.symbolConfiguration()) {
        DrawSymbol(cr, item, r, alpha);
        break;
      }
      if (item.image.hasDrawingHandler()) {
        DrawHandlerImage(cr, item, r, alpha);
        break;
      }
      if (item.image.rgba()) {
        DrawBitmap(cr, item.image, r, alpha);
        break;
      }
      cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, alpha);
      cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
      cairo_fill(cr);
      break;
    }
    case NSDisplayItem::Kind::kText: {
      const NSRect r = ToSurface(group, item.rect, height, offset);
      PangoLayout* layout = NewLayout(cr, item.font.pointSize,
                                      item.font.weight >= NSFontWeightSemibold
                                          ? PANGO_WEIGHT_BOLD
                                          : PANGO_WEIGHT_NORMAL,
                                      item.font.monospaced);
      const std::string text = base::UTF16ToUTF8(item.text);
      // The length is given in bytes of UTF-8, not in characters.
      pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
      // Alignment works within the layout's width, so a rectangle without width keeps the default.
      // Pango counts the width in its own units: 200 becomes 204800.
      if (r.size.width > 0) {
        pango_layout_set_width(layout,
                               static_cast<int>(r.size.width * PANGO_SCALE));
        pango_layout_set_alignment(
            layout, item.alignment == NSTextAlignmentCenter ? PANGO_ALIGN_CENTER
                    : item.alignment == NSTextAlignmentRight
                        ? PANGO_ALIGN_RIGHT
                        : PANGO_ALIGN_LEFT);
      }
      if (item.lines != 1 && r.size.width > 0) {
        pango_layout_set_width(layout,
                               static_cast<int>(r.size.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      }
      // This colour shows wherever ColorRuns sets no attribute.
      SetColor(cr, rgba, alpha);
      ColorRuns(layout, item, alpha);
      // The current point is the layout's top left corner, not its baseline.
      cairo_move_to(cr, r.origin.x, r.origin.y);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
      break;
    }
  }
}

// The sublayers of a layer, front to back over it, each in its opacity.
void DrawSublayers(cairo_t* cr,
                   const NSDisplayGroup& group,
                   const NSLayerRecord& layer,
                   const NSAppearance& appearance,
                   double height,
                   NSPoint offset,
                   double opacity) {
  for (const NSLayerRecord& sub : layer.sublayers) {
    // Opacity builds up through nesting: 0.5 inside 0.5 draws at 0.25. A layer without a
    // background still passes it on.
    const double alpha = opacity * sub.opacity;
    if (!sub.background.IsNull() && alpha > 0) {
      SetColor(cr, sub.background.Resolve(appearance), alpha);
      RoundedRect(cr, ToSurface(group, sub.frame, height, offset),
                  sub.cornerRadius);
      cairo_fill(cr);
    }
    // Nested layers are drawn before the next sibling, so they lie over their parent and under
    // later siblings.
    DrawSublayers(cr, group, sub, appearance, height, offset, alpha);
  }
}

// Declared ahead because DrawChildren and DrawWindow call each other, which also draws children of
// children.
void DrawWindow(cairo_t* cr, NSWindow* window, NSPoint offset);

// The visible children put on the `place` side of `window`, each at its
// place relative to the window's top left.
void DrawChildren(cairo_t* cr,
                  NSWindow* window,
                  NSPoint offset,
                  NSWindowOrderingMode place) {
  for (NSWindow* child : window->childWindows()) {
    if (!child->isVisible() || child->childOrdering() != place) {
      continue;
    }
    const NSRect pf = window->frame();
    const NSRect cf = child->frame();
    // Frames count y from the bottom, so the distance down is taken between top edges. A child at
    // (10, 10) sized 100 by 50, in a parent at (0, 0) sized 300 by 200, is moved by 10 across and
    // 200 - 60 = 140 down.
    DrawWindow(cr, child,
               {offset.x + cf.origin.x - pf.origin.x,
                offset.y + (NSMaxY(pf) - NSMaxY(cf))});
  }
}

void DrawWindow(cairo_t* cr, NSWindow* window, NSPoint offset) {
  // Children below come before the group is opened, so this window covers them and its alpha does
  // not fade them.
  DrawChildren(cr, window, offset, NSWindowOrderingMode::kBelow);
  // The window's own picture at its alpha.
  cairo_push_group(cr);
  // Must run before the display list is read below, so that the picture shows the window's current
  // state.
  window->display();
  const double height = window->frame().size.height;
  const NSAppearance appearance = window->effectiveAppearance();
  // A window that is not opaque leaves its empty parts transparent in the group.
  if (window->isOpaque()) {
    SetColor(cr, window->backgroundColor().Resolve(appearance));
    cairo_rectangle(cr, offset.x, offset.y, window->frame().size.width, height);
    cairo_fill(cr);
  }
  for (const NSDisplayGroup& group : window->displayList().groups) {
    cairo_save(cr);
    // The bounds origin cancels out in ToSurface, leaving the view's whole rectangle on the
    // surface.
    const NSRect bounds =
        ToSurface(group, NSRect{group.boundsOrigin, group.rectInWindow.size},
                  height, offset);
    // The layer's own drawing comes before the clips below, so they do not cut it. A border is
    // stroked centred on the edge: a width of 2 puts 1 outside.
    if (group.layer) {
      const NSLayerRecord& layer = *group.layer;
      if (!layer.background.IsNull()) {
        SetColor(cr, layer.background.Resolve(appearance), group.opacity);
        RoundedRect(cr, bounds, layer.cornerRadius);
        cairo_fill(cr);
      }
      if (layer.borderWidth > 0 && !layer.border.IsNull()) {
        SetColor(cr, layer.border.Resolve(appearance), group.opacity);
        cairo_set_line_width(cr, layer.borderWidth);
        RoundedRect(cr, bounds, layer.cornerRadius);
        cairo_stroke(cr);
      }
      DrawSublayers(cr, group, layer, appearance, height, offset,
                    group.opacity);
    }
    const NSRect clip = ToSurface(group, group.clip, height, offset);
    cairo_rectangle(cr, clip.origin.x, clip.origin.y, clip.size.width,
                    clip.size.height);
    // Each further clip narrows this one and clears the path; only the restore at the end of the
    // loop widens it again for the next group.
    cairo_clip(cr);
    // A layer that masks to its bounds shows its view's draws only inside
    // its rounded corners.
    if (group.layer && group.layer->masksToBounds &&
        group.layer->cornerRadius > 0) {
      RoundedRect(cr, bounds, group.layer->cornerRadius);
      cairo_clip(cr);
    }
    if (group.clipPath) {
      Path(cr, group, *group.clipPath, height, offset);
      cairo_clip(cr);
    }
    for (const NSDisplayItem& item : group.items) {
      // No tint at this level; only the contents of template images receive one.
      DrawItem(cr, group, item, height, offset, group.opacity, nullptr);
    }
    cairo_restore(cr);
  }
  cairo_pop_group_to_source(cr);
  // Fading the finished group as a whole keeps overlapping views from showing through each other.
  cairo_paint_with_alpha(cr, window->alphaValue());
  DrawChildren(cr, window, offset, NSWindowOrderingMode::kAbove);
  // An attached sheet hangs from the top of the window, outlined so that
  // it stands apart from the window behind it.
  NSWindow* sheet = window->attachedSheet();
  if (sheet && sheet->isVisible()) {
    const NSRect pf = window->frame();
    const NSRect sf = sheet->frame();
    const NSPoint at{offset.x + sf.origin.x - pf.origin.x,
                     offset.y + (NSMaxY(pf) - NSMaxY(sf))};
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    // The dark border shows one unit at the left, right and bottom, but not at the top: a 200 by
    // 100 sheet at (50, 0) gets a 202 by 101 rectangle at (49, 0).
    cairo_rectangle(cr, at.x - 1, at.y, sf.size.width + 2, sf.size.height + 1);
    cairo_fill(cr);
    DrawWindow(cr, sheet, at);
  }
}

}  // namespace

void DrawSymbolGlyph(cairo_t* cr,
                     const std::string& name,
                     NSFontWeight weight,
                     const NSRect& r,
                     const SRGBA& color,
                     double alpha) {
  // Three steps of weight here, while text items in DrawItem use only normal and bold.
  const PangoWeight pango_weight =
      weight >= NSFontWeightSemibold ? PANGO_WEIGHT_BOLD
      : weight >= NSFontWeightMedium ? PANGO_WEIGHT_MEDIUM
                                     : PANGO_WEIGHT_NORMAL;
  const char* glyph = SystemSymbolGlyph(name);
  double size = r.size.height * 0.8;
  PangoLayout* layout = NewLayout(cr, size, pango_weight);
  // A name without a glyph is drawn as a question mark. The length -1 means the string ends at its
  // null character.
  pango_layout_set_text(layout, glyph ? glyph : "?", -1);
  int width = 0, glyph_height = 0;
  pango_layout_get_pixel_size(layout, &width, &glyph_height);
  // A glyph wider than the rect (a symbol drawn as several characters) is
  // made smaller until it fits.
  if (width > r.size.width && width > 0) {
    // Scales by the overshoot: at size 16, a glyph 40 wide in a rectangle 20 wide is laid out
    // again at size 8. It is measured again because the centring below needs the new extents.
    size *= r.size.width / width;
    g_object_unref(layout);
    layout = NewLayout(cr, size, pango_weight);
    pango_layout_set_text(layout, glyph ? glyph : "?", -1);
    pango_layout_get_pixel_size(layout, &width, &glyph_height);
  }
  SetColor(cr, color, alpha);
  cairo_move_to(cr, r.origin.x + (r.size.width - width) / 2,
                r.origin.y + (r.size.height - glyph_height) / 2);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

bool DrawWindowToPng(NSWindow* window, const std::string& path) {
  // The picture holds the window and its visible children.
  NSRect area = window->frame();
  // Grows the area to the union of the frames. A window at (0, 0) sized 300 by 200 with a child at
  // (-30, 180) sized 100 by 50 gives a 330 by 230 picture.
  for (NSWindow* child : window->childWindows()) {
    if (child->isVisible()) {
      const NSRect cf = child->frame();
      const double x0 = std::min(NSMinX(area), NSMinX(cf));
      const double y0 = std::min(NSMinY(area), NSMinY(cf));
      area = NSMakeRect(x0, y0, std::max(NSMaxX(area), NSMaxX(cf)) - x0,
                        std::max(NSMaxY(area), NSMaxY(cf)) - y0);
    }
  }
  // Rounding up keeps a partly covered last pixel, and the minimum of 1 gives an empty window a
  // valid surface.
  const int width = std::max(1, static_cast<int>(std::ceil(area.size.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(area.size.height)));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const NSRect frame = window->frame();
  // Places the window within the area; in the example above its top left lies at (30, 30).
  DrawWindow(cr, window,
             {frame.origin.x - area.origin.x, NSMaxY(area) - NSMaxY(frame)});
  cairo_destroy(cr);
  // Also false when the surface could not be created, since cairo then returns the surface's error
  // here.
  const bool written =
      cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace mac
