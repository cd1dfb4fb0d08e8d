/*
 * Defaults the special members and the comparison out of line; copying or comparing a row covers
 * its whole nested subtree.
 */
#include "halvex/browser/core/shell_row.h"

namespace halvex {

ShellRow::ShellRow() = default;
ShellRow::ShellRow(const ShellRow&) = default;
ShellRow::ShellRow(ShellRow&&) noexcept = default;
ShellRow& ShellRow::operator=(const ShellRow&) = default;
ShellRow& ShellRow::operator=(ShellRow&&) noexcept = default;
ShellRow::~ShellRow() = default;
bool ShellRow::operator==(const ShellRow& other) const = default;

}  // namespace halvex
