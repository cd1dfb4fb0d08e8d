/*
 * Represents a process by its POSIX id, with zero meaning none.
 */
#ifndef BASE_PROCESS_PROCESS_HANDLE_H_
#define BASE_PROCESS_PROCESS_HANDLE_H_

#include <sys/types.h>

namespace base {

using ProcessHandle = pid_t;
inline constexpr ProcessHandle kNullProcessHandle = 0;

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_HANDLE_H_
