// The on-disk stores of one storage partition, in its profile folder: each
// origin's (each storage key's) local storage, IndexedDB databases, Cache
// Storage entries, file-system files and service-worker registrations,
// and the partition's "Cookies" database.
//
// Every store of a key lives in a folder named by the SHA-256 of the key's
// serialization, so no origin, database, cache or file name a page gives
// ever becomes part of a path; names inside a key's folder are hashed the
// same way. The folder keeps the key it belongs to in a "key" file, read
// back when the stores are listed (a folder whose key does not read back
// to its own name is skipped and logged, never deleted). Data files start
// with a tag of their kind and are refused, logged and left as they are
// when they do not read back whole.
//
// Made on any sequence, then used only on the partition's blocking one.
#ifndef CONTENT_BROWSER_STORAGE_PARTITION_DISK_STORE_H_
#define CONTENT_BROWSER_STORAGE_PARTITION_DISK_STORE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "content/public/browser/storage_usage_info.h"
#include "net/base/schemeful_site.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace net {
class CanonicalCookie;
}

namespace content {

class CookieDatabase;

// A service worker registered for a key.
struct StoredRegistration {
  blink::StorageKey key;
  int64_t registration_id = 0;
  int64_t version_id = 0;
  GURL scope;
  GURL script;
};

// One IndexedDB database of a key.
struct StoredIndexedDb {
  blink::StorageKey key;
  std::string bucket;
  std::u16string name;
  int64_t size = 0;
  base::Time last_modified;
};

class PartitionDiskStore
    : public base::RefCountedThreadSafe<PartitionDiskStore> {
 public:
  // `root` is the profile folder; an empty one stores nothing (every write
  // is refused, every list is empty).
  explicit PartitionDiskStore(base::FilePath root);
  PartitionDiskStore(const PartitionDiskStore&) = delete;
  PartitionDiskStore& operator=(const PartitionDiskStore&) = delete;

  const base::FilePath& root() const { return root_; }

  // What a page of `key`'s origin writes. Each returns false, with a
  // logged reason, when nothing was written: an opaque key, no folder, a
  // damaged file that a write would overwrite.
  bool SetLocalStorageItem(const blink::StorageKey& key,
                           std::string_view item_key,
                           std::string_view value);
  bool PutIndexedDbRecord(const blink::StorageKey& key,
                          std::string_view bucket,
                          std::u16string_view database,
                          std::string_view record_key,
                          std::string_view value);
  bool PutCacheEntry(const blink::StorageKey& key,
                     std::string_view cache_name,
                     const GURL& url,
                     std::string_view body);
  bool WriteFileSystemFile(const blink::StorageKey& key,
                           std::string_view file_name,
                           std::string_view contents);
  // Registers (or updates: a new version) the worker of `scope`, which
  // must be of the key's origin, as `script` (of the same origin) with its
  // body. The registration, or nullopt.
  std::optional<StoredRegistration> RegisterServiceWorker(
      const blink::StorageKey& key,
      const GURL& scope,
      const GURL& script,
      std::string_view script_body);
  // A script's compiled code that a page of `top_level_site` cached for
  // `url`.
  bool PutCodeCacheEntry(const GURL& url,
                         const net::SchemefulSite& top_level_site,
                         std::string_view data);
  // Deletes the registration of exactly `scope` with its script; false
  // when there was none.
  bool DeleteRegistration(const blink::StorageKey& key, const GURL& scope);
  // Stores `cookie`, replacing an equivalent one; an expired cookie only
  // deletes the equivalent one. False with `*error` when the Cookies
  // database cannot be used.
  bool SetCookie(const net::CanonicalCookie& cookie, std::string* error);

  // Every key that keeps data of `kind`, in key order.
  std::vector<StorageUsageInfo> GetUsage(StorageKind kind);
  // `key`'s usage of `kind` (zero bytes when it keeps nothing).
  StorageUsageInfo GetKeyUsage(StorageKind kind, const blink::StorageKey& key);
  // Every IndexedDB database, by key, then bucket, then name.
  std::vector<StoredIndexedDb> GetIndexedDbDatabases();
  // Deletes the cached code of every resource URL for which `matches` is
  // true (every one when it is null) that was cached from `begin` to
  // `end`; how many entries went.
  int DeleteCodeCaches(const std::function<bool(const GURL&)>& matches,
                       base::Time begin,
                       base::Time end);
  // The resource URLs with cached code, sorted.
  std::vector<GURL> GetCodeCacheUrls();
  // A response of `url` as the HTTP cache keeps it, and the same three
  // operations over the HTTP cache.
  bool PutHttpCacheEntry(const GURL& url, std::string_view body);
  int DeleteHttpCacheEntries(const std::function<bool(const GURL&)>& matches,
                             base::Time begin,
                             base::Time end);
  std::vector<GURL> GetHttpCacheUrls();
  // Every service-worker registration, by key, then scope.
  std::vector<StoredRegistration> GetRegistrations();
  // Every cookie in the Cookies database; nullopt with `*error` when it
  // cannot be read (the file is left as it is).
  std::optional<std::vector<net::CanonicalCookie>> GetAllCookies(
      std::string* error);

  // Deletes what keys kept of `kind` and last changed from `begin` to
  // `end` (both included): only `key`'s, unless it is opaque. A key's
  // folder goes whole.
  void DeleteKeyData(StorageKind kind,
                     const blink::StorageKey& key,
                     base::Time begin,
                     base::Time end);
  // Deletes every cookie made from `begin` to `end` for which `matches` is
  // true; the number deleted, or nullopt with `*error` when the Cookies
  // database cannot be used.
  std::optional<int> DeleteCookies(
      const std::function<bool(const net::CanonicalCookie&)>& matches,
      base::Time begin,
      base::Time end,
      std::string* error);

  // The folder that keeps `key`'s data of `kind` (it may not exist).
  base::FilePath KeyFolder(StorageKind kind,
                           const blink::StorageKey& key) const;
  // The folder of all stores of `kind`.
  base::FilePath KindFolder(StorageKind kind) const;
  base::FilePath CookiesPath() const;
  base::FilePath CodeCacheFolder() const;
  base::FilePath HttpCacheFolder() const;

 private:
  friend class base::RefCountedThreadSafe<PartitionDiskStore>;
  ~PartitionDiskStore();

  // The key's folder of `kind`, made (with its "key" file) when missing;
  // empty when it cannot be made.
  base::FilePath EnsureKeyFolder(StorageKind kind,
                                 const blink::StorageKey& key);
  // The keys with folders of `kind`, each with its folder.
  std::vector<std::pair<blink::StorageKey, base::FilePath>> ListKeyFolders(
      StorageKind kind);
  // The open Cookies database; null with `*error` when it cannot be used.
  CookieDatabase* GetCookieDatabase(std::string* error);

  const base::FilePath root_;
  std::unique_ptr<CookieDatabase> cookies_;
  int64_t next_service_worker_id_ = 0;
};

// The lowercase hex SHA-256 of `text`: the file name that stands for it.
std::string HashedFileName(std::string_view text);

}  // namespace content

#endif  // CONTENT_BROWSER_STORAGE_PARTITION_DISK_STORE_H_
