/*
 * Lists, starts, stops and deletes the service workers of one storage partition. Registrations
 * live in the disk store and are reached through posted tasks whose results come back by callback,
 * while the running state is kept in memory. That state is two maps keyed by version id, running_
 * and agents_, which are filled and emptied together. A start first lists the registrations and
 * then adds to both maps; stopping works on the maps at once, and unregistering does that before
 * it posts the deletion.
 */
#include "content/public/browser/service_worker_context.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/uuid.h"
#include "content/browser/storage/disk_task.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/storage_partition.h"

namespace content {

DevToolsAgentHost::DevToolsAgentHost(std::string id,
                                     std::string type,
                                     GURL url,
                                     int64_t version_id)
    : id_(std::move(id)),
      type_(std::move(type)),
      url_(std::move(url)),
      version_id_(version_id) {}

DevToolsAgentHost::~DevToolsAgentHost() = default;

ServiceWorkerContext::ServiceWorkerContext(StoragePartition* partition)
    : partition_(partition) {}

ServiceWorkerContext::~ServiceWorkerContext() = default;

void ServiceWorkerContext::GetAllRegistrations(
    GetRegistrationsCallback callback) {
  // The first callback works on the store and its return value becomes the argument of the second.
  // The caller's callback is bound into the second one, so it needs nothing from this object when
  // it runs.
  PostToDiskStore<std::vector<ServiceWorkerRegistrationInfo>>(
      partition_, base::BindOnce([](PartitionDiskStore* store) {
        std::vector<ServiceWorkerRegistrationInfo> infos;
        for (StoredRegistration& stored : store->GetRegistrations()) {
          infos.push_back(ServiceWorkerRegistrationInfo{
              std::move(stored.scope), std::move(stored.key),
              stored.registration_id, stored.version_id,
              std::move(stored.script)});
        }
        return infos;
      }),
      base::BindOnce(
          [](GetRegistrationsCallback callback,
             std::vector<ServiceWorkerRegistrationInfo> infos) {
            std::move(callback).Run(infos);
          },
          std::move(callback)));
}

void ServiceWorkerContext::StartWorkerForScope(
    const GURL& scope,
    const blink::StorageKey& key,
    StartWorkerCallback info_callback,
    StartWorkerFailureCallback failure_callback) {
  // The weak pointer drops the answer when this object goes before the disk store replies; then
  // neither info_callback nor failure_callback runs.
  GetAllRegistrations(
      base::BindOnce(&ServiceWorkerContext::OnRegistrationsForStart,
                     weak_factory_.GetWeakPtr(), scope, key,
                     std::move(info_callback), std::move(failure_callback)));
}

void ServiceWorkerContext::OnRegistrationsForStart(
    const GURL& scope,
    const blink::StorageKey& key,
    StartWorkerCallback info_callback,
    StartWorkerFailureCallback failure_callback,
    const std::vector<ServiceWorkerRegistrationInfo>& registrations) {
  for (const ServiceWorkerRegistrationInfo& registration : registrations) {
    // Both must be equal: a scope is not matched as a prefix, and the same scope under another key
    // is a different registration.
    if (registration.scope != scope || registration.key != key) {
      continue;
    }
    // A version that already runs keeps its entry, so a second start reports the same thread id
    // and makes no new agent host.
    auto running = running_.find(registration.version_id);
    if (running == running_.end()) {
      // All workers share kWorkerProcessId, so the growing thread id is what tells them apart. A
      // version stopped and started again gets a new one.
      running = running_
                    .emplace(registration.version_id,
                             ServiceWorkerRunningInfo{
                                 registration.script_url, registration.scope,
                                 registration.key, kWorkerProcessId,
                                 next_thread_id_++})
                    .first;
      agents_.emplace(registration.version_id,
                      base::MakeRefCounted<DevToolsAgentHost>(
                          base::Uuid::GenerateRandomV4().AsLowercaseString(),
                          DevToolsAgentHost::kTypeServiceWorker,
                          registration.script_url, registration.version_id));
    }
    std::move(info_callback)
        .Run(registration.version_id, running->second.render_process_id,
             running->second.thread_id);
    return;
  }
  std::move(failure_callback).Run(kStatusErrorNotFound);
}

// Erases from both maps to keep them in step; an id that is not running is ignored.
void ServiceWorkerContext::StopVersion(int64_t version_id) {
  running_.erase(version_id);
  agents_.erase(version_id);
}

void ServiceWorkerContext::StopAllServiceWorkersForStorageKey(
    const blink::StorageKey& key) {
  // The ids are collected first because StopVersion erases from running_, which would invalidate
  // the iterator of a loop over it.
  std::vector<int64_t> stopped;
  for (const auto& [version_id, info] : running_) {
    // A key with an opaque origin selects every running version, whatever its own key.
    if (key.origin().opaque() || info.key == key) {
      stopped.push_back(version_id);
    }
  }
  for (const int64_t version_id : stopped) {
    StopVersion(version_id);
  }
}

void ServiceWorkerContext::StopAllServiceWorkers() {
  running_.clear();
  agents_.clear();
}

void ServiceWorkerContext::UnregisterServiceWorker(const GURL& scope,
                                                   const blink::StorageKey& key,
                                                   ResultCallback callback) {
  // The version stops at once; a start asked for before finds no
  // registration once the deletion has run.
  std::vector<int64_t> stopped;
  for (const auto& [version_id, info] : running_) {
    if (info.scope == scope && info.key == key) {
      stopped.push_back(version_id);
    }
  }
  for (const int64_t version_id : stopped) {
    StopVersion(version_id);
  }
  // The key and scope are bound by value, since the task may run after the caller's references
  // have ended. The callback receives what DeleteRegistration returns.
  PostToDiskStore<bool>(partition_,
                        base::BindOnce(
                            [](const blink::StorageKey& key, const GURL& scope,
                               PartitionDiskStore* store) {
                              return store->DeleteRegistration(key, scope);
                            },
                            key, scope),
                        std::move(callback));
}

scoped_refptr<DevToolsAgentHost>
ServiceWorkerContext::GetDevToolsAgentHostForWorker(int process_id,
                                                    int thread_id) {
  for (const auto& [version_id, info] : running_) {
    if (info.render_process_id == process_id && info.thread_id == thread_id) {
      // Each entry of running_ has its partner in agents_, so this lookup finds the host made at
      // the start and adds nothing.
      return agents_[version_id];
    }
  }
  return nullptr;
}

}  // namespace content
