/*
 * Runs a partition of a test browser context whose stores live in a fresh temporary folder. Each
 * test writes data through PageStorageWriter, clears or measures it through the partition or one
 * of its sub-interfaces, and then checks what is left. The stores belong to the partition's disk
 * sequence, so reads are posted there and the helpers wait in a TestFuture until the answer is
 * back; by then the preceding clear has finished too. Time is mocked, so a test gives data an age
 * by advancing the clock between writes.
 */
#include "content/public/browser/storage_partition.h"

#include <map>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/browser/storage/disk_task.h"
#include "content/public/browser/dom_storage_context.h"
#include "content/public/browser/indexed_db_control.h"
#include "content/public/browser/quota_manager.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// What a key keeps, kind by kind, read back from disk.
using KeptKinds = std::set<StorageKind>;

// Kept() probes just the kinds listed here, so a kind missing from this list would survive a clear
// unnoticed. Cookies and compiled code are not kept per StorageKind and are checked separately.
constexpr StorageKind kKinds[] = {
    StorageKind::kLocalStorage, StorageKind::kIndexedDb,
    StorageKind::kCacheStorage, StorageKind::kFileSystem,
    StorageKind::kServiceWorker};

class StoragePartitionTest : public testing::Test {
 protected:
  // The order matters: the context is given the folder's path, the partition comes from the
  // context, and the writer works on that partition.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    context_ = std::make_unique<TestBrowserContext>(temp_.GetPath());
    partition_ = context_->GetDefaultStoragePartition();
    writer_ = std::make_unique<PageStorageWriter>(partition_);
  }

  // Runs `read` on the disk sequence, the one place where the store may be used, and spins this
  // sequence until the reply arrives. The result outlives the call, so it should own its data
  // rather than point into the store.
  template <typename Result>
  Result OnStore(base::OnceCallback<Result(PartitionDiskStore*)> read) {
    base::test::TestFuture<Result> future;
    PostToDiskStore<Result>(partition_, std::move(read), future.GetCallback());
    return future.Take();
  }

  // Every kind of store for `key`.
  void SeedAll(const blink::StorageKey& key) {
    const GURL url = key.origin().GetURL();
    ASSERT_TRUE(writer_->SetLocalStorageItem(key, "k", "v"));
    ASSERT_TRUE(writer_->PutIndexedDbRecord(key, "default", u"db", "1", "x"));
    ASSERT_TRUE(writer_->PutCacheEntry(key, "c", url.Resolve("/r"), "body"));
    ASSERT_TRUE(writer_->WriteFile(key, "f", "file"));
    ASSERT_TRUE(
        writer_->RegisterServiceWorker(key, url, url.Resolve("/sw.js"), "sw"));
  }

  // A kind counts as kept when its usage is above zero bytes, so a store that is present but empty
  // reads as removed. The key is bound as an argument because BindOnce takes no capturing lambda.
  KeptKinds Kept(const blink::StorageKey& key) {
    return OnStore<KeptKinds>(base::BindOnce(
        [](const blink::StorageKey& key, PartitionDiskStore* store) {
          KeptKinds kinds;
          for (const StorageKind kind : kKinds) {
            if (store->GetKeyUsage(kind, key).total_size_bytes > 0) {
              kinds.insert(kind);
            }
          }
          return kinds;
        },
        key));
  }

  std::vector<std::string> CookieNames() {
    return OnStore<std::vector<std::string>>(
        base::BindOnce([](PartitionDiskStore* store) {
          std::string error;
          std::vector<std::string> names;
          const std::optional<std::vector<net::CanonicalCookie>> cookies =
              store->GetAllCookies(&error);
          // value() fails hard when the cookies could not be read; an unreadable store therefore
          // cannot pass for an empty one in the tests that expect no cookies.
          for (const auto& cookie : cookies.value()) {
            names.push_back(cookie.Name());
          }
          return names;
        }));
  }

  // The default range spans all representable times, so a test that names no range clears
  // regardless of age. Waiting for the callback matters: it runs once the files are gone, and only
  // then is a read of what is left meaningful.
  void Clear(uint32_t mask,
             const blink::StorageKey& key,
             base::Time begin = base::Time::Min(),
             base::Time end = base::Time::Max()) {
    base::test::TestFuture<void> done;
    partition_->ClearData(mask, key, begin, end, done.GetCallback());
    ASSERT_TRUE(done.Wait());
  }

  // Members are destroyed in reverse order, so the task environment outlives the context and its
  // tasks, the folder outlives the stores in it, and the writer goes before the partition it was
  // given.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  std::unique_ptr<TestBrowserContext> context_;
  StoragePartition* partition_ = nullptr;
  std::unique_ptr<PageStorageWriter> writer_;
};

