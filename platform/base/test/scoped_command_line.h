// Lets a test change the current process's command line and puts the
// previous one back when it goes away. When the process had none, one
// without program is set up for the test and removed afterwards.
#ifndef BASE_TEST_SCOPED_COMMAND_LINE_H_
#define BASE_TEST_SCOPED_COMMAND_LINE_H_

#include <optional>

#include "base/command_line.h"

namespace base::test {

class ScopedCommandLine {
 public:
  ScopedCommandLine();
  ScopedCommandLine(const ScopedCommandLine&) = delete;
  ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;
  ~ScopedCommandLine();

  // The current process's command line, to change freely.
  CommandLine* GetProcessCommandLine();

 private:
  std::optional<CommandLine> original_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_COMMAND_LINE_H_
