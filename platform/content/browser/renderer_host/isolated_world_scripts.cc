#include "content/browser/renderer_host/isolated_world_scripts.h"

#include <utility>

#include "base/values.h"

namespace content {

void IsolatedWorldScripts::Run(
    const std::u16string& javascript,
    RenderFrameHost::JavaScriptResultCallback callback,
    int32_t world_id) {
  scripts_.push_back({javascript, world_id});
  if (callback) {
    std::move(callback).Run(base::Value());
  }
}

}  // namespace content
