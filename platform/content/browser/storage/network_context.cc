/*
 * Answers network-state requests for one storage partition. Cookie listing and cache clearing are
 * posted to the disk store's sequence and reply on the caller's, while HSTS data lives in memory
 * and is read or changed at once. HSTS replies are still posted, so callers see asynchronous
 * callbacks in both cases. ClearDataFilter decides per URL what a cache clearing removes.
 */
#include "content/public/browser/network_context.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/storage/disk_task.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/storage_partition.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace network::mojom {

ClearDataFilter::ClearDataFilter() = default;
ClearDataFilter::ClearDataFilter(const ClearDataFilter&) = default;
ClearDataFilter& ClearDataFilter::operator=(const ClearDataFilter&) = default;
ClearDataFilter::~ClearDataFilter() = default;

bool ClearDataFilter::Matches(const GURL& url) const {
  const url::Origin origin = url::Origin::Create(url);
  bool found =
      std::find(origins.begin(), origins.end(), origin) != origins.end();
  if (!found && !domains.empty()) {
    std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
        url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
    if (domain.empty()) {
      domain = url.host();
    }
    found = std::find(domains.begin(), domains.end(), domain) != domains.end();
  }
  return type == Type::DELETE_MATCHES ? found : !found;
}

CookieManager::CookieManager(content::StoragePartition* partition)
    : partition_(partition) {}

CookieManager::~CookieManager() = default;

void CookieManager::GetAllCookies(GetCookieListCallback callback) {
  content::PostToDiskStore<std::vector<net::CanonicalCookie>>(
      partition_, base::BindOnce([](content::PartitionDiskStore* store) {
        std::string error;
        std::optional<std::vector<net::CanonicalCookie>> cookies =
            store->GetAllCookies(&error);
        // A failed read is logged and becomes an empty list, so the caller cannot tell it from a
        // partition without cookies.
        if (!cookies) {
          LOG(ERROR) << "Cookies: none listed: " << error;
          return std::vector<net::CanonicalCookie>();
        }
        return std::move(*cookies);
      }),
      base::BindOnce(
          [](GetCookieListCallback callback,
             std::vector<net::CanonicalCookie> cookies) {
            // Adapts the reply, which receives the list by value, to the caller's callback type.
            std::move(callback).Run(cookies);
          },
          std::move(callback)));
}

void CookieManager::DeleteCanonicalCookie(
    const net::CanonicalCookie& cookie,
    base::OnceCallback<void(bool)> callback) {
  partition_->DeleteCookie(cookie, std::move(callback));
}

NetworkContext::NetworkContext(content::StoragePartition* partition)
    : partition_(partition), cookie_manager_(partition) {}

NetworkContext::~NetworkContext() = default;

void NetworkContext::OnResponse(const GURL& url,
                                const std::vector<std::string>& values) {
  // Only the first header counts, as for any header that may appear once.
  if (!values.empty()) {
    // The full URL is passed on because the scheme matters: a header from an http page sets no
    // entry.
    transport_security_.AddHSTSHeader(url, values.front(), base::Time::Now());
  }
}

// The dictionary stays empty when the host has no live entry of its own. A subdomain covered by
// its parent's entry also reads as empty, though ShouldUpgradeToSSL() returns true for it.
void NetworkContext::GetHSTSState(
    const std::string& host,
    base::OnceCallback<void(base::Value::Dict)> callback) {
  base::Value::Dict state;
  if (std::optional<net::TransportSecurityState::STSState> sts =
          transport_security_.GetDynamicSTSState(host, base::Time::Now())) {
    state.Set("dynamic_sts_expiry", sts->expiry.InSecondsFSinceUnixEpoch());
    state.Set("dynamic_sts_observed",
              sts->last_observed.InSecondsFSinceUnixEpoch());
    state.Set("dynamic_sts_include_subdomains", sts->include_subdomains);
  }
  // Posted so that the callback does not run inside this call. The state was taken above, so
  // changes made before the callback runs are not in it.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), std::move(state)));
}

void NetworkContext::AddHSTS(const std::string& host,
                             base::Time expiry,
                             bool include_subdomains,
                             base::OnceClosure callback) {
  transport_security_.AddHSTS(host, expiry, include_subdomains,
                              base::Time::Now());
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                           std::move(callback));
}

void NetworkContext::DeleteDynamicDataForHost(
    const std::string& host,
    base::OnceCallback<void(bool)> callback) {
  // Deletes before returning; just the answer is delayed. The result is false when there was
  // nothing to delete.
  const bool deleted = transport_security_.DeleteDynamicDataForHost(host);
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), deleted));
}

bool NetworkContext::ShouldUpgradeToSSL(const std::string& host) const {
  return transport_security_.ShouldUpgradeToSSL(host, base::Time::Now());
}

void NetworkContext::ClearHttpCache(base::Time begin,
                                    base::Time end,
                                    ClearDataFilterPtr filter,
                                    base::OnceClosure callback) {
  // The bound arguments come first and the store is supplied last, when the task runs. The task
  // owns the filter, so the caller need not keep it alive.
  content::PostToDiskStore<int>(
      partition_,
      base::BindOnce(
          [](base::Time begin, base::Time end, ClearDataFilterPtr filter,
             content::PartitionDiskStore* store) {
            // Stays an empty function when there is no filter, which clears the whole time range.
            std::function<bool(const GURL&)> matches;
            if (filter) {
              // Capturing by reference works because the store call below finishes before `filter`
              // goes out of scope.
              matches = [&filter](const GURL& url) {
                return filter->Matches(url);
              };
            }
            return store->DeleteHttpCacheEntries(matches, begin, end);
          },
          begin, end, std::move(filter)),
      base::BindOnce(
          [](base::OnceClosure callback, int) { std::move(callback).Run(); },
          std::move(callback)));
}

}  // namespace network::mojom
