/*
 * Translates AppKit's modifier bits into the toolkit's flags by testing each of the four bits on
 * its own, so combinations add up: Command with Shift gives EF_COMMAND_DOWN | EF_SHIFT_DOWN.
 */
#include "ui/events/cocoa/cocoa_event_utils.h"

#include "mac/appkit/ns_event.h"
#include "ui/events/event_constants.h"

namespace ui {

int EventFlagsFromModifiers(uint64_t modifiers) {
  int flags = EF_NONE;
  if (modifiers & NSEventModifierFlagShift) {
    flags |= EF_SHIFT_DOWN;
  }
  if (modifiers & NSEventModifierFlagControl) {
    flags |= EF_CONTROL_DOWN;
  }
  if (modifiers & NSEventModifierFlagOption) {
    flags |= EF_ALT_DOWN;
  }
  if (modifiers & NSEventModifierFlagCommand) {
    flags |= EF_COMMAND_DOWN;
  }
  return flags;
}

}  // namespace ui
