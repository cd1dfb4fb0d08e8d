#include "base/task/thread_pool/thread_pool_instance.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/task/thread_pool/thread_pool_impl.h"

namespace base {
namespace {

std::atomic<ThreadPoolInstance*> g_instance{nullptr};

size_t DefaultThreadCount() {
  // Pool tasks may block on files and sleeps, so keep a few threads even
  // on small machines.
  const size_t cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 4, 16);
}

}  // namespace

// static
void ThreadPoolInstance::Create(std::string_view name) {
  Set(std::make_unique<internal::ThreadPoolImpl>(name));
}

// static
void ThreadPoolInstance::CreateAndStartWithDefaultParams(
    std::string_view name) {
  Create(name);
  Get()->StartWithDefaultParams();
}

void ThreadPoolInstance::StartWithDefaultParams() {
  Start(InitParams(DefaultThreadCount()));
}

// static
void ThreadPoolInstance::Set(std::unique_ptr<ThreadPoolInstance> instance) {
  if (instance) {
    CHECK(!g_instance.load()) << "There is a thread pool already";
  }
  delete g_instance.exchange(instance.release());
}

// static
ThreadPoolInstance* ThreadPoolInstance::Get() {
  return g_instance.load();
}

}  // namespace base
