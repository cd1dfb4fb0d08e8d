/*
 * Defines the constructors, assignments and destructors of the records that hold strings, vectors
 * or images, once here rather than in each file that includes the header. All are defaulted, so
 * copies go member by member and a new field is picked up without an edit here. A field that
 * cannot be copied stops the build at these lines, because a function defaulted after its first
 * declaration may not end up deleted.
 */
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// A fresh target has kind 0, one row, so code that builds any other kind must set it.
ShellMenuTarget::ShellMenuTarget() = default;
ShellMenuTarget::ShellMenuTarget(const ShellMenuTarget&) = default;
ShellMenuTarget& ShellMenuTarget::operator=(const ShellMenuTarget&) = default;
ShellMenuTarget::~ShellMenuTarget() = default;

ShellPaneBar::ShellPaneBar() = default;
// Declaring the copy operations suppresses the implicit moves, so std::move on a pane bar still
// copies its strings and extensions.
ShellPaneBar::ShellPaneBar(const ShellPaneBar&) = default;
ShellPaneBar& ShellPaneBar::operator=(const ShellPaneBar&) = default;
ShellPaneBar::~ShellPaneBar() = default;

ShellContextMenuItem::ShellContextMenuItem() = default;
// Copies the whole tree below the item, since submenu and alternates hold further items.
ShellContextMenuItem::ShellContextMenuItem(const ShellContextMenuItem&) =
    default;
ShellContextMenuItem& ShellContextMenuItem::operator=(
    const ShellContextMenuItem&) = default;
// Without noexcept, a growing vector of items would copy each subtree instead of moving it.
ShellContextMenuItem::ShellContextMenuItem(ShellContextMenuItem&&) noexcept =
    default;
ShellContextMenuItem& ShellContextMenuItem::operator=(
    ShellContextMenuItem&&) noexcept = default;
ShellContextMenuItem::~ShellContextMenuItem() = default;

ShellExtensionConfirm::ShellExtensionConfirm() = default;
ShellExtensionConfirm::ShellExtensionConfirm(const ShellExtensionConfirm&) =
    default;
ShellExtensionConfirm& ShellExtensionConfirm::operator=(
    const ShellExtensionConfirm&) = default;
ShellExtensionConfirm::~ShellExtensionConfirm() = default;

ShellExtensionsMenu::ShellExtensionsMenu() = default;
ShellExtensionsMenu::ShellExtensionsMenu(const ShellExtensionsMenu&) = default;
ShellExtensionsMenu& ShellExtensionsMenu::operator=(
    const ShellExtensionsMenu&) = default;
ShellExtensionsMenu::~ShellExtensionsMenu() = default;

ShellSpaceForm::ShellSpaceForm() = default;
ShellSpaceForm::ShellSpaceForm(const ShellSpaceForm&) = default;
ShellSpaceForm& ShellSpaceForm::operator=(const ShellSpaceForm&) = default;
ShellSpaceForm::~ShellSpaceForm() = default;

ShellSpacePeek::ShellSpacePeek() = default;
ShellSpacePeek::ShellSpacePeek(const ShellSpacePeek&) = default;
ShellSpacePeek& ShellSpacePeek::operator=(const ShellSpacePeek&) = default;
ShellSpacePeek::ShellSpacePeek(ShellSpacePeek&&) noexcept = default;
ShellSpacePeek& ShellSpacePeek::operator=(ShellSpacePeek&&) noexcept = default;
ShellSpacePeek::~ShellSpacePeek() = default;

// Progress starts at -1, which means none; 0 would mean progress that has just begun.
ShellNotice::ShellNotice() = default;
ShellNotice::ShellNotice(const ShellNotice&) = default;
ShellNotice& ShellNotice::operator=(const ShellNotice&) = default;
ShellNotice::ShellNotice(ShellNotice&&) noexcept = default;
ShellNotice& ShellNotice::operator=(ShellNotice&&) noexcept = default;
ShellNotice::~ShellNotice() = default;

ShellDeviceRow::ShellDeviceRow() = default;
ShellDeviceRow::ShellDeviceRow(const ShellDeviceRow&) = default;
ShellDeviceRow& ShellDeviceRow::operator=(const ShellDeviceRow&) = default;
ShellDeviceRow::ShellDeviceRow(ShellDeviceRow&&) noexcept = default;
ShellDeviceRow& ShellDeviceRow::operator=(ShellDeviceRow&&) noexcept = default;
ShellDeviceRow::~ShellDeviceRow() = default;

ShellDeviceLayer::ShellDeviceLayer() = default;
ShellDeviceLayer::ShellDeviceLayer(const ShellDeviceLayer&) = default;
ShellDeviceLayer& ShellDeviceLayer::operator=(const ShellDeviceLayer&) =
    default;
// The row and text buffers change owner, but plain fields are only copied: a moved-from layer with
// open true still has it true.
ShellDeviceLayer::ShellDeviceLayer(ShellDeviceLayer&&) noexcept = default;
ShellDeviceLayer& ShellDeviceLayer::operator=(ShellDeviceLayer&&) noexcept =
    default;
ShellDeviceLayer::~ShellDeviceLayer() = default;

}  // namespace halvex