TEST_F(StoragePartitionTest, ClearDataRemovesTheKindsOfItsMaskForOneKey) {
  const KeptKinds all(std::begin(kKinds), std::end(kKinds));
  struct Case {
    uint32_t mask;
    KeptKinds left;
  };
  // The masks are plain numbers, so renumbering a removal bit fails here: 16 is 1 << 4 (local
  // storage), 8 is 1 << 3 (IndexedDB), 256 is 1 << 8 (cache storage), 4 is 1 << 2 (file systems)
  // and 128 is 1 << 7 (service workers). The cookie bit, 2, and an empty mask leave every per-key
  // kind; 0xFFFFFFFD is all bits but the cookie one and leaves none.
  const Case cases[] = {
      {16,
       {StorageKind::kIndexedDb, StorageKind::kCacheStorage,
        StorageKind::kFileSystem, StorageKind::kServiceWorker}},
      {8,
       {StorageKind::kLocalStorage, StorageKind::kCacheStorage,
        StorageKind::kFileSystem, StorageKind::kServiceWorker}},
      {256,
       {StorageKind::kLocalStorage, StorageKind::kIndexedDb,
        StorageKind::kFileSystem, StorageKind::kServiceWorker}},
      {4,
       {StorageKind::kLocalStorage, StorageKind::kIndexedDb,
        StorageKind::kCacheStorage, StorageKind::kServiceWorker}},
      {128,
       {StorageKind::kLocalStorage, StorageKind::kIndexedDb,
        StorageKind::kCacheStorage, StorageKind::kFileSystem}},
      {2, all},
      {0, all},
      {0xFFFFFFFD, {}},
  };
  const blink::StorageKey a = StorageKeyForTesting("https://a.example");
  const blink::StorageKey other =
      StorageKeyForTesting("https://a.example:8443");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask);
    // Both keys are seeded again on each pass because the clear at the end of the previous pass
    // emptied them.
    SeedAll(a);
    SeedAll(other);
    Clear(c.mask, a);
    EXPECT_EQ(c.left, Kept(a));
    // Another port of the same host is another origin: untouched.
    EXPECT_EQ(all, Kept(other));
    // An opaque key stands for every key, so this also removes what the narrower clear spared and
    // lets the next case start empty.
    Clear(StoragePartition::REMOVE_DATA_MASK_ALL, blink::StorageKey());
    EXPECT_EQ(KeptKinds(), Kept(other));
  }
}

TEST_F(StoragePartitionTest, ClearDataOfCookiesKeepsParentAndOtherHosts) {
  // The first cookie is host-only and the second has a domain attribute; both match sub.a.example
  // once a leading dot is ignored. The third belongs to the parent domain a.example, so clearing
  // the subdomain must leave it, although pages of the subdomain can read it.
  ASSERT_TRUE(writer_->SetCookie(GURL("https://sub.a.example/"), "host=1"));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://sub.a.example/"),
                                 "dot=1; Domain=sub.a.example"));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://sub.a.example/"),
                                 "parent=1; Domain=a.example"));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://b.example/"), "other=1"));
  Clear(StoragePartition::REMOVE_DATA_MASK_COOKIES,
        StorageKeyForTesting("https://sub.a.example"));
  EXPECT_EQ((std::vector<std::string>{"parent", "other"}), CookieNames());
  // Other bits leave cookies alone; an opaque key means every host.
  Clear(0xFFFFFFFD, blink::StorageKey());
  // Still "parent" and "other": the mask before this had every bit set except the cookie one.
  EXPECT_EQ(2u, CookieNames().size());
  Clear(StoragePartition::REMOVE_DATA_MASK_COOKIES, blink::StorageKey());
  EXPECT_TRUE(CookieNames().empty());
}

