/*
 * Defaults the special members out of line, in one place, for a struct whose copies and
 * destruction recurse through its nested children.
 */
#include "halvex/browser/core/shell_menu_entry.h"

namespace halvex {

ShellMenuEntry::ShellMenuEntry() = default;
ShellMenuEntry::ShellMenuEntry(const ShellMenuEntry&) = default;
ShellMenuEntry::ShellMenuEntry(ShellMenuEntry&&) noexcept = default;
ShellMenuEntry& ShellMenuEntry::operator=(const ShellMenuEntry&) = default;
ShellMenuEntry& ShellMenuEntry::operator=(ShellMenuEntry&&) noexcept = default;
ShellMenuEntry::~ShellMenuEntry() = default;

}  // namespace halvex
