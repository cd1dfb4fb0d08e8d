// An accelerator as a menu item's key equivalent: the key's character (a
// lower-case letter; function keys, arrows and Delete as the private-use
// characters AppKit gives them) and the modifier mask of its modifiers.
#ifndef UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_
#define UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_

#include <cstdint>
#include <string>

namespace ui {

class Accelerator;

// An empty key and mask 0 for an accelerator without a key, or with a key
// a menu cannot show.
void GetKeyEquivalentAndModifierMaskFromAccelerator(
    const Accelerator& accelerator,
    std::u16string* key_equivalent,
    uint64_t* modifier_mask);

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_
