/*
 * Copies the process's command line on construction and assigns it back on destruction; an empty
 * original_ stands for a process that had none.
 */
#include "base/test/scoped_command_line.h"

namespace base::test {

ScopedCommandLine::ScopedCommandLine() {
  if (CommandLine::InitializedForCurrentProcess()) {
    original_.emplace(*CommandLine::ForCurrentProcess());
  } else {
    CommandLine::Init(0, nullptr);
  }
}

ScopedCommandLine::~ScopedCommandLine() {
  if (original_) {
    // The test may have reset the command line meanwhile, and the assignment below needs one to
    // write to.
    if (!CommandLine::InitializedForCurrentProcess()) {
      CommandLine::Init(0, nullptr);
    }
    *CommandLine::ForCurrentProcess() = *original_;
  } else {
    CommandLine::Reset();
  }
}

CommandLine* ScopedCommandLine::GetProcessCommandLine() {
  return CommandLine::ForCurrentProcess();
}

}  // namespace base::test
