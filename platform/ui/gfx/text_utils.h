// Widths of texts laid out on one line with real fonts (Pango over
// fontconfig).
#ifndef UI_GFX_TEXT_UTILS_H_
#define UI_GFX_TEXT_UTILS_H_

#include <string>

#include "ui/gfx/font_list.h"

namespace gfx {

// The advance of `text` on one line, in pixels; line breaks count as
// spaces.
float GetStringWidthF(const std::u16string& text, const FontList& font_list);
int GetStringWidth(const std::u16string& text, const FontList& font_list);

}  // namespace gfx

#endif  // UI_GFX_TEXT_UTILS_H_
