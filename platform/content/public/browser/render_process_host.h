// A renderer process and the pages it runs. No process is started here:
// the host keeps the state the browser reads of one.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_

#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/process/process_handle.h"

namespace content {

class WebContents;

class RenderProcessHost {
 public:
  explicit RenderProcessHost(base::ProcessHandle handle) : handle_(handle) {}
  RenderProcessHost(const RenderProcessHost&) = delete;
  RenderProcessHost& operator=(const RenderProcessHost&) = delete;
  ~RenderProcessHost() = default;

  bool IsInitializedAndNotDead() const { return alive_; }
  base::ProcessHandle GetProcessHandle() const { return handle_; }
  // Ends the process with `exit_code`; it is then dead.
  bool Shutdown(int exit_code) {
    if (!alive_) {
      return false;
    }
    alive_ = false;
    exit_code_ = exit_code;
    return true;
  }
  int exit_code() const { return exit_code_; }

  // The pages whose frames the process runs, in the order they came.
  void AddWebContents(WebContents* contents);
  std::vector<WebContents*> GetWebContents() const;

 private:
  const base::ProcessHandle handle_;
  bool alive_ = true;
  int exit_code_ = -1;
  std::vector<base::WeakPtr<WebContents>> pages_;
};

// The widget of a page's view, tied to the process that renders it.
class RenderWidgetHost {
 public:
  explicit RenderWidgetHost(RenderProcessHost* process) : process_(process) {}
  RenderProcessHost* GetProcess() const { return process_; }

 private:
  RenderProcessHost* const process_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_
