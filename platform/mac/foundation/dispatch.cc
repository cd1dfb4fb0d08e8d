/*
 * Hands the block, by move, to the calling thread's default task runner, so the caller's thread
 * decides where it runs.
 */
#include "mac/foundation/dispatch.h"

#include <utility>

#include "base/location.h"
#include "base/task/single_thread_task_runner.h"

void dispatch_after(base::TimeDelta delay,
                    dispatch_queue_main_t queue,
                    base::OnceClosure block) {
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, std::move(block), delay);
}
