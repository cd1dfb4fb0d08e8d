// The command line of a test of what the update switches decide.
#ifndef HALVEX_BROWSER_UPDATE_TEST_UPDATE_TEST_SWITCHES_H_
#define HALVEX_BROWSER_UPDATE_TEST_UPDATE_TEST_SWITCHES_H_

#include "base/test/scoped_command_line.h"

namespace halvex {

// The process's command line for the scope, with the test feed `feed`
// (none when null) and a custom user-data folder when asked for.
class ScopedUpdateSwitches {
 public:
  ScopedUpdateSwitches(const char* feed, bool user_data_dir);
  ScopedUpdateSwitches(const ScopedUpdateSwitches&) = delete;
  ScopedUpdateSwitches& operator=(const ScopedUpdateSwitches&) = delete;
  ~ScopedUpdateSwitches();

 private:
  base::test::ScopedCommandLine command_line_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UPDATE_TEST_UPDATE_TEST_SWITCHES_H_
