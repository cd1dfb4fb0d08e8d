/*
 * Checks the model against files in a temporary profile folder. The fixture's writer stores site
 * data through the partition, Build reads it back into a model, and Summarize folds the entries
 * into one total per host so that tests can compare whole maps. Removals are checked twice, in the
 * model that made them and in one rebuilt from disk or by the bytes left in a folder. Build and
 * Remove wait for their asynchronous answers, so the checks after them see finished work.
 */
#include "components/browsing_data/content/browsing_data_model.h"

#include <map>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace {

using StorageType = BrowsingDataModel::StorageType;
using content::StorageKeyForTesting;

// The entries of a model as owner -> (kinds, bytes, cookies), summed.
struct OwnerSummary {
  // The defaulted comparison covers all three fields, which lets EXPECT_EQ compare complete maps
  // of summaries, byte counts included.
  std::set<StorageType> types;
  uint64_t bytes = 0;
  uint64_t cookies = 0;
  friend bool operator==(const OwnerSummary&, const OwnerSummary&) = default;
};

std::map<std::string, OwnerSummary> Summarize(const BrowsingDataModel& model) {
  std::map<std::string, OwnerSummary> owners;
  for (const auto& entry : model) {
    // The first entry of a host creates a zeroed summary, and later ones add to it, so a host's
    // storage key and its cookies end up in one total.
    OwnerSummary& owner = owners[entry.GetOwningHost()];
    owner.types.insert(entry.data_details.storage_types.begin(),
                       entry.data_details.storage_types.end());
    owner.bytes += entry.data_details.storage_size;
    owner.cookies += entry.data_details.cookie_count;
  }
  return owners;
}

class BrowsingDataModelTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before the context is created on its path, and the context before
    // the writer, which takes its partition.
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    context_ = std::make_unique<content::TestBrowserContext>(temp_.GetPath());
    writer_ = std::make_unique<content::PageStorageWriter>(
        context_->GetDefaultStoragePartition());
  }

  std::unique_ptr<BrowsingDataModel> Build() {
    base::test::TestFuture<std::unique_ptr<BrowsingDataModel>> future;
    BrowsingDataModel::BuildFromDisk(context_.get(), future.GetCallback());
    // The model is read from disk later, never in the call.
    EXPECT_FALSE(future.IsReady());
    // Take() runs the task loop until the model arrives. Each Build() reads the disk anew, so it
    // shows what was really stored or deleted.
    return future.Take();
  }

  void Remove(BrowsingDataModel& model,
              const BrowsingDataModel::DataOwner& owner) {
    base::test::TestFuture<void> done;
    model.RemoveBrowsingData(owner, done.GetCallback());
    // Waiting here matters because the tests look at the disk straight afterwards. A failed
    // assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(done.Wait());
  }

  // Bytes of the files under a kind's folder.
  int64_t FolderBytes(std::string_view kind_folder) {
    // Counts the bytes in files, including those in subfolders; 0 means no file content is left,
    // though empty folders may remain.
    return base::ComputeDirectorySize(temp_.GetPath().AppendASCII(kind_folder));
  }

  // Seeds a parent and a subdomain apart, a local server and cookies.
  void Seed() {
    // Three storage keys and three cookies give six entries. a.example has one key with two kinds
    // plus the cookies a and d, sub.a.example has one key plus the cookie s, and localhost has one
    // key with three kinds.
    const auto a = StorageKeyForTesting("https://a.example");
    const auto sub = StorageKeyForTesting("https://sub.a.example");
    const auto local = StorageKeyForTesting("http://localhost:3000");
    ASSERT_TRUE(writer_->SetLocalStorageItem(a, "k", std::string(100, 'v')));
    ASSERT_TRUE(writer_->PutIndexedDbRecord(a, "default", u"db", "1", "x"));
    ASSERT_TRUE(writer_->SetLocalStorageItem(sub, "k", "v"));
    ASSERT_TRUE(writer_->PutCacheEntry(
        local, "c", GURL("http://localhost:3000/"), std::string(2000, 'b')));
    ASSERT_TRUE(writer_->WriteFile(local, "f", std::string(500, 'f')));
    ASSERT_TRUE(writer_->RegisterServiceWorker(
        local, GURL("http://localhost:3000/"),
        GURL("http://localhost:3000/sw.js"), "sw"));
    ASSERT_TRUE(writer_->SetCookie(GURL("https://a.example/"), "a=1"));
    // The Domain attribute widens this cookie to a.example although the subdomain sets it; the
    // cookie s below has none and stays with sub.a.example.
    ASSERT_TRUE(writer_->SetCookie(GURL("https://sub.a.example/"),
                                   "d=1; Domain=a.example"));
    ASSERT_TRUE(writer_->SetCookie(GURL("https://sub.a.example/"), "s=1"));
  }

  // Members are destroyed in reverse order: the writer goes before the context whose partition it
  // uses, then the folder, and the task environment last.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  std::unique_ptr<content::TestBrowserContext> context_;
  std::unique_ptr<content::PageStorageWriter> writer_;
};

