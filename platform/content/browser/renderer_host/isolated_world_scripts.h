// The scripts a frame was asked to run in isolated worlds. There is no
// renderer to run them: a frame keeps them, in order, with their world ids,
// and answers every result callback with an empty value, unless a runner is
// set for the world (a test's, or a bridge to a real page engine), which
// then answers.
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

// Runs the scripts of one isolated world for every frame.
class IsolatedWorldScriptRunner {
 public:
  virtual ~IsolatedWorldScriptRunner() = default;
  // Runs `javascript` in `frame`'s world; answers `callback` (may be null)
  // later, on the calling sequence, with the script's result.
  virtual void Run(RenderFrameHost* frame,
                   const std::u16string& javascript,
                   RenderFrameHost::JavaScriptResultCallback callback) = 0;
};

// A runner that runs `world_id` while it lives.
class ScopedIsolatedWorldScriptRunner : public IsolatedWorldScriptRunner {
 public:
  explicit ScopedIsolatedWorldScriptRunner(int32_t world_id);
  ScopedIsolatedWorldScriptRunner(const ScopedIsolatedWorldScriptRunner&) =
      delete;
  ScopedIsolatedWorldScriptRunner& operator=(
      const ScopedIsolatedWorldScriptRunner&) = delete;
  ~ScopedIsolatedWorldScriptRunner() override;

 private:
  const int32_t world_id_;
};

// Sets the runner of `world_id` (not owned; null returns the world to
// recording only).
void SetIsolatedWorldScriptRunner(int32_t world_id,
                                  IsolatedWorldScriptRunner* runner);

class IsolatedWorldScripts {
 public:
  // Records the script; `frame` is the frame it runs in.
  void Run(RenderFrameHost* frame,
           const std::u16string& javascript,
           RenderFrameHost::JavaScriptResultCallback callback,
           int32_t world_id);
  const std::vector<IsolatedWorldScript>& scripts() const { return scripts_; }

 private:
  std::vector<IsolatedWorldScript> scripts_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_ISOLATED_WORLD_SCRIPTS_H_
