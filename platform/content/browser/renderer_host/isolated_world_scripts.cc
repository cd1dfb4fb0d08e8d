/*
 * Records scripts meant for isolated worlds and passes them to the runner registered for their
 * world id. The registry is one map for the whole process, while the record belongs to each
 * IsolatedWorldScripts object.
 */
#include "content/browser/renderer_host/isolated_world_scripts.h"

#include <map>
#include <utility>

#include "base/no_destructor.h"

#include "base/values.h"

namespace content {
namespace {

std::map<int32_t, IsolatedWorldScriptRunner*>& Runners() {
  static base::NoDestructor<std::map<int32_t, IsolatedWorldScriptRunner*>>
      runners;
  return *runners;
}

}  // namespace

void SetIsolatedWorldScriptRunner(int32_t world_id,
                                  IsolatedWorldScriptRunner* runner) {
  if (runner) {
    // A later runner for the same world replaces the earlier one.
    Runners()[world_id] = runner;
  } else {
    Runners().erase(world_id);
  }
}

ScopedIsolatedWorldScriptRunner::ScopedIsolatedWorldScriptRunner(
    int32_t world_id)
    : world_id_(world_id) {
  SetIsolatedWorldScriptRunner(world_id_, this);
}

ScopedIsolatedWorldScriptRunner::~ScopedIsolatedWorldScriptRunner() {
  // Erases the world's entry whichever runner it holds, so two scopes for one world must not
  // overlap.
  SetIsolatedWorldScriptRunner(world_id_, nullptr);
}

void IsolatedWorldScripts::Run(
    RenderFrameHost* frame,
    const std::u16string& javascript,
    RenderFrameHost::JavaScriptResultCallback callback,
    int32_t world_id) {
  scripts_.push_back({javascript, world_id});
  auto runner = Runners().find(world_id);
  if (runner != Runners().end()) {
    runner->second->Run(frame, javascript, std::move(callback));
    return;
  }
  if (callback) {
    // Answered before Run() returns, so callers must be ready for a synchronous reply.
    std::move(callback).Run(base::Value());
  }
}

}  // namespace content
