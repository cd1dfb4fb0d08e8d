// What a profile keeps of each site, read from its default storage
// partition's stores: one entry per owner (the host the data belongs to)
// and data key (a storage key, or one cookie), with the kinds of data the
// entry holds and their size on disk. Built from disk asynchronously;
// removing an owner's data deletes its files.
//
// Used on the UI thread. A model must not outlive the browser context it
// was built for.
#ifndef COMPONENTS_BROWSING_DATA_CONTENT_BROWSING_DATA_MODEL_H_
#define COMPONENTS_BROWSING_DATA_CONTENT_BROWSING_DATA_MODEL_H_

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/functional/callback.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/origin.h"

namespace content {
class BrowserContext;
class StoragePartition;
}  // namespace content

class BrowsingDataModel {
 public:
  // Whom the data belongs to: a host, or an origin.
  using DataOwner = std::variant<std::string, url::Origin>;
  // What the data is filed under.
  using DataKey = std::variant<blink::StorageKey, net::CanonicalCookie>;

  enum class StorageType {
    kLocalStorage,
    kIndexedDb,
    kCacheStorage,
    kFileSystem,
    kServiceWorker,
    kCookie,
  };

  struct DataDetails {
    std::set<StorageType> storage_types;
    // Bytes on disk.
    uint64_t storage_size = 0;
    uint64_t cookie_count = 0;
  };

  struct BrowsingDataEntryView {
    DataOwner data_owner;
    DataKey data_key;
    DataDetails data_details;

    // The owner's host: the host itself, or the origin's host (empty for an
    // opaque origin).
    std::string GetOwningHost() const;
  };

  using Entries = std::vector<BrowsingDataEntryView>;

  BrowsingDataModel(const BrowsingDataModel&) = delete;
  BrowsingDataModel& operator=(const BrowsingDataModel&) = delete;
  ~BrowsingDataModel();

  // Reads the stores of `context`'s default partition on the partition's
  // blocking sequence and hands the model to `complete` here. Cookies that
  // cannot be read are left out, with a logged reason; the other data is
  // still listed.
  static void BuildFromDisk(
      content::BrowserContext* context,
      base::OnceCallback<void(std::unique_ptr<BrowsingDataModel>)> complete);

  // Entries by owner, then key.
  Entries::const_iterator begin() const { return entries_.begin(); }
  Entries::const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }

  // Deletes every kind of data of every entry of `owner` from disk and
  // drops those entries; `completed` runs here once the files are gone
  // (at once when the owner has none).
  void RemoveBrowsingData(const DataOwner& owner, base::OnceClosure completed);

 private:
  BrowsingDataModel(content::StoragePartition* partition, Entries entries);

  content::StoragePartition* const partition_;
  Entries entries_;
};

#endif  // COMPONENTS_BROWSING_DATA_CONTENT_BROWSING_DATA_MODEL_H_
