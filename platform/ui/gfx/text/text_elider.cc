/*
 * Shortens text in two ways, by UTF-16 units or by measured pixel width, ending it with an
 * ellipsis. TruncateString asks ICU for one break near the limit. ElideText first collects the
 * character breaks, then searches them for the longest start that fits, measuring each candidate
 * together with its ellipsis. Both have a fallback that keeps surrogate pairs whole when ICU gives
 * no iterator.
 */
#include "ui/gfx/text/text_elider.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "ui/gfx/text_utils.h"

namespace gfx {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

// The last break at or before `limit` in `text` (0 when none).
size_t LastBreakAtOrBefore(const std::u16string& text,
                           size_t limit,
                           BreakType break_type) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      break_type == WORD_BREAK ? icu::BreakIterator::createWordInstance(
                                     icu::Locale::getRoot(), status)
                               : icu::BreakIterator::createCharacterInstance(
                                     icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !breaks) {
    // Never split a surrogate pair, even without ICU's rules.
    size_t cut = limit;
    // A low surrogate at the cut with a high one before it means the cut is inside a pair, so it
    // moves back one unit.
    if (cut > 0 && cut < text.size() && (text[cut] & 0xFC00) == 0xDC00 &&
        (text[cut - 1] & 0xFC00) == 0xD800) {
      --cut;
    }
    return cut;
  }
  // This constructor aliases the string's buffer instead of copying it, so `text` must stay
  // unchanged while the iterator is in use.
  icu::UnicodeString unicode(false, text.data(),
                             static_cast<int32_t>(text.size()));
  breaks->setText(unicode);
  // preceding() looks strictly before its argument, so limit + 1 lets a break at the limit itself
  // count. For "ab😀cd" and limit 3, the breaks include 2 and 4, and the result is 2.
  int32_t position = breaks->preceding(static_cast<int32_t>(limit) + 1);
  if (position == icu::BreakIterator::DONE || position < 0) {
    return 0;
  }
  size_t cut = static_cast<size_t>(position);
  if (break_type == WORD_BREAK && cut == 0) {
    // One long word: fall back to characters.
    return LastBreakAtOrBefore(text, limit, CHARACTER_BREAK);
  }
  return cut;
}

}  // namespace

std::u16string TruncateString(const std::u16string& text,
                              size_t length,
                              BreakType break_type) {
  if (text.size() <= length) {
    return text;
  }
  if (length == 0) {
    return std::u16string();
  }
  if (length == 1) {
    return std::u16string(1, kEllipsis);
  }
  // One unit is kept back for the ellipsis: "abcdef" at length 4 is cut at 3 and becomes "abc…".
  size_t cut = LastBreakAtOrBefore(text, length - 1, break_type);
  std::u16string out = text.substr(0, cut);
  out += kEllipsis;
  return out;
}

std::u16string ElideText(const std::u16string& text,
                         const FontList& font_list,
                         float available_pixel_width,
                         ElideBehavior behavior) {
  // Written as a negated comparison so that a NaN width also gives an empty text.
  if (text.empty() || !(available_pixel_width > 0)) {
    return std::u16string();
  }
  // No character is drawn narrower than a quarter pixel, so nothing past
  // this many units can be part of the result.
  const double reach = std::min<double>(
      static_cast<double>(text.size()),
      std::max(64.0, 4.0 * static_cast<double>(available_pixel_width)));
  const size_t limit = static_cast<size_t>(reach);
  // A text longer than the reach is known not to fit, so it is not measured whole. At width 420
  // the reach is 1680 units.
  if (limit == text.size() &&
      GetStringWidthF(text, font_list) <= available_pixel_width) {
    return text;
  }
  const std::u16string ellipsis(1, kEllipsis);
  // Once the ellipsis alone is known to fit, cut 0 is a valid answer and the search below can
  // start from it.
  if (GetStringWidthF(ellipsis, font_list) > available_pixel_width) {
    return std::u16string();
  }
  // The cuts between user-perceived characters within reach.
  std::vector<size_t> cuts = {0};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(),
                                                  status));
  if (U_SUCCESS(status) && breaks) {
    icu::UnicodeString unicode(false, text.data(),
                               static_cast<int32_t>(text.size()));
    breaks->setText(unicode);
    for (int32_t position = breaks->next();
         position != icu::BreakIterator::DONE &&
         static_cast<size_t>(position) <= limit;
         position = breaks->next()) {
      cuts.push_back(static_cast<size_t>(position));
    }
  } else {
    for (size_t i = 1; i <= limit; ++i) {
      // Skips positions before a low surrogate, which would split a pair; the end of the text is a
      // valid cut.
      if (i == text.size() || (text[i] & 0xFC00) != 0xDC00) {
        cuts.push_back(i);
      }
    }
  }
  // The longest start that fits with the ellipsis; widths grow with the
  // text, so a binary search finds it.
  size_t low = 0;
  size_t high = cuts.size() - 1;
  while (low < high) {
    // cuts[low] fits throughout. Rounding up makes the loop end: with low 3 and high 4, middle is
    // 4, while rounding down would give 3 again and leave low unchanged.
    const size_t middle = low + (high - low + 1) / 2;
    const float width =
        GetStringWidthF(text.substr(0, cuts[middle]) + ellipsis, font_list);
    if (width <= available_pixel_width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return text.substr(0, cuts[low]) + ellipsis;
}

}  // namespace gfx
