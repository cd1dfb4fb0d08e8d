/*
 * Turns the data stored in a partition into a sorted list of entries and deletes one owner's share
 * of it on request. BuildFromDisk asks the partition for its data; when the answer arrives,
 * MakeEntries merges storage usage and cookies in a map ordered by OwnerText and KeyText.
 * RemoveBrowsingData matches owners by that same text, takes their entries out of the model and
 * then asks the partition to delete each one. The model holds a plain pointer to the partition,
 * which must stay alive while removals can still be requested.
 */
#include "components/browsing_data/content/browsing_data_model.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// kind added later. The return after it covers values outside the enum.
BrowsingDataModel::StorageType TypeOfKind(content::StorageKind kind) {
  switch (kind) {
    case content::StorageKind::kLocalStorage:
      return BrowsingDataModel::StorageType::kLocalStorage;
    case content::StorageKind::kIndexedDb:
      return BrowsingDataModel::StorageType::kIndexedDb;
    case content::StorageKind::kCacheStorage:
      return BrowsingDataModel::StorageType::kCacheStorage;
    case content::StorageKind::kFileSystem:
      return BrowsingDataModel::StorageType::kFileSystem;
    case content::StorageKind::kServiceWorker:
      return BrowsingDataModel::StorageType::kServiceWorker;
  }
  return BrowsingDataModel::StorageType::kLocalStorage;
}

// Owners and keys order by their text, cookies by domain, name, path and
// partition.
std::string OwnerText(const BrowsingDataModel::DataOwner& owner) {
  if (const auto* host = std::get_if<std::string>(&owner)) {
    return "0" + *host;
  }
  return "1" + std::get<url::Origin>(owner).Serialize();
}

std::string KeyText(const BrowsingDataModel::DataKey& key) {
  // The same digit scheme puts an owner's storage keys before its cookies.
  if (const auto* storage_key = std::get_if<blink::StorageKey>(&key)) {
    return "0" + storage_key->Serialize();
  }
  const auto& cookie = std::get<net::CanonicalCookie>(key);
  // The cookie's value is not part of the text, so two cookies that differ in value alone count as
  // the same key. An unpartitioned cookie ends in an empty last field.
  return "1" + cookie.Domain() + '\n' + cookie.Name() + '\n' + cookie.Path() +
         '\n' +
         (cookie.IsPartitioned() ? cookie.PartitionKey()->site().Serialize()
                                 : std::string());
}

