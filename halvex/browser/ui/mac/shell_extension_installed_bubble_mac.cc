/*
 * Gives the bubble empty bodies: both showUnder overloads, iconChanged and close return at once,
 * so the pin, manage and confirm callbacks are stored but not run from here.
 */
#include "halvex/browser/ui/mac/shell_extension_installed_bubble_mac.h"

namespace halvex {

HalvexExtensionInstalledBubble::HalvexExtensionInstalledBubble() = default;
HalvexExtensionInstalledBubble::~HalvexExtensionInstalledBubble() = default;

void HalvexExtensionInstalledBubble::showUnder(
    NSView* anchor,
    const ShellExtensionInstalledInfo& info) {}

void HalvexExtensionInstalledBubble::showUnder(
    NSView* anchor,
    const ShellExtensionConfirm& confirm) {}

void HalvexExtensionInstalledBubble::iconChanged() {}

void HalvexExtensionInstalledBubble::close() {}

}  // namespace halvex