TEST_F(StoragePartitionTest, ClearDataKeepsWhatChangedOutsideItsRange) {
  const blink::StorageKey old_key = StorageKeyForTesting("https://old.example");
  const blink::StorageKey new_key = StorageKeyForTesting("https://new.example");
  SeedAll(old_key);
  ASSERT_TRUE(writer_->SetCookie(GURL("https://old.example/"), "o=1"));
  // With the first writes at time T, the clock now reads T + 2 days and `middle` is T + 1 day. The
  // old data lies a day before the boundary and the new data a day after it, so neither depends on
  // how the exact boundary is treated.
  task_environment_.AdvanceClock(base::Days(2));
  const base::Time middle = base::Time::Now() - base::Days(1);
  SeedAll(new_key);
  ASSERT_TRUE(writer_->SetCookie(GURL("https://new.example/"), "n=1"));

  Clear(StoragePartition::REMOVE_DATA_MASK_ALL, blink::StorageKey(), middle,
        base::Time::Max());
  EXPECT_EQ(KeptKinds(), Kept(new_key));
  // All five kinds of the old key survive, since they last changed before `middle`.
  EXPECT_EQ(5u, Kept(old_key).size());
  EXPECT_EQ(std::vector<std::string>{"o"}, CookieNames());
  // The complementary range, from the null time up to `middle`, takes what the first clear left.
  Clear(StoragePartition::REMOVE_DATA_MASK_ALL, blink::StorageKey(),
        base::Time(), middle);
  EXPECT_EQ(KeptKinds(), Kept(old_key));
  EXPECT_TRUE(CookieNames().empty());
}

TEST_F(StoragePartitionTest, ClearCodeCachesByUrlMatcherAndRange) {
  // All entries share one top-level site, so the resource URL alone tells them apart when the
  // matcher runs.
  const net::SchemefulSite top(GURL("https://top.example"));
  ASSERT_TRUE(writer_->PutCodeCacheEntry(GURL("https://a.example/x.js"), top,
                                         "code-a"));
  ASSERT_TRUE(writer_->PutCodeCacheEntry(GURL("https://a.example/y.js"), top,
                                         "code-a2"));
  ASSERT_TRUE(writer_->PutCodeCacheEntry(GURL("https://b.example/z.js"), top,
                                         "code-b"));
  // A data: URL gets no cache entry, which is why the count below is 3 and not 4.
  EXPECT_FALSE(writer_->PutCodeCacheEntry(GURL("data:text/plain,x"), top, "x"));
  auto urls = [&] {
    return OnStore<std::vector<GURL>>(base::BindOnce(
        [](PartitionDiskStore* store) { return store->GetCodeCacheUrls(); }));
  };
  const url::Origin a = url::Origin::Create(GURL("https://a.example"));
  auto clear = [&](base::Time begin, base::Time end,
                   base::RepeatingCallback<bool(const GURL&)> matcher) {
    base::test::TestFuture<void> done;
    partition_->ClearCodeCaches(begin, end, std::move(matcher),
                                done.GetCallback());
    ASSERT_TRUE(done.Wait());
  };
  // The matcher may run once per cached URL, hence a repeating callback. It runs on the disk
  // sequence, so it carries its own bound copy of the origin instead of referring to the local
  // one.
  const auto same_origin = base::BindRepeating(
      [](const url::Origin& origin, const GURL& url) {
        return url::Origin::Create(url) == origin;
      },
      a);
  // Out of range: nothing goes.
  clear(base::Time::Now() + base::Hours(1), base::Time::Max(), same_origin);
  EXPECT_EQ(3u, urls().size());
  clear(base::Time(), base::Time::Max(), same_origin);
  EXPECT_EQ(std::vector<GURL>{GURL("https://b.example/z.js")}, urls());
  // A null matcher accepts every URL, so the b.example entry that `same_origin` spared goes as
  // well.
  clear(base::Time(), base::Time::Max(), {});
  EXPECT_TRUE(urls().empty());
}

