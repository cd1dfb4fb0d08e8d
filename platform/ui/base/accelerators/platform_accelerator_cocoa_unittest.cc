/*
 * Checks the translation of accelerators to key equivalents with a table of inputs and expected
 * outputs, run through a single loop.
 */
#include "ui/base/accelerators/platform_accelerator_cocoa.h"

#include <string>

#include "gtest/gtest.h"
#include "mac/appkit/ns_event.h"
#include "ui/base/accelerators/accelerator.h"

namespace ui {
namespace {

// The rows cover a letter with and without Shift, a digit, punctuation, a function key, an arrow,
// Return and an accelerator without a key. Shift must change the mask but not the letter.
TEST(PlatformAcceleratorCocoaTest, KeyEquivalentsAndMasks) {
  const struct {
    Accelerator accelerator;
    std::u16string key;
    uint64_t mask;
  } cases[] = {
      {Accelerator(VKEY_T, EF_COMMAND_DOWN), u"t", NSEventModifierFlagCommand},
      {Accelerator(VKEY_T, EF_COMMAND_DOWN | EF_SHIFT_DOWN), u"t",
       NSEventModifierFlagCommand | NSEventModifierFlagShift},
      {Accelerator(VKEY_5, EF_CONTROL_DOWN | EF_ALT_DOWN), u"5",
       NSEventModifierFlagControl | NSEventModifierFlagOption},
      {Accelerator(VKEY_OEM_COMMA, EF_COMMAND_DOWN), u",",
       NSEventModifierFlagCommand},
      {Accelerator(VKEY_F5, EF_NONE), std::u16string(1, 0xF708), 0},
      {Accelerator(VKEY_LEFT, EF_COMMAND_DOWN), std::u16string(1, 0xF702),
       NSEventModifierFlagCommand},
      {Accelerator(VKEY_RETURN, EF_NONE), u"\r", 0},
      {Accelerator(), u"", 0},
  };
  for (const auto& c : cases) {
    // Both outputs start with junk, so the empty accelerator's row passes only if the function
    // really resets them.
    std::u16string key = u"stale";
    uint64_t mask = 77;
    GetKeyEquivalentAndModifierMaskFromAccelerator(c.accelerator, &key, &mask);
    // The key code is printed on failure to tell which row broke.
    EXPECT_EQ(key, c.key) << c.accelerator.key_code();
    EXPECT_EQ(mask, c.mask) << c.accelerator.key_code();
  }
}

}  // namespace
}  // namespace ui
