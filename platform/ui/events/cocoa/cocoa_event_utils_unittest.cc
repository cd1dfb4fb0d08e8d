/*
 * Checks the modifier translation with a table: no bits, each of the four modifiers alone, one
 * combination, and a value made only of bits that must be dropped.
 */
#include "ui/events/cocoa/cocoa_event_utils.h"

#include <cstdint>

#include "gtest/gtest.h"
#include "mac/appkit/ns_event.h"
#include "ui/events/event_constants.h"

namespace ui {
namespace {

TEST(CocoaEventUtilsTest, ModifiersToFlags) {
  const struct {
    uint64_t modifiers;
    int flags;
  } cases[] = {
      {0, EF_NONE},
      {NSEventModifierFlagShift, EF_SHIFT_DOWN},
      {NSEventModifierFlagControl, EF_CONTROL_DOWN},
      {NSEventModifierFlagOption, EF_ALT_DOWN},
      {NSEventModifierFlagCommand, EF_COMMAND_DOWN},
      {NSEventModifierFlagCommand | NSEventModifierFlagShift,
       EF_COMMAND_DOWN | EF_SHIFT_DOWN},
      // Bits that are not modifiers (caps lock, device bits) are dropped.
      {uint64_t{1} << 16 | 0xff, EF_NONE},
  };
  for (const auto& c : cases) {
    // Names the failing row by its modifier value, since the rows share the one expectation below.
    SCOPED_TRACE(c.modifiers);
    EXPECT_EQ(EventFlagsFromModifiers(c.modifiers), c.flags);
  }
}

}  // namespace
}  // namespace ui
