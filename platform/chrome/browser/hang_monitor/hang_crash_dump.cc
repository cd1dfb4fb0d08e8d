/*
 * Both functions share one process-wide list, made on first use and never destroyed; repeated
 * handles are kept.
 */
#include "chrome/browser/hang_monitor/hang_crash_dump.h"

#include "base/no_destructor.h"

void CrashDumpHungChildProcess(base::ProcessHandle handle) {
  GetHungChildProcessReportsForTesting().push_back(handle);
}

std::vector<base::ProcessHandle>& GetHungChildProcessReportsForTesting() {
  static base::NoDestructor<std::vector<base::ProcessHandle>> reports;
  return *reports;
}
