/*
 * Lets a test put data straight into a partition's disk store without loading a page. Each write
 * method binds its arguments into a callback that takes the store, and RunOnStore posts that
 * callback to the store's sequence and waits for the answer. The calls are therefore synchronous
 * for the test: when one returns, the store has already handled the write, and the result says
 * whether it succeeded. Cookies take one step more, since the cookie line is parsed on the calling
 * sequence before anything is posted.
 */
#include "content/public/test/page_storage_writer.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/test_future.h"
#include "content/browser/storage/disk_task.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/storage_partition.h"

namespace content {

namespace {

// Runs `write` with the store on its sequence and waits for its result.
template <typename Result>
Result RunOnStore(StoragePartition* partition,
                  base::OnceCallback<Result(PartitionDiskStore*)> write) {
  // Lives on this stack frame, which is enough because Take() does not return until the reply has
  // arrived. The wait spins a run loop, so other tasks of the calling sequence can run in the
  // meantime.
  base::test::TestFuture<Result> result;
  PostToDiskStore<Result>(partition, std::move(write), result.GetCallback());
  return result.Take();
}

}  // namespace

// Keeps only the pointer, and every write goes through it, so the partition must still exist
// whenever a method is called.
PageStorageWriter::PageStorageWriter(StoragePartition* partition)
    : partition_(partition) {}

bool PageStorageWriter::SetLocalStorageItem(const blink::StorageKey& key,
                                            std::string_view item_key,
                                            std::string_view value) {
  // The views are copied into strings because the callback runs on another sequence and should own
  // its data. Bound arguments fill the lambda's parameters from the left; the store, left unbound,
  // is passed when the callback runs. The other writers follow the same pattern.
  return RunOnStore<bool>(
      partition_,
      base::BindOnce(
          [](const blink::StorageKey& key, const std::string& item_key,
             const std::string& value, PartitionDiskStore* store) {
            return store->SetLocalStorageItem(key, item_key, value);
          },
          key, std::string(item_key), std::string(value)));
}

bool PageStorageWriter::PutIndexedDbRecord(const blink::StorageKey& key,
                                           std::string_view bucket,
                                           std::u16string_view database,
                                           std::string_view record_key,
                                           std::string_view value) {
  // The bucket, record key and value are all std::string once bound, so swapping two of them would
  // still compile. Keep the bound list in the order of the lambda's parameters.
  return RunOnStore<bool>(
      partition_,
      base::BindOnce(
          [](const blink::StorageKey& key, const std::string& bucket,
             const std::u16string& database, const std::string& record_key,
             const std::string& value, PartitionDiskStore* store) {
            return store->PutIndexedDbRecord(key, bucket, database, record_key,
                                             value);
          },
          key, std::string(bucket), std::u16string(database),
          std::string(record_key), std::string(value)));
}

bool PageStorageWriter::PutCacheEntry(const blink::StorageKey& key,
                                      std::string_view cache_name,
                                      const GURL& url,
                                      std::string_view body) {
  return RunOnStore<bool>(
      partition_, base::BindOnce(
                      [](const blink::StorageKey& key,
                         const std::string& cache_name, const GURL& url,
                         const std::string& body, PartitionDiskStore* store) {
                        return store->PutCacheEntry(key, cache_name, url, body);
                      },
                      key, std::string(cache_name), url, std::string(body)));
}

bool PageStorageWriter::WriteFile(const blink::StorageKey& key,
                                  std::string_view file_name,
                                  std::string_view contents) {
  return RunOnStore<bool>(
      partition_,
      base::BindOnce(
          [](const blink::StorageKey& key, const std::string& file_name,
             const std::string& contents, PartitionDiskStore* store) {
            return store->WriteFileSystemFile(key, file_name, contents);
          },
          key, std::string(file_name), std::string(contents)));
}

std::optional<int64_t> PageStorageWriter::RegisterServiceWorker(
    const blink::StorageKey& key,
    const GURL& scope,
    const GURL& script,
    std::string_view script_body) {
  // The lambda spells out its return type because its two returns, std::nullopt and an integer id,
  // would otherwise deduce different types.
  return RunOnStore<std::optional<int64_t>>(
      partition_, base::BindOnce(
                      [](const blink::StorageKey& key, const GURL& scope,
                         const GURL& script, const std::string& body,
                         PartitionDiskStore* store) -> std::optional<int64_t> {
                        std::optional<StoredRegistration> registration =
                            store->RegisterServiceWorker(key, scope, script,
                                                         body);
                        if (!registration) {
                          return std::nullopt;
                        }
                        // Only the id goes back to the test; the rest of the registration is
                        // dropped on the store's sequence.
                        return registration->version_id;
                      },
                      key, scope, script, std::string(script_body)));
}

bool PageStorageWriter::PutCodeCacheEntry(
    const GURL& url,
    const net::SchemefulSite& top_level_site,
    std::string_view data) {
  // Takes no storage key: the entry is filed under the script's URL together with the top-level
  // site.
  return RunOnStore<bool>(
      partition_, base::BindOnce(
                      [](const GURL& url, const net::SchemefulSite& site,
                         const std::string& data, PartitionDiskStore* store) {
                        return store->PutCodeCacheEntry(url, site, data);
                      },
                      url, top_level_site, std::string(data)));
}

bool PageStorageWriter::PutHttpCacheEntry(const GURL& url,
                                          std::string_view body) {
  return RunOnStore<bool>(partition_,
                          base::BindOnce(
                              [](const GURL& url, const std::string& body,
                                 PartitionDiskStore* store) {
                                return store->PutHttpCacheEntry(url, body);
                              },
                              url, std::string(body)));
}

bool PageStorageWriter::SetCookie(
    const GURL& url,
    std::string_view cookie_line,
    std::optional<net::CookiePartitionKey> partition_key,
    std::string* error) {
  std::string why;
  // Parsing gives null for a line that makes no valid cookie for this URL. The store is then never
  // asked, the result stays false, and `why` keeps what the parser wrote.
  std::unique_ptr<net::CanonicalCookie> cookie = net::CanonicalCookie::Create(
      url, cookie_line, base::Time::Now(), std::move(partition_key), &why);
  bool stored = false;
  if (cookie) {
    // The callback can hand back just one value, so success and message travel together as a pair.
    // The inner `error` is a local of the lambda, not the caller's pointer, which never leaves
    // this sequence.
    std::pair<bool, std::string> result =
        RunOnStore<std::pair<bool, std::string>>(
            partition_, base::BindOnce(
                            [](const net::CanonicalCookie& cookie,
                               PartitionDiskStore* store) {
                              std::string error;
                              const bool ok = store->SetCookie(cookie, &error);
                              return std::make_pair(ok, error);
                            },
                            *cookie));
    stored = result.first;
    // Replaces the parser's text, so after a successful parse the message is the store's alone.
    why = std::move(result.second);
  }
  // The caller may pass null to ignore the message. Otherwise it is overwritten on success as
  // well, so test the return value rather than the text.
  if (error) {
    *error = why;
  }
  return stored;
}

// Only the origin of the text counts, so a path or query in it makes no difference to the key.
// Text that is not a valid URL gives an opaque origin, which matches no other, so two such calls
// produce different keys.
blink::StorageKey StorageKeyForTesting(std::string_view origin_text) {
  return blink::StorageKey::CreateFirstParty(
      url::Origin::Create(GURL(origin_text)));
}

}  // namespace content
