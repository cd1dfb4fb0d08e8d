// Reports a child process that stopped answering (a crash dump of it is
// taken where the crash reporter runs; here the reports are kept).
#ifndef CHROME_BROWSER_HANG_MONITOR_HANG_CRASH_DUMP_H_
#define CHROME_BROWSER_HANG_MONITOR_HANG_CRASH_DUMP_H_

#include <vector>

#include "base/process/process_handle.h"

void CrashDumpHungChildProcess(base::ProcessHandle handle);
// The handles reported so far.
std::vector<base::ProcessHandle>& GetHungChildProcessReportsForTesting();

#endif  // CHROME_BROWSER_HANG_MONITOR_HANG_CRASH_DUMP_H_
