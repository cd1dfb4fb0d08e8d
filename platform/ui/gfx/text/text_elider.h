// Shortening of texts to a number of UTF-16 units, or to a width in pixels
// measured with real fonts.
#ifndef UI_GFX_TEXT_TEXT_ELIDER_H_
#define UI_GFX_TEXT_TEXT_ELIDER_H_

#include <cstddef>
#include <string>

#include "ui/gfx/font_list.h"

namespace gfx {

enum BreakType {
  // Cut between user-perceived characters; a surrogate pair or a base
  // with its combining marks is never split.
  CHARACTER_BREAK,
  // Cut between words where one ends before the limit.
  WORD_BREAK,
};

// `text` when it has at most `length` units; else its start, cut at a
// break, followed by "…", `length` units at most in all. An empty text for
// a length of 0.
std::u16string TruncateString(const std::u16string& text,
                              size_t length,
                              BreakType break_type);

enum ElideBehavior {
  // The text's start, then "…".
  ELIDE_TAIL,
};

// `text` when it fits in `available_pixel_width`; else its longest start
// (cut between user-perceived characters) that fits with "…" after it;
// empty when not even "…" fits. A text far wider than the width is
// measured only as far as it could reach.
std::u16string ElideText(const std::u16string& text,
                         const FontList& font_list,
                         float available_pixel_width,
                         ElideBehavior behavior);

}  // namespace gfx

#endif  // UI_GFX_TEXT_TEXT_ELIDER_H_