BrowsingDataModel::Entries MakeEntries(
    content::StoragePartition::StoredData data) {
  if (!data.cookie_error.empty()) {
    LOG(ERROR) << "Browsing data: cookies left out: " << data.cookie_error;
  }
  // One entry per owner and storage key, gathering its kinds.
  std::map<std::pair<std::string, std::string>,
           BrowsingDataModel::BrowsingDataEntryView>
      entries;
  for (auto& [kind, usage] : data.usage) {
    const std::string host = usage.storage_key.origin().host();
    BrowsingDataModel::DataKey key = usage.storage_key;
    auto [it, added] = entries.try_emplace(
        std::make_pair(OwnerText(host), KeyText(key)),
        BrowsingDataModel::BrowsingDataEntryView{host, std::move(key), {}});
    it->second.data_details.storage_types.insert(TypeOfKind(kind));
    // A negative size counts as 0; cast directly to unsigned it would become a huge number and
    // spoil the sum.
    it->second.data_details.storage_size +=
        static_cast<uint64_t>(std::max<int64_t>(usage.total_size_bytes, 0));
  }
  for (net::CanonicalCookie& cookie : data.cookies) {
    // Dropping the leading dot files a cookie for .a.example under the host a.example, next to
    // that host's own cookies. KeyText still uses the dotted domain, so both kinds keep separate
    // entries.
    const std::string host = cookie.DomainWithoutDot();
    BrowsingDataModel::DataKey key = std::move(cookie);
    BrowsingDataModel::DataDetails details;
    details.storage_types.insert(BrowsingDataModel::StorageType::kCookie);
    details.cookie_count = 1;
    // Taken in its own statement because the call below moves the key away, and the order in which
    // arguments are evaluated is not fixed.
    const std::string key_text = KeyText(key);
    entries.try_emplace(std::make_pair(OwnerText(host), key_text),
                        BrowsingDataModel::BrowsingDataEntryView{
                            host, std::move(key), std::move(details)});
  }
  BrowsingDataModel::Entries list;
  list.reserve(entries.size());
  // Walking the map yields the entries by owner and then key, the order that begin() and end()
  // promise.
  for (auto& [order, entry] : entries) {
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

std::string BrowsingDataModel::BrowsingDataEntryView::GetOwningHost() const {
  if (const auto* host = std::get_if<std::string>(&data_owner)) {
    return *host;
  }
  const url::Origin& origin = std::get<url::Origin>(data_owner);
  return origin.opaque() ? std::string() : origin.host();
}

BrowsingDataModel::BrowsingDataModel(content::StoragePartition* partition,
                                     Entries entries)
    : partition_(partition), entries_(std::move(entries)) {}

BrowsingDataModel::~BrowsingDataModel() = default;

// static
void BrowsingDataModel::BuildFromDisk(
    content::BrowserContext* context,
    base::OnceCallback<void(std::unique_ptr<BrowsingDataModel>)> complete) {
  content::StoragePartition* partition = context->GetDefaultStoragePartition();
  partition->GetStoredData(base::BindOnce(
      [](content::StoragePartition* partition,
         base::OnceCallback<void(std::unique_ptr<BrowsingDataModel>)> complete,
         content::StoragePartition::StoredData data) {
        // The constructor is private, so std::make_unique could not call it; this lambda can,
        // being inside a member function.
        std::move(complete).Run(std::unique_ptr<BrowsingDataModel>(
            new BrowsingDataModel(partition, MakeEntries(std::move(data)))));
      },
      partition, std::move(complete)));
}

void BrowsingDataModel::RemoveBrowsingData(const DataOwner& owner,
                                           base::OnceClosure completed) {
  // Copied out before the entries move, so `owner` may refer to the data_owner of one of this
  // model's own entries.
  const std::string owner_text = OwnerText(owner);
  Entries removed;
  Entries kept;
  for (BrowsingDataEntryView& entry : entries_) {
    (OwnerText(entry.data_owner) == owner_text ? removed : kept)
        .push_back(std::move(entry));
  }
  // The entries leave the model before anything is deleted, so size() and iteration stop showing
  // them while the files may still exist.
  entries_ = std::move(kept);
  if (removed.empty()) {
    // Nothing of the model is used after this call.
    std::move(completed).Run();
    return;
  }
  // The removals run in order on the partition's one sequence, so the
  // answer of the last one comes after all of them.
  for (size_t i = 0; i < removed.size(); ++i) {
    // With three entries the first two removals get an empty callback and the third carries
    // `completed`, which therefore runs once.
    base::OnceClosure done = i + 1 == removed.size()
                                 ? std::move(completed)
                                 : base::OnceClosure(base::DoNothing());
    const DataKey& key = removed[i].data_key;
    if (const auto* storage_key = std::get_if<blink::StorageKey>(&key)) {
      // The time range spans everything. Cookies are masked out because each one has an entry of
      // its own and goes through DeleteCookie.
      partition_->ClearData(
          content::StoragePartition::REMOVE_DATA_MASK_ALL &
              ~content::StoragePartition::REMOVE_DATA_MASK_COOKIES,
          *storage_key, base::Time::Min(), base::Time::Max(), std::move(done));
    } else {
      // The bool result is dropped, so `completed` runs whichever value is reported.
      partition_->DeleteCookie(
          std::get<net::CanonicalCookie>(key),
          base::BindOnce(
              [](base::OnceClosure done, bool) { std::move(done).Run(); },
              std::move(done)));
    }
  }
}
