// What the browser did with a page's key event before the page saw it.
#ifndef CONTENT_PUBLIC_BROWSER_KEYBOARD_EVENT_PROCESSING_RESULT_H_
#define CONTENT_PUBLIC_BROWSER_KEYBOARD_EVENT_PROCESSING_RESULT_H_

namespace content {

enum class KeyboardEventProcessingResult {
  // The browser used the key; the page does not get it.
  HANDLED = 0,
  // The page gets the key.
  NOT_HANDLED = 1,
  // The page gets the key first; the browser runs its shortcut afterwards
  // unless the page used it.
  NOT_HANDLED_IS_SHORTCUT = 2,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_KEYBOARD_EVENT_PROCESSING_RESULT_H_
