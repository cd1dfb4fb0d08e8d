/*
 * Sorts the bubble types into page and browser full screen and composes the instruction text. The
 * text is built in steps: a download note wins over everything else, then the type picks the
 * sentence, then the origin's host may be put in front.
 */
#include "chrome/browser/ui/exclusive_access/exclusive_access_bubble_type.h"

#include "base/strings/utf_string_conversions.h"

namespace exclusive_access_bubble {

// Keyboard lock counts as page full screen; pointer lock alone and NONE belong neither to this
// group nor to the browser one.
bool IsPageFullscreenType(ExclusiveAccessBubbleType type) {
  return type == EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION ||
         type ==
             EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_POINTERLOCK_EXIT_INSTRUCTION ||
         type == EXCLUSIVE_ACCESS_BUBBLE_TYPE_KEYBOARD_LOCK_EXIT_INSTRUCTION;
}

bool IsBrowserFullscreenType(ExclusiveAccessBubbleType type) {
  return type ==
             EXCLUSIVE_ACCESS_BUBBLE_TYPE_BROWSER_FULLSCREEN_EXIT_INSTRUCTION ||
         type ==
             EXCLUSIVE_ACCESS_BUBBLE_TYPE_EXTENSION_FULLSCREEN_EXIT_INSTRUCTION;
}

std::u16string GetInstructionTextForType(ExclusiveAccessBubbleType type,
                                         const std::u16string& accelerator,
                                         const url::Origin& origin,
                                         bool has_download,
                                         bool notify_download) {
  const std::u16string key = u"|" + accelerator + u"|";
  // notify_download has no effect without has_download. With both set, the note replaces the exit
  // instruction whatever the type.
  if (has_download &&
      (notify_download || type == EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE)) {
    // The downloads are behind the full screen.
    return u"Download started. To see it, press " + key;
  }
  std::u16string text;
  switch (type) {
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE:
      // Returns before the origin step, so an empty text does not get a host put in front of it.
      return std::u16string();
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION:
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_BROWSER_FULLSCREEN_EXIT_INSTRUCTION:
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_EXTENSION_FULLSCREEN_EXIT_INSTRUCTION:
      text = u"Press " + key + u" to exit full screen";
      break;
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_POINTERLOCK_EXIT_INSTRUCTION:
      text = u"Press " + key + u" to exit full screen and show your cursor";
      break;
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_POINTERLOCK_EXIT_INSTRUCTION:
      text = u"Press " + key + u" to show your cursor";
      break;
    case EXCLUSIVE_ACCESS_BUBBLE_TYPE_KEYBOARD_LOCK_EXIT_INSTRUCTION:
      text = u"Press and hold " + key + u" to exit full screen";
      break;
  }
  // Opaque origins and origins without a host, such as those of file URLs, leave the sentence as
  // it is.
  if (!origin.opaque() && !origin.host().empty()) {
    text = base::UTF8ToUTF16(origin.host()) + u" is full screen. " + text;
  }
  return text;
}

}  // namespace exclusive_access_bubble
