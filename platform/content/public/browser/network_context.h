// The network state of a partition that the browser process asks about
// and clears: the dynamic HSTS entries that responses loaded through the
// partition's factory set, the HTTP cache, and the cookie manager over the
// partition's Cookies file.
//
// Used on the UI thread; disk work runs on the partition's sequence and
// answers here.
#ifndef CONTENT_PUBLIC_BROWSER_NETWORK_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_NETWORK_CONTEXT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "net/cookies/canonical_cookie.h"
#include "net/http/transport_security_state.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
class StoragePartition;
}

namespace network::mojom {

// Which URLs a clearing applies to: those whose origin is one of
// `origins` or whose registrable domain (or host) is one of `domains`
// (DELETE_MATCHES), or all others (KEEP_MATCHES).
struct ClearDataFilter {
  enum class Type { DELETE_MATCHES, KEEP_MATCHES };

  ClearDataFilter();
  ClearDataFilter(const ClearDataFilter&);
  ClearDataFilter& operator=(const ClearDataFilter&);
  ~ClearDataFilter();

  bool Matches(const GURL& url) const;

  Type type = Type::DELETE_MATCHES;
  std::vector<std::string> domains;
  std::vector<url::Origin> origins;
};
using ClearDataFilterPtr = std::unique_ptr<ClearDataFilter>;

class CookieManager {
 public:
  using GetCookieListCallback =
      base::OnceCallback<void(const std::vector<net::CanonicalCookie>&)>;

  explicit CookieManager(content::StoragePartition* partition);
  CookieManager(const CookieManager&) = delete;
  CookieManager& operator=(const CookieManager&) = delete;
  ~CookieManager();

  // Every stored cookie, partitioned ones with their partition key; none
  // (logged) when the Cookies file cannot be read.
  void GetAllCookies(GetCookieListCallback callback);
  // Deletes the stored cookie equivalent to `cookie` (same name, domain,
  // path and partition key); `callback` gets whether one was deleted.
  void DeleteCanonicalCookie(const net::CanonicalCookie& cookie,
                             base::OnceCallback<void(bool)> callback);

 private:
  content::StoragePartition* const partition_;
};

class NetworkContext {
 public:
  explicit NetworkContext(content::StoragePartition* partition);
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;
  ~NetworkContext();

  // A response of `url` and the Strict-Transport-Security values it
  // carried (the partition's factory tells each one).
  void OnResponse(const GURL& url, const std::vector<std::string>& values);

  // The host's dynamic HSTS entry as a dictionary: "dynamic_sts_expiry"
  // and "dynamic_sts_observed" (seconds since the Unix epoch, doubles) and
  // "dynamic_sts_include_subdomains", all absent when it has none; the
  // answer comes later, here.
  void GetHSTSState(const std::string& host,
                    base::OnceCallback<void(base::Value::Dict)> callback);
  void AddHSTS(const std::string& host,
               base::Time expiry,
               bool include_subdomains,
               base::OnceClosure callback);
  // Deletes the host's dynamic network data (its HSTS entry); `callback`
  // gets whether there was any.
  void DeleteDynamicDataForHost(const std::string& host,
                                base::OnceCallback<void(bool)> callback);
  bool ShouldUpgradeToSSL(const std::string& host) const;

  // Deletes the cached responses stored from `begin` to `end` whose URLs
  // `filter` selects (every one without a filter).
  void ClearHttpCache(base::Time begin,
                      base::Time end,
                      ClearDataFilterPtr filter,
                      base::OnceClosure callback);

  CookieManager* GetCookieManager() { return &cookie_manager_; }

  base::WeakPtr<NetworkContext> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

 private:
  content::StoragePartition* const partition_;
  net::TransportSecurityState transport_security_;
  CookieManager cookie_manager_;
  base::WeakPtrFactory<NetworkContext> weak_factory_{this};
};

}  // namespace network::mojom

#endif  // CONTENT_PUBLIC_BROWSER_NETWORK_CONTEXT_H_
