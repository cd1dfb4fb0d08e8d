// Reading whole numbers out of text the way the web engine does.
#ifndef THIRD_PARTY_BLINK_RENDERER_PLATFORM_WTF_TEXT_STRING_TO_NUMBER_H_
#define THIRD_PARTY_BLINK_RENDERER_PLATFORM_WTF_TEXT_STRING_TO_NUMBER_H_

#include <string_view>

namespace blink {

// A signed 32-bit decimal number: white space around it (ASCII space, tab,
// LF, VT, FF, CR and every character whose bidirectional class is white
// space) and one leading "+" or "-" are allowed. Anything else, a sign
// without digits, an empty text or a value out of range sets `*ok` to
// false and returns 0.
int ToInt(std::u16string_view text, bool* ok);

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_PLATFORM_WTF_TEXT_STRING_TO_NUMBER_H_
