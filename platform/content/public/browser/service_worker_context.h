// The service workers of a partition: their registrations, kept on disk
// per storage key, and the versions running now. A worker here runs no
// script; starting one makes its registration's version the running one,
// with a DevTools agent to inspect it, until it is stopped, unregistered
// or its data is cleared.
//
// Used on the UI thread; disk work runs on the partition's sequence and
// answers here.
#ifndef CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_

#include <cstdint>
#include <map>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/devtools_agent_host.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace content {

class StoragePartition;

// A registration as listed.
struct ServiceWorkerRegistrationInfo {
  GURL scope;
  blink::StorageKey key;
  int64_t registration_id = 0;
  // The registration's version and its script.
  int64_t version_id = 0;
  GURL script_url;
};

// A version running now.
struct ServiceWorkerRunningInfo {
  GURL script_url;
  GURL scope;
  blink::StorageKey key;
  int render_process_id = 0;
  int thread_id = 0;
};

class ServiceWorkerContext {
 public:
  // A started worker: its version and where it runs.
  using StartWorkerCallback = base::OnceCallback<
      void(int64_t version_id, int process_id, int thread_id)>;
  // Why a start failed (the platform's status numbers: 3 for no
  // registration of that scope and key).
  using StartWorkerFailureCallback = base::OnceCallback<void(int status)>;
  using ResultCallback = base::OnceCallback<void(bool success)>;
  using GetRegistrationsCallback = base::OnceCallback<void(
      const std::vector<ServiceWorkerRegistrationInfo>& registrations)>;

  static constexpr int kStatusErrorNotFound = 3;

  explicit ServiceWorkerContext(StoragePartition* partition);
  ServiceWorkerContext(const ServiceWorkerContext&) = delete;
  ServiceWorkerContext& operator=(const ServiceWorkerContext&) = delete;
  ~ServiceWorkerContext();

  // Every registration on disk, by key, then scope.
  void GetAllRegistrations(GetRegistrationsCallback callback);

  // The running versions, by version id.
  const std::map<int64_t, ServiceWorkerRunningInfo>&
  GetRunningServiceWorkerInfos() const {
    return running_;
  }

  // Starts the version of the registration of exactly `scope` and `key`
  // (one already running answers at once with where it runs); the answer
  // comes later, here, through one of the two callbacks.
  void StartWorkerForScope(const GURL& scope,
                           const blink::StorageKey& key,
                           StartWorkerCallback info_callback,
                           StartWorkerFailureCallback failure_callback);
  // Stops every running version of `key` (every one for an opaque key).
  void StopAllServiceWorkersForStorageKey(const blink::StorageKey& key);
  void StopAllServiceWorkers();
  // Deletes the registration of exactly `scope` and `key` from disk and
  // stops its version; `callback` gets whether there was one.
  void UnregisterServiceWorker(const GURL& scope,
                               const blink::StorageKey& key,
                               ResultCallback callback);

  // The DevTools agent of the version running in that process and thread;
  // null when none runs there.
  scoped_refptr<DevToolsAgentHost> GetDevToolsAgentHostForWorker(int process_id,
                                                                 int thread_id);

 private:
  void OnRegistrationsForStart(
      const GURL& scope,
      const blink::StorageKey& key,
      StartWorkerCallback info_callback,
      StartWorkerFailureCallback failure_callback,
      const std::vector<ServiceWorkerRegistrationInfo>& registrations);
  void StopVersion(int64_t version_id);

  StoragePartition* const partition_;
  std::map<int64_t, ServiceWorkerRunningInfo> running_;
  std::map<int64_t, scoped_refptr<DevToolsAgentHost>> agents_;
  // Workers run in one stand-in process, each on a thread of its own.
  static constexpr int kWorkerProcessId = 1;
  int next_thread_id_ = 1;
  base::WeakPtrFactory<ServiceWorkerContext> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_
