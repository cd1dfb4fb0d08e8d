/*
 * Measures text by laying it out with Pango as a single paragraph and reading the logical width.
 * The calls share one context, so a process-wide lock is held from creating the layout until it is
 * released.
 */
#include "ui/gfx/text_utils.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <mutex>

#include "base/strings/utf_string_conversions.h"

namespace gfx {

namespace {

// One context for the process at 72 dots per inch, so sizes are pixels.
PangoContext* Context() {
  static PangoContext* context = [] {
    PangoContext* made =
        pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(made, 72);
    return made;
  }();
  return context;
}

std::mutex& ContextLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

}  // namespace

float GetStringWidthF(const std::u16string& text, const FontList& font_list) {
  if (text.empty()) {
    return 0;
  }
  std::string utf8 = base::UTF16ToUTF8(text);
  // Replacing single bytes is sound in UTF-8, where bytes of multi-byte characters are never
  // ASCII.
  for (char& c : utf8) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  std::lock_guard<std::mutex> hold(ContextLock());
  PangoLayout* layout = pango_layout_new(Context());
  PangoFontDescription* description =
      pango_font_description_from_string(font_list.families().c_str());
  // Pango counts in 1/PANGO_SCALE of a unit, so 26 pixels are passed as 26 * 1024 = 26624; the
  // result is divided back below.
  pango_font_description_set_absolute_size(
      description, static_cast<double>(font_list.pixel_size()) * PANGO_SCALE);
  pango_font_description_set_weight(
      description, font_list.bold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, description);
  // The layout keeps its own copy of the description, so this one can be freed already.
  pango_font_description_free(description);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoRectangle logical;
  // Takes the logical rectangle, not the ink one, so that spaces count towards the width.
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return static_cast<float>(logical.width) / PANGO_SCALE;
}

int GetStringWidth(const std::u16string& text, const FontList& font_list) {
  // Rounds up so that the text fits in the whole-pixel width: 12.25 becomes 13.
  return static_cast<int>(std::ceil(GetStringWidthF(text, font_list)));
}

}  // namespace gfx
