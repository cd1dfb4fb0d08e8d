/*
 * Keeps one process-wide pointer to the installed log; each scope object saves the pointer it
 * replaces and puts it back on destruction, so nested scopes must end in the reverse order of
 * their creation.
 */
#include "halvex/browser/window/shell_call_log.h"

namespace halvex {

namespace {
ShellCallLog* g_installed_log = nullptr;
}  // namespace

ShellCallLog::ShellCallLog() = default;
ShellCallLog::~ShellCallLog() = default;

std::vector<std::string> ShellCallLog::Matching(std::string_view prefix) const {
  std::vector<std::string> result;
  for (const std::string& entry : entries_) {
    if (entry.starts_with(prefix)) {
      result.push_back(entry);
    }
  }
  return result;
}

ShellCallLog* GetInstalledShellCallLog() {
  return g_installed_log;
}

ScopedShellCallLog::ScopedShellCallLog(ShellCallLog* log)
    : previous_(g_installed_log) {
  g_installed_log = log;
}

ScopedShellCallLog::~ScopedShellCallLog() {
  g_installed_log = previous_;
}

}  // namespace halvex
