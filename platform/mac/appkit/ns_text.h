// Measuring and laying out text with real fonts (Pango over fontconfig; the
// system font is DejaVu Sans, with WenQuanYi Zen Hei for CJK), as the
// toolkit's string drawing does. Results are cached.
#ifndef MAC_APPKIT_NS_TEXT_H_
#define MAC_APPKIT_NS_TEXT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "mac/appkit/ns_graphics.h"

namespace mac {

struct TextLayout {
  // The size the text takes, each side rounded up to whole points.
  NSSize size;
  // The text as shown: lone surrogates and NULs become U+FFFD, and a text
  // that does not fit its width in a truncating mode, or its line limit,
  // ends (or starts, or breaks in the middle) with "…".
  std::u16string shown;
  int lines = 0;
};

// Lays `text` out in `width` (0 or less: unbounded): wrapped by words in
// the wrapping mode, else on one line, truncated as the mode says.
TextLayout LayoutText(const std::u16string& text,
                      const NSTextAttributes& attributes,
                      double width);
// The same without the cache, for comparison.
TextLayout LayoutTextUncached(const std::u16string& text,
                              const NSTextAttributes& attributes,
                              double width);

// The bytes of text the layout cache holds, for tests.
size_t TextLayoutCacheBytesForTesting();

// The size of `text` on one line (sizeWithAttributes:).
NSSize SizeOfText(const std::u16string& text, const NSFont& font);

// Draws `text` in `rect` (the current view's coordinates).
void DrawTextInRect(const std::u16string& text,
                    const NSTextAttributes& attributes,
                    NSRect rect);
void DrawTextAtPoint(const std::u16string& text,
                     const NSTextAttributes& attributes,
                     NSPoint point);

// Byte offsets of the grapheme boundaries of `utf8`, first 0, last its
// size.
std::vector<size_t> GraphemeBoundaries(const std::string& utf8);
// The first composed character sequence of `text` (lone surrogates shown
// as U+FFFD); empty for an empty text.
std::u16string FirstGrapheme(const std::u16string& text);

// The height of one line of `font` as text is laid out with it (the
// layout manager's defaultLineHeightForFont:), not rounded.
double DefaultLineHeightForFont(const NSFont& font);

// The font family a text is shown in, for tests: the family of the face
// that shows its first character.
std::string FontFamilyForText(const std::u16string& text, const NSFont& font);

}  // namespace mac

#endif  // MAC_APPKIT_NS_TEXT_H_
