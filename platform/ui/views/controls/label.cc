#include "ui/views/controls/label.h"

#include "ui/gfx/font_list.h"
#include "ui/gfx/text_utils.h"

namespace views {

Label::Label() = default;
Label::Label(const std::u16string& text) : text_(text) {}
Label::~Label() = default;

const char* Label::GetClassName() const {
  return "Label";
}

gfx::Size Label::CalculatePreferredSize() const {
  const gfx::FontList font_list;
  // A line is a quarter taller than the font's size.
  const int line_height = (font_list.pixel_size() * 5 + 3) / 4;
  return gfx::Size(gfx::GetStringWidth(text_, font_list), line_height);
}

}  // namespace views
