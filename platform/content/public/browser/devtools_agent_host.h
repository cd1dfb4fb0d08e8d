// What DevTools attach to: here a running service worker, named by an id
// that stays the same for the worker's version while it runs.
#ifndef CONTENT_PUBLIC_BROWSER_DEVTOOLS_AGENT_HOST_H_
#define CONTENT_PUBLIC_BROWSER_DEVTOOLS_AGENT_HOST_H_

#include <cstdint>
#include <string>

#include "base/memory/ref_counted.h"
#include "url/gurl.h"

namespace content {

class DevToolsAgentHost : public base::RefCounted<DevToolsAgentHost> {
 public:
  static constexpr char kTypeServiceWorker[] = "service_worker";

  DevToolsAgentHost(std::string id,
                    std::string type,
                    GURL url,
                    int64_t version_id);
  DevToolsAgentHost(const DevToolsAgentHost&) = delete;
  DevToolsAgentHost& operator=(const DevToolsAgentHost&) = delete;

  const std::string& GetId() const { return id_; }
  const std::string& GetType() const { return type_; }
  // The worker's script.
  const GURL& GetURL() const { return url_; }
  int64_t version_id() const { return version_id_; }

 private:
  friend class base::RefCounted<DevToolsAgentHost>;
  ~DevToolsAgentHost();

  const std::string id_;
  const std::string type_;
  const GURL url_;
  const int64_t version_id_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DEVTOOLS_AGENT_HOST_H_
