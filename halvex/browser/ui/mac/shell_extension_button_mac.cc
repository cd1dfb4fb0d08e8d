/*
 * Stores the item last set on a pane bar button; setItem replaces it whole and requests no redraw.
 */
#include "halvex/browser/ui/mac/shell_extension_button_mac.h"

namespace halvex {

HalvexExtensionButton::HalvexExtensionButton(NSRect frame) : NSView(frame) {}

HalvexExtensionButton::~HalvexExtensionButton() = default;

void HalvexExtensionButton::setItem(const ShellExtensionItem& item) {
  item_ = item;
}

}  // namespace halvex
