/*
 * Adds the requested update switches to the process's command line through a ScopedCommandLine
 * member, which puts the earlier command line back at the end of the scope.
 */
#include "halvex/browser/update/test/update_test_switches.h"

#include "base/command_line.h"
#include "chrome/common/chrome_switches.h"
#include "halvex/browser/update/shell_update.h"

namespace halvex {

ScopedUpdateSwitches::ScopedUpdateSwitches(const char* feed,
                                           bool user_data_dir) {
  base::CommandLine* command_line = command_line_.GetProcessCommandLine();
  if (feed) {
    command_line->AppendSwitchASCII(switches::kHalvexUpdateFeedForTesting,
                                    feed);
  }
  // The folder is only named here, not created.
  if (user_data_dir) {
    command_line->AppendSwitchASCII(::switches::kUserDataDir, "/tmp/halvex");
  }
}

ScopedUpdateSwitches::~ScopedUpdateSwitches() = default;

}  // namespace halvex
