/*
 * Hands out sequence tokens and keeps each thread's task context. A lookup prefers the token of
 * the running task's context and falls back to one that belongs to the thread.
 */
#include "base/sequence_token.h"

#include <atomic>

namespace base {
namespace {

// Starts at 1 because 0 marks an invalid token.
std::atomic<uint64_t> g_next_token{1};

thread_local internal::TaskContext t_context;
thread_local uint64_t t_thread_token = 0;

}  // namespace

SequenceToken SequenceToken::Create() {
  return SequenceToken(g_next_token.fetch_add(1, std::memory_order_relaxed));
}

SequenceToken SequenceToken::GetForCurrentThread() {
  if (t_context.sequence_token.IsValid()) {
    return t_context.sequence_token;
  }
  // Made on the first request and then kept, so the thread's answer stays the same outside of
  // tasks.
  if (t_thread_token == 0) {
    t_thread_token = Create().token_;
  }
  return SequenceToken(t_thread_token);
}

namespace internal {

const TaskContext& GetCurrentTaskContext() {
  return t_context;
}

TaskContext& MutableTaskContext() {
  return t_context;
}

ScopedTaskContext::ScopedTaskContext(const TaskContext& context)
    : previous_(t_context) {
  t_context = context;
}

ScopedTaskContext::~ScopedTaskContext() {
  t_context = previous_;
}

bool IsRunningPoolTask() {
  return t_context.in_pool_task;
}

}  // namespace internal

}  // namespace base
