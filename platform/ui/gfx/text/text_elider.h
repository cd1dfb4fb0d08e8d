// Shortening of texts to a number of UTF-16 units.
#ifndef UI_GFX_TEXT_TEXT_ELIDER_H_
#define UI_GFX_TEXT_TEXT_ELIDER_H_

#include <cstddef>
#include <string>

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

}  // namespace gfx

#endif  // UI_GFX_TEXT_TEXT_ELIDER_H_
