// A keyboard event as the browser sees it on its way to and back from a
// page: its kind, whether it is to be dropped when the page does not handle
// it, and the toolkit event it came from (held weakly: it may be gone).
#ifndef COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_
#define COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_

#include "mac/appkit/ns_event.h"
#include "mac/foundation/ns_object.h"

namespace input {

struct NativeWebKeyboardEvent {
  enum class Type { kRawKeyDown, kKeyDown, kKeyUp, kChar };

  NativeWebKeyboardEvent() = default;
  NativeWebKeyboardEvent(Type type, NSEvent* native)
      : type(type), os_event(native) {}

  Type type = Type::kRawKeyDown;
  bool skip_if_unhandled = false;
  mac::Weak<NSEvent> os_event;
};

}  // namespace input

#endif  // COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_
