// Event flags of the toolkit made from AppKit's modifier flags.
#ifndef UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_
#define UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_

#include <cstdint>

namespace ui {

// The EF_* flags of the Shift, Control, Option and Command bits of
// `modifiers` (NSEventModifierFlags); other bits are ignored.
int EventFlagsFromModifiers(uint64_t modifiers);

}  // namespace ui

#endif  // UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_
