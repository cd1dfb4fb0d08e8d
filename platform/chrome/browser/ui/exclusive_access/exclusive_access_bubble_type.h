// The kinds of the "exit" instruction shown while a page or the user holds
// full screen, the pointer or the keyboard, and the texts of that
// instruction.
#ifndef CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_BUBBLE_TYPE_H_
#define CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_BUBBLE_TYPE_H_

#include <string>

#include "base/functional/callback.h"
#include "url/origin.h"

// The platform's numbers.
enum ExclusiveAccessBubbleType {
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE = 0,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION = 1,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_POINTERLOCK_EXIT_INSTRUCTION = 2,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_POINTERLOCK_EXIT_INSTRUCTION = 3,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_KEYBOARD_LOCK_EXIT_INSTRUCTION = 4,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_BROWSER_FULLSCREEN_EXIT_INSTRUCTION = 5,
  EXCLUSIVE_ACCESS_BUBBLE_TYPE_EXTENSION_FULLSCREEN_EXIT_INSTRUCTION = 6,
};

// Why an instruction went away the first time.
enum class ExclusiveAccessBubbleHideReason {
  // It was never shown.
  kNotShown = 0,
  // Replaced or taken down before its time.
  kInterrupted = 1,
  kTimeout = 2,
};

using ExclusiveAccessBubbleHideCallback =
    base::OnceCallback<void(ExclusiveAccessBubbleHideReason)>;

struct ExclusiveAccessBubbleParams {
  url::Origin origin;
  ExclusiveAccessBubbleType type = EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE;
  // A download started while the instruction is up.
  bool has_download = false;
  // Show it again even when nothing changed.
  bool force_update = false;
};

namespace exclusive_access_bubble {

// Page full screen alone, with pointer lock or with keyboard lock.
bool IsPageFullscreenType(ExclusiveAccessBubbleType type);
// Full screen the user or an extension asked for.
bool IsBrowserFullscreenType(ExclusiveAccessBubbleType type);

// The instruction for |type|: the key to press is |accelerator| between
// "|" marks. With |notify_download| it says a download started; a
// download note alone (type none, |has_download|) only points at the
// downloads. The origin, when not opaque, names who went full screen.
std::u16string GetInstructionTextForType(ExclusiveAccessBubbleType type,
                                         const std::u16string& accelerator,
                                         const url::Origin& origin,
                                         bool has_download,
                                         bool notify_download);

}  // namespace exclusive_access_bubble

#endif  // CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_BUBBLE_TYPE_H_
