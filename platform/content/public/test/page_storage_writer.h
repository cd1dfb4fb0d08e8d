// Writes into a storage partition what a page would store: an origin's
// local storage item, IndexedDB record, cache entry, file-system file or
// service-worker registration, or a cookie a response or script sets. Each
// call runs on the partition's disk sequence and waits (running the test's
// loop) until it is written; it returns whether it was.
#ifndef CONTENT_PUBLIC_TEST_PAGE_STORAGE_WRITER_H_
#define CONTENT_PUBLIC_TEST_PAGE_STORAGE_WRITER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/time/time.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace content {

class StoragePartition;

class PageStorageWriter {
 public:
  explicit PageStorageWriter(StoragePartition* partition);
  PageStorageWriter(const PageStorageWriter&) = delete;
  PageStorageWriter& operator=(const PageStorageWriter&) = delete;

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
  bool WriteFile(const blink::StorageKey& key,
                 std::string_view file_name,
                 std::string_view contents);
  // The registration's version id, or nullopt.
  std::optional<int64_t> RegisterServiceWorker(const blink::StorageKey& key,
                                               const GURL& scope,
                                               const GURL& script,
                                               std::string_view script_body);
  // The compiled code of the script at `url`, cached for a page of
  // `top_level_site`.
  bool PutCodeCacheEntry(const GURL& url,
                         const net::SchemefulSite& top_level_site,
                         std::string_view data);
  // A response of `url` as the HTTP cache keeps it.
  bool PutHttpCacheEntry(const GURL& url, std::string_view body);
  // The cookie `cookie_line` sets for `url` now; false when the line is
  // refused or the cookie cannot be stored (`*error` then tells why, when
  // given).
  bool SetCookie(
      const GURL& url,
      std::string_view cookie_line,
      std::optional<net::CookiePartitionKey> partition_key = std::nullopt,
      std::string* error = nullptr);

 private:
  StoragePartition* const partition_;
};

// The first-party key of `origin_text` ("https://example.com:8443").
blink::StorageKey StorageKeyForTesting(std::string_view origin_text);

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_PAGE_STORAGE_WRITER_H_
