// Work that runs outside the task machinery (a network transfer on a
// thread of its own) and posts its answer when done. While any is pending,
// a test's mock clock does not jump ahead to the next delayed task when a
// RunLoop has nothing ready: the loop waits for the answer on the real
// clock instead. Explicit moves of the clock (FastForwardBy) are not held.
#ifndef BASE_TASK_OUTSIDE_WORK_H_
#define BASE_TASK_OUTSIDE_WORK_H_

namespace base {

// Any thread. Every Begin is matched by one End.
void BeginOutsideWork();
void EndOutsideWork();
bool HasOutsideWork();

}  // namespace base

#endif  // BASE_TASK_OUTSIDE_WORK_H_
