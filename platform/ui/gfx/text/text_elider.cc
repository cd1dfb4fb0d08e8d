#include "ui/gfx/text/text_elider.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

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
    if (cut > 0 && cut < text.size() && (text[cut] & 0xFC00) == 0xDC00 &&
        (text[cut - 1] & 0xFC00) == 0xD800) {
      --cut;
    }
    return cut;
  }
  icu::UnicodeString unicode(false, text.data(),
                             static_cast<int32_t>(text.size()));
  breaks->setText(unicode);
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
  size_t cut = LastBreakAtOrBefore(text, length - 1, break_type);
  std::u16string out = text.substr(0, cut);
  out += kEllipsis;
  return out;
}

}  // namespace gfx
