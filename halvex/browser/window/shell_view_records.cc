#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

ShellMenuTarget::ShellMenuTarget() = default;
ShellMenuTarget::ShellMenuTarget(const ShellMenuTarget&) = default;
ShellMenuTarget& ShellMenuTarget::operator=(const ShellMenuTarget&) = default;
ShellMenuTarget::~ShellMenuTarget() = default;

}  // namespace halvex