TEST_F(BrowsingDataModelTest, ListsEachOwnersKindsAndSizeOnDisk) {
  // A fresh profile must give an empty model, which shows that everything counted later comes from
  // Seed().
  std::unique_ptr<BrowsingDataModel> empty = Build();
  EXPECT_EQ(0u, empty->size());
  Seed();
  std::unique_ptr<BrowsingDataModel> model = Build();
  const std::map<std::string, OwnerSummary> owners = Summarize(*model);
  ASSERT_EQ(3u, owners.size());
  EXPECT_EQ(
      (std::set<StorageType>{StorageType::kLocalStorage,
                             StorageType::kIndexedDb, StorageType::kCookie}),
      owners.at("a.example").types);
  // The domain cookie set from the subdomain belongs to the parent.
  EXPECT_EQ(2u, owners.at("a.example").cookies);
  EXPECT_EQ(1u, owners.at("sub.a.example").cookies);
  EXPECT_EQ((std::set<StorageType>{StorageType::kCacheStorage,
                                   StorageType::kFileSystem,
                                   StorageType::kServiceWorker}),
            owners.at("localhost").types);
  EXPECT_EQ(0u, owners.at("localhost").cookies);
  // Sizes are the bytes of the data files (each key folder's "key" file
  // aside).
  const uint64_t local_bytes = owners.at("localhost").bytes;
  // The seeded contents alone are 2000 bytes of cache body and 500 of file, and the stores add
  // some of their own.
  EXPECT_GT(local_bytes, 2500u);
  // Strictly less, because the folders also hold the key files, which the entry's size does not
  // include.
  EXPECT_LT(local_bytes, static_cast<uint64_t>(FolderBytes("Cache Storage") +
                                               FolderBytes("File System") +
                                               FolderBytes("Service Worker")));
  // One storage-key entry per key, one entry per cookie.
  size_t storage_entries = 0;
  for (const auto& entry : *model) {
    storage_entries +=
        std::holds_alternative<blink::StorageKey>(entry.data_key) ? 1 : 0;
  }
  // a.example, its subdomain and the local server have one storage key each; the other three of
  // the six entries are cookies.
  EXPECT_EQ(3u, storage_entries);
  EXPECT_EQ(6u, model->size());
}

TEST_F(BrowsingDataModelTest, RemovingAnOwnerDeletesItsFilesOnly) {
  Seed();
  std::unique_ptr<BrowsingDataModel> model = Build();
  // Makes sure there was something to delete; otherwise the zero sizes below would prove nothing.
  ASSERT_GT(FolderBytes("Cache Storage"), 0);

  Remove(*model, std::string("localhost"));
  // Every kind of the local server's data is gone from disk.
  EXPECT_EQ(0, FolderBytes("Cache Storage"));
  EXPECT_EQ(0, FolderBytes("File System"));
  EXPECT_EQ(0, FolderBytes("Service Worker"));
  // The model that did the removal has dropped the owner without being rebuilt.
  EXPECT_EQ(0u, Summarize(*model).count("localhost"));

  // This takes both cookies filed under the parent, including the one the subdomain set. Owners
  // are matched by the whole host, so sub.a.example is not touched.
  Remove(*model, std::string("a.example"));
  std::unique_ptr<BrowsingDataModel> rebuilt = Build();
  const std::map<std::string, OwnerSummary> owners = Summarize(*rebuilt);
  // The subdomain keeps its local storage and its own cookie.
  ASSERT_EQ(1u, owners.size());
  EXPECT_EQ(
      (std::set<StorageType>{StorageType::kLocalStorage, StorageType::kCookie}),
      owners.at("sub.a.example").types);
  EXPECT_EQ(1u, owners.at("sub.a.example").cookies);
  // The reduced model and the one read back from disk must agree in kinds, bytes and cookies.
  EXPECT_EQ(owners, Summarize(*model));
  // Only a.example was given an IndexedDB record, so its removal empties that folder.
  EXPECT_EQ(0, FolderBytes("IndexedDB"));

  // An owner without entries completes at once.
  base::test::TestFuture<void> none;
  model->RemoveBrowsingData(std::string("unknown.example"), none.GetCallback());
  // Checked without running any task: the callback has to have run inside the call.
  EXPECT_TRUE(none.IsReady());
  // Entries built from disk are owned by host strings, so an origin matches none of them and the
  // model stays as it was.
  model->RemoveBrowsingData(url::Origin::Create(GURL("https://a.example")),
                            base::DoNothing());
  EXPECT_EQ(owners, Summarize(*model));
}

TEST_F(BrowsingDataModelTest, UnreadableCookiesLeaveTheRestListed) {
  ASSERT_TRUE(writer_->SetLocalStorageItem(
      StorageKeyForTesting("https://a.example"), "k", "v"));
  const base::FilePath cookies = temp_.GetPath().AppendASCII("Cookies");
  // Fills the cookie file with 4096 equal bytes, which no cookie store can open as a database.
  ASSERT_TRUE(base::WriteFile(cookies, std::string(4096, '\x7f')));
  std::unique_ptr<BrowsingDataModel> model = Build();
  const std::map<std::string, OwnerSummary> owners = Summarize(*model);
  ASSERT_EQ(1u, owners.size());
  EXPECT_EQ(std::set<StorageType>{StorageType::kLocalStorage},
            owners.at("a.example").types);
  // Removing the owner's data leaves the damaged file as it was.
  Remove(*model, std::string("a.example"));
  std::string read;
  ASSERT_TRUE(base::ReadFileToString(cookies, &read));
  EXPECT_EQ(std::string(4096, '\x7f'), read);
  // With the local storage gone and the cookies still unreadable there is nothing left to list.
  EXPECT_EQ(0u, Build()->size());
}

}  // namespace
