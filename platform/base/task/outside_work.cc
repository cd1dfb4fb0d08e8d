/*
 * Keeps a process-wide atomic count of unfinished outside work; fetch_sub returns the old value,
 * so ending at 1 passes and at 0 fails.
 */
#include "base/task/outside_work.h"

#include <atomic>

#include "base/logging.h"

namespace base {

namespace {
std::atomic<int> g_outside_work{0};
}  // namespace

void BeginOutsideWork() {
  g_outside_work.fetch_add(1);
}

void EndOutsideWork() {
  CHECK_GT(g_outside_work.fetch_sub(1), 0);
}

bool HasOutsideWork() {
  return g_outside_work.load() > 0;
}

}  // namespace base