TEST_F(StoragePartitionTest, LocalStorageUsageIsTheAreasBytesOnDisk) {
  const blink::StorageKey a = StorageKeyForTesting("https://a.example");
  const blink::StorageKey b = StorageKeyForTesting("http://localhost:3000");
  // One large and one tiny value make a mix-up between the areas visible: if the 1000 bytes were
  // charged to the wrong key, both size checks below would fail.
  ASSERT_TRUE(writer_->SetLocalStorageItem(a, "k", std::string(1000, 'v')));
  ASSERT_TRUE(writer_->SetLocalStorageItem(b, "k", "v"));
  auto usage = [&] {
    base::test::TestFuture<std::vector<StorageUsageInfo>> future;
    partition_->GetDOMStorageContext()->GetLocalStorageUsage(
        future.GetCallback<const std::vector<StorageUsageInfo>&>());
    return future.Take();
  };
  std::vector<StorageUsageInfo> areas = usage();
  ASSERT_EQ(2u, areas.size());
  // Indexed by serialized key, so the checks do not rely on the order in which areas are reported.
  std::map<std::string, int64_t> bytes;
  for (const StorageUsageInfo& area : areas) {
    bytes[area.storage_key.Serialize()] = area.total_size_bytes;
    // Compared as time_t, which drops fractions of a second.
    EXPECT_EQ(base::Time::Now().ToTimeT(), area.last_modified.ToTimeT());
  }
  EXPECT_GT(bytes["https://a.example/"], 1000);
  EXPECT_LT(bytes["http://localhost:3000/"], 100);

  base::test::TestFuture<void> deleted;
  partition_->GetDOMStorageContext()->DeleteLocalStorage(a,
                                                         deleted.GetCallback());
  ASSERT_TRUE(deleted.Wait());
  areas = usage();
  ASSERT_EQ(1u, areas.size());
  EXPECT_EQ(b, areas[0].storage_key);
  // An opaque key deletes nothing.
  base::test::TestFuture<void> none;
  partition_->GetDOMStorageContext()->DeleteLocalStorage(blink::StorageKey(),
                                                         none.GetCallback());
  ASSERT_TRUE(none.Wait());
  EXPECT_EQ(1u, usage().size());
}

