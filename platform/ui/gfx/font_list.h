// A list of font families drawn at one size: the first family with a glyph
// for a character draws it. The default is the interface font, a Latin
// family followed by a CJK one, at 13 pixels.
#ifndef UI_GFX_FONT_LIST_H_
#define UI_GFX_FONT_LIST_H_

#include <string>

namespace gfx {

class FontList {
 public:
  static constexpr int kDefaultPixelSize = 13;

  FontList();
  // `families` as a comma-separated list, e.g. "DejaVu Sans, WenQuanYi Zen
  // Hei".
  FontList(std::string families, int pixel_size, bool bold);
  FontList(const FontList&);
  FontList& operator=(const FontList&);
  ~FontList();

  const std::string& families() const { return families_; }
  int pixel_size() const { return pixel_size_; }
  bool bold() const { return bold_; }

 private:
  std::string families_;
  int pixel_size_;
  bool bold_;
};

}  // namespace gfx

#endif  // UI_GFX_FONT_LIST_H_
