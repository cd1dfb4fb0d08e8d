// The scripts a frame was asked to run in isolated worlds. There is no
// renderer to run them: a frame keeps them, in order, with their world ids,
// and answers every result callback with an empty value.
#ifndef CONTENT_BROWSER_RENDERER_HOST_ISOLATED_WORLD_SCRIPTS_H_
#define CONTENT_BROWSER_RENDERER_HOST_ISOLATED_WORLD_SCRIPTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "content/public/browser/render_frame_host.h"

namespace content {

struct IsolatedWorldScript {
  std::u16string javascript;
  int32_t world_id = 0;
};

class IsolatedWorldScripts {
 public:
  void Run(const std::u16string& javascript,
           RenderFrameHost::JavaScriptResultCallback callback,
           int32_t world_id);
  const std::vector<IsolatedWorldScript>& scripts() const { return scripts_; }

 private:
  std::vector<IsolatedWorldScript> scripts_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_ISOLATED_WORLD_SCRIPTS_H_