TEST_F(StoragePartitionTest, IndexedDbDetailsGroupByOriginKeyAndBucket) {
  const url::Origin origin = url::Origin::Create(GURL("https://a.example"));
  const blink::StorageKey first = blink::StorageKey::CreateFirstParty(origin);
  // Same origin as `first`, but embedded under another top-level site, which makes it a separate
  // storage key with its own databases.
  const blink::StorageKey embedded = blink::StorageKey::Create(
      origin, net::SchemefulSite(GURL("https://top.example")),
      blink::mojom::AncestorChainBit::kCrossSite);
  ASSERT_TRUE(writer_->PutIndexedDbRecord(first, "default", u"mail", "1", "x"));
  // The same database name in another bucket is a second database, so the first-party key ends up
  // with three: one in "default" and two in "inbox".
  ASSERT_TRUE(writer_->PutIndexedDbRecord(first, "inbox", u"mail", "1", "y"));
  ASSERT_TRUE(
      writer_->PutIndexedDbRecord(first, "inbox", u"\u90ae\u4ef6", "1", "z"));
  ASSERT_TRUE(
      writer_->PutIndexedDbRecord(embedded, "default", u"ads", "1", "w"));
  ASSERT_TRUE(
      writer_->PutIndexedDbRecord(StorageKeyForTesting("http://localhost:3000"),
                                  "default", u"dev", "1", "v"));

  base::test::TestFuture<bool, std::vector<storage::mojom::IdbOriginMetadata>>
      future;
  partition_->GetIndexedDBControl().GetAllBucketsDetails(future.GetCallback());
  auto [incognito, origins] = future.Take();
  EXPECT_FALSE(incognito);
  ASSERT_EQ(2u, origins.size());
  // "http" sorts before "https", so localhost comes first even though its host name sorts after
  // a.example.
  EXPECT_EQ("http://localhost:3000", origins[0].origin.Serialize());
  const storage::mojom::IdbOriginMetadata& a = origins[1];
  EXPECT_EQ(origin, a.origin);
  ASSERT_EQ(2u, a.storage_keys.size());
  // Keys by their serialization: the first-party key comes first.
  EXPECT_EQ(first, a.storage_keys[0].storage_key);
  EXPECT_EQ(embedded, a.storage_keys[1].storage_key);
  const auto& buckets = a.storage_keys[0].buckets;
  ASSERT_EQ(2u, buckets.size());
  EXPECT_EQ("default", buckets[0].name);
  ASSERT_EQ(1u, buckets[0].databases.size());
  EXPECT_EQ(u"mail", buckets[0].databases[0].name);
  EXPECT_EQ("inbox", buckets[1].name);
  ASSERT_EQ(2u, buckets[1].databases.size());
  // Sizes must add up at each level: the three databases make up the first key's size, and the two
  // keys make up the origin's.
  int64_t database_bytes = 0;
  for (const auto& bucket : buckets) {
    for (const auto& database : bucket.databases) {
      EXPECT_GT(database.size, 0);
      database_bytes += database.size;
    }
  }
  EXPECT_EQ(database_bytes, a.storage_keys[0].size);
  EXPECT_EQ(a.storage_keys[0].size + a.storage_keys[1].size, a.size);
}

TEST_F(StoragePartitionTest, QuotaBreakdownMeasuresEachKindOfAKey) {
  const blink::StorageKey key = StorageKeyForTesting("https://a.example");
  ASSERT_TRUE(writer_->PutIndexedDbRecord(key, "default", u"db", "1",
                                          std::string(400, 'i')));
  ASSERT_TRUE(writer_->PutCacheEntry(key, "c", GURL("https://a.example/r"),
                                     std::string(3000, 'c')));
  ASSERT_TRUE(writer_->WriteFile(key, "f", std::string(700, 'f')));
  ASSERT_TRUE(writer_->SetLocalStorageItem(key, "k", std::string(5000, 'l')));
  auto measure = [&](const blink::StorageKey& key) {
    base::test::TestFuture<int64_t, blink::mojom::UsageBreakdownPtr> future;
    partition_->GetQuotaManager()->GetStorageKeyUsageWithBreakdown(
        key, future.GetCallback());
    return future.Take();
  };
  auto [usage, breakdown] = measure(key);
  ASSERT_TRUE(breakdown);
  // Exact, because a file counts as just its content; the other kinds add overhead of their own
  // and are checked as ranges.
  EXPECT_EQ(700, breakdown->fileSystem);
  EXPECT_GT(breakdown->indexedDatabase, 400);
  // The upper bound catches another kind leaking in: even the smallest, the 700-byte file, would
  // bring the 400-byte record to at least 1100.
  EXPECT_LT(breakdown->indexedDatabase, 1000);
  EXPECT_GT(breakdown->serviceWorkerCache, 3000);
  EXPECT_EQ(0, breakdown->serviceWorker);
  // Local storage is not quota-managed.
  EXPECT_EQ(breakdown->fileSystem + breakdown->indexedDatabase +
                breakdown->serviceWorkerCache,
            usage);

  // A key that stored nothing still gets a breakdown, with zero usage, whereas an opaque key gets
  // a null breakdown. Callers must check the pointer before reading it.
  auto [none_usage, none] = measure(StorageKeyForTesting("https://b.example"));
  ASSERT_TRUE(none);
  EXPECT_EQ(0, none_usage);
  auto [opaque_usage, opaque] = measure(blink::StorageKey());
  EXPECT_FALSE(opaque);
  EXPECT_EQ(0, opaque_usage);
}

}  // namespace
}  // namespace content
