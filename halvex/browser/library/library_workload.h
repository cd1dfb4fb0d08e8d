// A scripted run of library edits for the crash tests, which start the real
// browser over scratch folders and stop it at chosen instants. Built into
// test builds only; in them, the start-up runs the script named by the
// environment variable HALVEX_LIBRARY_WORKLOAD, one step per line:
//
//   wait-sync            until the library has loaded and sync is on
//   add <url> <title>    adds an entry at the end of the active space
//   rename-all <title>   gives every top-level entry of the active space
//                        `title` followed by its index
//   save                 saves now and waits for the file work
//   sync                 reads the sync folder now and waits for the merge
//   switch <folder> <mode>  switches the sync folder (LibraryModel::MoveTo)
//   quit                 quits as SIGTERM does
//
// Each finished step is logged as "halvex: workload step <n> done".
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_WORKLOAD_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_WORKLOAD_H_

#include <string>
#include <vector>

namespace halvex {

class LibraryModel;

// Starts running `steps` on `model`, on the UI thread. The runner lives
// until the process ends.
void StartLibraryWorkload(LibraryModel* model, std::vector<std::string> steps);

// Reads the script named by HALVEX_LIBRARY_WORKLOAD and starts it on the
// process-wide model; nothing when the variable is not set.
void StartLibraryWorkloadFromEnvironment();

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_WORKLOAD_H_
