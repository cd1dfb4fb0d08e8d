// Quartz event services: the modifier keys held now, as the window server's
// event sources report them. Keyboard events dispatched by the application
// (key-down, key-up and flags-changed) set the combined session state.
#ifndef MAC_QUARTZ_CG_EVENT_SOURCE_H_
#define MAC_QUARTZ_CG_EVENT_SOURCE_H_

#include <cstdint>

using CGEventFlags = uint64_t;

enum CGEventSourceStateID : int32_t {
  kCGEventSourceStatePrivate = -1,
  kCGEventSourceStateCombinedSessionState = 0,
  kCGEventSourceStateHIDSystemState = 1,
};

// The modifier flags of `state`; 0 for a private source.
CGEventFlags CGEventSourceFlagsState(CGEventSourceStateID state);

namespace mac {

// The keyboard's modifier keys changed to `flags` (called as keyboard
// events are dispatched).
void SetEventSourceFlagsState(CGEventFlags flags);

}  // namespace mac

#endif  // MAC_QUARTZ_CG_EVENT_SOURCE_H_
