/*
 * Drives PartitionDiskStore through a browser context over a temporary profile folder, writing as
 * a page would and then comparing what the store reports with the bytes found on disk. Writes go
 * through PageStorageWriter, while usage, cookie and registration reads are posted to the store's
 * sequence and waited for. Where a test needs to know what survives a restart, it builds a second
 * context over the same folder. The partition pointer and the writer belong to one context, so
 * both are renewed after such a swap. Damage is made by writing files directly, behind the store's
 * back.
 */
#include "content/browser/storage/partition_disk_store.h"

#include <mutex>
#include <set>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/browser/storage/disk_task.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace content {
namespace {

// Collects the log lines of every thread while it lives.
class LogCapture {
 public:
  // The handler captures `this` and does not pass messages on to the earlier one, so while a
  // capture lives its lines reach only `text_`.
  LogCapture() {
    previous_ = logging::SetLogMessageHandler(
        [this](logging::LogSeverity, const std::string& message) {
          // The store logs from its own sequence while the test thread may be in text(), so both
          // sides take the lock.
          std::lock_guard<std::mutex> lock(mutex_);
          text_ += message;
        });
  }
  // Restores whatever handler was set before, so nested captures must end in the reverse order of
  // their making.
  ~LogCapture() { logging::SetLogMessageHandler(previous_); }
  // Returns a copy made under the lock; later log lines do not change a string the caller already
  // holds.
  std::string text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }

 private:
  logging::LogMessageHandler previous_;
  std::mutex mutex_;
  std::string text_;
};

// Gives each test a fresh profile folder with a context, partition and writer over it. Members are
// destroyed in reverse order of declaration, so the order of the fields below matters.
class PartitionDiskStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // The profile is a subfolder of the temporary one, which leaves room beside it for a test to
    // look for files that got out.
    profile_path_ = temp_.GetPath().AppendASCII("Profile 1");
    ASSERT_TRUE(base::CreateDirectory(profile_path_));
    context_ = std::make_unique<TestBrowserContext>(profile_path_);
    partition_ = context_->GetDefaultStoragePartition();
    writer_ = std::make_unique<PageStorageWriter>(partition_);
  }

  // Runs `read` on the store's sequence and waits for its answer.
  template <typename Result>
  Result OnStore(base::OnceCallback<Result(PartitionDiskStore*)> read) {
    // The answer arrives through the future's callback; Take() runs the test's loop until then and
    // moves the value out. `Result` has to be written at the call, as it cannot be deduced from
    // the bound lambda.
    base::test::TestFuture<Result> future;
    PostToDiskStore<Result>(partition_, std::move(read), future.GetCallback());
    return future.Take();
  }

  // `kind` is bound ahead of time and the store pointer is supplied last, when the callback runs
  // on the store's sequence.
  std::vector<StorageUsageInfo> Usage(StorageKind kind) {
    return OnStore<std::vector<StorageUsageInfo>>(base::BindOnce(
        [](StorageKind kind, PartitionDiskStore* store) {
          return store->GetUsage(kind);
        },
        kind));
  }

  // The lambda fills an error string of its own and sends it back in a pair, so the store's
  // sequence never touches the caller's `error`. That string is overwritten on success too.
  std::optional<std::vector<net::CanonicalCookie>> Cookies(std::string* error) {
    auto [cookies, why] =
        OnStore<std::pair<std::optional<std::vector<net::CanonicalCookie>>,
                          std::string>>(
            base::BindOnce([](PartitionDiskStore* store) {
              std::string error;
              auto cookies = store->GetAllCookies(&error);
              return std::make_pair(std::move(cookies), error);
            }));
    *error = why;
    return cookies;
  }

  // Bytes of the data files under `folder`, its "key" file left out.
  static int64_t DataBytes(const base::FilePath& folder) {
    // The key file is bookkeeping that the reported usage leaves out. For the file-system folder
    // of the first test, taking it away leaves exactly the 300 bytes of notes.txt.
    int64_t key_size = 0;
    base::GetFileSize(folder.AppendASCII("key"), &key_size);
    return base::ComputeDirectorySize(folder) - key_size;
  }

  // Declared first so that it outlives the context and writer, whose work runs on its sequences.
  // Under mock time the clock stands still unless the environment advances it, which lets a test
  // compare file dates with Time::Now().
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared before the context, so the folder is deleted only after the context over it is gone.
  base::ScopedTempDir temp_;
  base::FilePath profile_path_;
  std::unique_ptr<TestBrowserContext> context_;
  // Not owned: it comes from `context_` and must be fetched again whenever that is replaced.
  StoragePartition* partition_ = nullptr;
  std::unique_ptr<PageStorageWriter> writer_;
};

TEST_F(PartitionDiskStoreTest, EachStoreKeepsWhatAnOriginWroteOnDisk) {
  // The five kinds are split between two keys, with one key for each kind, which is why every
  // usage list below must have exactly one entry.
  const blink::StorageKey a = StorageKeyForTesting("https://a.example");
  const blink::StorageKey b = StorageKeyForTesting("http://localhost:3000");
  ASSERT_TRUE(writer_->SetLocalStorageItem(a, "theme", "dark"));
  ASSERT_TRUE(writer_->SetLocalStorageItem(a, "lang", "en"));
  ASSERT_TRUE(writer_->PutIndexedDbRecord(a, "default", u"mail", "1", "hi"));
  ASSERT_TRUE(writer_->PutCacheEntry(b, "v1", GURL("http://localhost:3000/x"),
                                     std::string(1000, 'c')));
  ASSERT_TRUE(writer_->WriteFile(b, "notes.txt", std::string(300, 'f')));
  ASSERT_TRUE(writer_->RegisterServiceWorker(
      b, GURL("http://localhost:3000/"), GURL("http://localhost:3000/sw.js"),
      "self.onfetch = () => {};"));

  struct Case {
    StorageKind kind;
    blink::StorageKey key;
    const char* folder;
  };
  const Case cases[] = {
      {StorageKind::kLocalStorage, a, "Local Storage"},
      {StorageKind::kIndexedDb, a, "IndexedDB"},
      {StorageKind::kCacheStorage, b, "Cache Storage"},
      {StorageKind::kFileSystem, b, "File System"},
      {StorageKind::kServiceWorker, b, "Service Worker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const base::FilePath folder =
        partition_->disk_store()->KeyFolder(c.kind, c.key);
    // The key's folder lies directly inside the folder of its kind; its own name is a hash and is
    // not spelled out here.
    EXPECT_EQ(profile_path_.AppendASCII(c.folder), folder.DirName());
    std::string key_text;
    ASSERT_TRUE(base::ReadFileToString(folder.AppendASCII("key"), &key_text));
    EXPECT_EQ(c.key.Serialize(), key_text);
    const std::vector<StorageUsageInfo> usage = Usage(c.kind);
    ASSERT_EQ(1u, usage.size());
    EXPECT_EQ(c.key, usage[0].storage_key);
    EXPECT_GT(usage[0].total_size_bytes, 0);
    EXPECT_EQ(DataBytes(folder), usage[0].total_size_bytes);
    // Files are dated by the browser's clock.
    EXPECT_EQ(base::Time::Now().ToTimeT(), usage[0].last_modified.ToTimeT());
  }
  // A file is kept byte for byte, a cache entry with its body.
  EXPECT_EQ(300, Usage(StorageKind::kFileSystem)[0].total_size_bytes);
  // The entry's file holds more than the 1000-byte body, so the size is strictly greater, unlike
  // the plain file above.
  EXPECT_GT(Usage(StorageKind::kCacheStorage)[0].total_size_bytes, 1000);
}

TEST_F(PartitionDiskStoreTest, CookiesGoIntoTheCookiesDatabase) {
  ASSERT_TRUE(writer_->SetCookie(GURL("https://www.example.com/"),
                                 "sid=1; Domain=example.com; Secure"));
  ASSERT_TRUE(writer_->SetCookie(
      GURL("https://embed.test/"), "p=2; Secure; Partitioned",
      net::CookiePartitionKey::FromURLForTesting(GURL("https://top.test/"))));
  // The same name, domain and path replaces the earlier cookie.
  ASSERT_TRUE(writer_->SetCookie(GURL("https://www.example.com/"),
                                 "sid=3; Domain=example.com; Secure"));
  std::string error;
  // example.com may not set a cookie for other.test, so this one is refused with a reason and must
  // not show up in the count below.
  EXPECT_FALSE(writer_->SetCookie(GURL("https://example.com/"),
                                  "x=1; Domain=other.test", std::nullopt,
                                  &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(base::PathExists(profile_path_.AppendASCII("Cookies")));

  // A fresh partition over the same folder reads them back from the file.
  partition_ = nullptr;
  // The writer was made for the old partition, so it goes before the context that partition came
  // from.
  writer_.reset();
  context_ = std::make_unique<TestBrowserContext>(profile_path_);
  partition_ = context_->GetDefaultStoragePartition();
  std::optional<std::vector<net::CanonicalCookie>> cookies = Cookies(&error);
  ASSERT_TRUE(cookies.has_value()) << error;
  // Three cookies were accepted but two remain, because sid=3 took the place of sid=1. The checks
  // by index count on .example.com coming before embed.test.
  ASSERT_EQ(2u, cookies->size());
  EXPECT_EQ(".example.com", (*cookies)[0].Domain());
  EXPECT_EQ("3", (*cookies)[0].Value());
  EXPECT_TRUE((*cookies)[0].SecureAttribute());
  EXPECT_FALSE((*cookies)[0].IsPartitioned());
  EXPECT_EQ("embed.test", (*cookies)[1].Domain());
  ASSERT_TRUE((*cookies)[1].IsPartitioned());
  EXPECT_EQ("https://top.test",
            (*cookies)[1].PartitionKey()->site().Serialize());

  // An expired cookie deletes its stored one.
  writer_ = std::make_unique<PageStorageWriter>(partition_);
  // Max-Age=0 makes the cookie already expired. The call still succeeds: it removes the stored sid
  // and adds nothing, which leaves only p.
  ASSERT_TRUE(writer_->SetCookie(GURL("https://www.example.com/"),
                                 "sid=; Domain=example.com; Max-Age=0"));
  cookies = Cookies(&error);
  ASSERT_TRUE(cookies.has_value());
  ASSERT_EQ(1u, cookies->size());
  EXPECT_EQ("p", (*cookies)[0].Name());
}

TEST_F(PartitionDiskStoreTest, ADamagedCookiesFileIsReportedAndKept) {
  // The text is 23 bytes and the padding 5000. It does not begin with the SQLite header, so SQLite
  // reports it as not a database instead of treating it as an empty new file.
  const std::string damaged =
      "this is not a database\n" + std::string(5000, 'z');
  const base::FilePath cookies_path = profile_path_.AppendASCII("Cookies");
  ASSERT_TRUE(base::WriteFile(cookies_path, damaged));
  // Capturing starts only now, so the text holds lines from the calls under test and none from the
  // set-up.
  LogCapture log;

  std::string error;
  EXPECT_FALSE(writer_->SetCookie(GURL("https://example.com/"), "a=b",
                                  std::nullopt, &error));
  EXPECT_NE(std::string::npos, error.find("Cookies")) << error;
  EXPECT_FALSE(Cookies(&error).has_value());
  EXPECT_NE(std::string::npos, error.find("not a database")) << error;
  EXPECT_NE(std::string::npos, log.text().find("Cookies")) << log.text();

  // The file is left byte for byte, and the other stores go on working.
  std::string read;
  ASSERT_TRUE(base::ReadFileToString(cookies_path, &read));
  EXPECT_EQ(damaged, read);
  EXPECT_TRUE(writer_->SetLocalStorageItem(
      StorageKeyForTesting("https://a.example"), "k", "v"));
  EXPECT_EQ(1u, Usage(StorageKind::kLocalStorage).size());

  // A database of another layout is not written into either.
  ASSERT_TRUE(base::DeleteFile(cookies_path));
  {
    // The inner scope closes this connection before a new context opens the same file.
    sql::Database other;
    ASSERT_TRUE(other.Open(cookies_path));
    ASSERT_TRUE(other.Execute(
        "CREATE TABLE cookies(name TEXT); INSERT INTO cookies VALUES('keep')"));
  }
  // A new context gets a new store, which carries over nothing from its dealings with the damaged
  // file.
  context_ = std::make_unique<TestBrowserContext>(profile_path_);
  partition_ = context_->GetDefaultStoragePartition();
  writer_ = std::make_unique<PageStorageWriter>(partition_);
  EXPECT_FALSE(writer_->SetCookie(GURL("https://example.com/"), "a=b",
                                  std::nullopt, &error));
  EXPECT_NE(std::string::npos, error.find("another layout")) << error;
  // Reads the file directly, past the store. Had the store rebuilt the table to its own layout,
  // the 'keep' row would be gone.
  sql::Database check;
  ASSERT_TRUE(check.Open(cookies_path));
  sql::Statement rows(check, "SELECT name FROM cookies");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ("keep", rows.ColumnString(0));
}

TEST_F(PartitionDiskStoreTest, ADamagedDataFileIsRefusedAndKept) {
  const blink::StorageKey key = StorageKeyForTesting("https://a.example");
  ASSERT_TRUE(writer_->SetLocalStorageItem(key, "k", "v"));
  ASSERT_TRUE(writer_->PutIndexedDbRecord(key, "default", u"db", "1", "x"));
  const base::FilePath items = partition_->disk_store()
                                   ->KeyFolder(StorageKind::kLocalStorage, key)
                                   .AppendASCII("items");
  ASSERT_TRUE(base::WriteFile(items, "garbage"));
  base::FilePath database;
  {
    // The database's file name is a hash, so the file is found by elimination: with one database
    // written, it is the only file here besides "key".
    base::FileEnumerator files(
        partition_->disk_store()->KeyFolder(StorageKind::kIndexedDb, key),
        false, base::FileEnumerator::FILES);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      if (path.BaseName().value() != "key") {
        database = path;
      }
    }
  }
  ASSERT_FALSE(database.empty());
  std::string database_bytes;
  ASSERT_TRUE(base::ReadFileToString(database, &database_bytes));
  // Cut short, as a crash in the middle of a write would leave it.
  ASSERT_TRUE(base::WriteFile(
      database, database_bytes.substr(0, database_bytes.size() - 3)));

  LogCapture log;
  // Each write would have to add to what its file already holds. Accepting k2 over an unreadable
  // file would replace the old items with k2 alone, so the call must fail instead.
  EXPECT_FALSE(writer_->SetLocalStorageItem(key, "k2", "v2"));
  EXPECT_FALSE(writer_->PutIndexedDbRecord(key, "default", u"db", "2", "y"));
  // Both refusals may log this text, so finding it once does not tell them apart; the two
  // EXPECT_FALSE calls above do that.
  EXPECT_NE(std::string::npos, log.text().find("does not read back"));
  std::string read;
  ASSERT_TRUE(base::ReadFileToString(items, &read));
  EXPECT_EQ("garbage", read);
  ASSERT_TRUE(base::ReadFileToString(database, &read));
  // The comparison is with the shortened bytes, so a store that repaired the file or completed it
  // would fail here as well.
  EXPECT_EQ(database_bytes.substr(0, database_bytes.size() - 3), read);
}

TEST_F(PartitionDiskStoreTest, NamesAPageGivesNeverBecomePaths) {
  // Names that would climb out of a folder or name one elsewhere.
  const std::vector<std::string> names = {"../../../escaped",
                                          "/etc/passwd",
                                          "a/b/c",
                                          "..",
                                          ".",
                                          "",
                                          std::string("nul\0byte", 8),
                                          std::string(10000, 'n'),
                                          "key",
                                          "items"};
  // Among the names above, the explicit length 8 keeps the NUL inside the string, 10000 characters
  // is longer than file systems commonly allow for one name, and "key" and "items" are file names
  // the store itself uses, so unhashed they would overwrite its own files.
  const blink::StorageKey key = StorageKeyForTesting("https://a.example");
  for (const std::string& name : names) {
    EXPECT_TRUE(writer_->WriteFile(key, name, "f"));
    EXPECT_TRUE(
        writer_->PutCacheEntry(key, name, GURL("https://a.example/r"), "c"));
    // The empty name is tried as database, record key and value, but not as bucket: for "" the
    // call becomes bucket "b", database u"", record key "" and value "".
    EXPECT_TRUE(writer_->PutIndexedDbRecord(
        key, name.empty() ? "b" : name, base::UTF8ToUTF16(name), name, name));
    EXPECT_TRUE(writer_->SetLocalStorageItem(key, name, name));
  }
  // Origins whose hosts hold path characters are either refused as
  // opaque or filed under their hash.
  for (std::string_view origin :
       {"https://..%2F..%2Fescaped/", "https://a%2Fb.example/",
        "https://xn--80ak6aa92e.com/", "http://[::1]:9/"}) {
    // The result is ignored because either answer is acceptable; the folder checks below decide
    // whether an accepted origin was filed properly.
    writer_->SetLocalStorageItem(StorageKeyForTesting(origin), "k", "v");
  }
  // A default-made key is opaque, so nothing may be stored for it.
  EXPECT_FALSE(writer_->SetLocalStorageItem(blink::StorageKey(), "k", "v"));

  // Nothing was made beside the profile folder, and every name inside it
  // is one of the store's own.
  std::vector<base::FilePath> outside;
  // One level is enough to catch the climbing name: from "Profile 1/File System/<hash>",
  // "../../../escaped" passes File System and Profile 1 and lands in the temporary folder, right
  // beside the profile.
  base::FileEnumerator beside(
      temp_.GetPath(), false,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = beside.Next(); !path.empty();
       path = beside.Next()) {
    outside.push_back(path);
  }
  EXPECT_EQ(std::vector<base::FilePath>{profile_path_}, outside);
  // Service Worker and Cookies are absent because this test writes neither; a further kind of
  // write here needs its folder name added.
  const std::set<std::string> own = {"Local Storage", "IndexedDB",
                                     "Cache Storage", "File System",
                                     "key",           "items"};
  base::FileEnumerator all(
      profile_path_, true,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = all.Next(); !path.empty(); path = all.Next()) {
    const std::string name = path.BaseName().value();
    // A SHA-256 is 32 bytes, so it takes 64 hex digits, and only lowercase ones are accepted.
    const bool hashed =
        name.size() == 64 &&
        name.find_first_not_of("0123456789abcdef") == std::string::npos;
    EXPECT_TRUE(hashed || own.count(name)) << path.value();
  }
}

TEST_F(PartitionDiskStoreTest, AFolderWhoseKeyDoesNotReadBackIsSkipped) {
  const blink::StorageKey a = StorageKeyForTesting("https://a.example");
  const blink::StorageKey b = StorageKeyForTesting("https://b.example");
  ASSERT_TRUE(writer_->SetLocalStorageItem(a, "k", "v"));
  ASSERT_TRUE(writer_->SetLocalStorageItem(b, "k", "v"));
  // b's folder now claims to be a's: listing it would give a twice.
  const base::FilePath b_folder =
      partition_->disk_store()->KeyFolder(StorageKind::kLocalStorage, b);
  ASSERT_TRUE(base::WriteFile(b_folder.AppendASCII("key"), a.Serialize()));
  const base::FilePath stray =
      profile_path_.AppendASCII("Local Storage").AppendASCII("stray");
  // This folder has no "key" file at all, a different failure from b's, whose key is readable but
  // hashes to another folder's name.
  ASSERT_TRUE(base::CreateDirectory(stray));

  LogCapture log;
  const std::vector<StorageUsageInfo> usage = Usage(StorageKind::kLocalStorage);
  // Only a's own folder counts. Taking b's at its word would give two entries for a.
  ASSERT_EQ(1u, usage.size());
  EXPECT_EQ(a, usage[0].storage_key);
  EXPECT_NE(std::string::npos, log.text().find("does not read back"));
  EXPECT_NE(std::string::npos, log.text().find("names no storage key"));
  // Skipped, not deleted.
  EXPECT_TRUE(base::PathExists(b_folder.AppendASCII("items")));
  EXPECT_TRUE(base::DirectoryExists(stray));
}

TEST_F(PartitionDiskStoreTest, ServiceWorkerRegistrationsKeepTheirIds) {
  const blink::StorageKey key = StorageKeyForTesting("https://a.example");
  const GURL scope("https://a.example/app/");
  // `first` and `second` register the same scope with different scripts, and `other` comes between
  // them, so an update is told apart from a new registration.
  const std::optional<int64_t> first = writer_->RegisterServiceWorker(
      key, scope, GURL("https://a.example/app/sw.js"), "v1");
  const std::optional<int64_t> other = writer_->RegisterServiceWorker(
      key, GURL("https://a.example/"), GURL("https://a.example/sw.js"), "x");
  const std::optional<int64_t> second = writer_->RegisterServiceWorker(
      key, scope, GURL("https://a.example/app/sw2.js"), "v2");
  ASSERT_TRUE(first && other && second);
  EXPECT_NE(*first, *second);
  EXPECT_NE(*first, *other);

  // Scopes and scripts of another origin are refused.
  EXPECT_FALSE(
      writer_->RegisterServiceWorker(key, GURL("https://evil.example/"),
                                     GURL("https://a.example/sw.js"), "x"));
  // This scope is already registered, so the later check that its version is still `other` also
  // shows that a refused call leaves the existing registration alone.
  EXPECT_FALSE(
      writer_->RegisterServiceWorker(key, GURL("https://a.example/"),
                                     GURL("https://evil.example/sw.js"), "x"));

  const std::vector<StoredRegistration> registrations =
      OnStore<std::vector<StoredRegistration>>(base::BindOnce(
          [](PartitionDiskStore* store) { return store->GetRegistrations(); }));
  ASSERT_EQ(2u, registrations.size());
  EXPECT_EQ(GURL("https://a.example/"), registrations[0].scope);
  // The number the writer returned is compared with the version id, not the registration id.
  EXPECT_EQ(*other, registrations[0].version_id);
  EXPECT_EQ(scope, registrations[1].scope);
  EXPECT_EQ(GURL("https://a.example/app/sw2.js"), registrations[1].script);
  EXPECT_EQ(*second, registrations[1].version_id);

  // Ids go on from the stored ones in a fresh partition.
  context_ = std::make_unique<TestBrowserContext>(profile_path_);
  partition_ = context_->GetDefaultStoragePartition();
  writer_ = std::make_unique<PageStorageWriter>(partition_);
  const std::optional<int64_t> later =
      writer_->RegisterServiceWorker(key, GURL("https://a.example/b/"),
                                     GURL("https://a.example/b/sw.js"), "b");
  ASSERT_TRUE(later);
  // A new store's id counter starts at 0, so it has to move past the ids found on disk before
  // giving one out; otherwise a new worker could share an id with a stored one.
  EXPECT_GT(*later, *second);
}

TEST(PartitionDiskStoreNoFolderTest, APartitionWithoutAFolderKeepsNothing) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  TestBrowserContext off_the_record(temp.GetPath());
  // Set before the partition is first asked for, since that is when the context's path would come
  // into play.
  off_the_record.set_off_the_record(true);
  // Two ways of having no folder: a context that has a path but is off the record, and one made
  // without a path. The null stands for the second, and its cast gives the list a single element
  // type.
  for (TestBrowserContext* context :
       {&off_the_record, static_cast<TestBrowserContext*>(nullptr)}) {
    TestBrowserContext no_folder;
    StoragePartition* partition =
        (context ? context : &no_folder)->GetDefaultStoragePartition();
    EXPECT_TRUE(partition->GetPath().empty());
    PageStorageWriter writer(partition);
    const blink::StorageKey key = StorageKeyForTesting("https://a.example");
    EXPECT_FALSE(writer.SetLocalStorageItem(key, "k", "v"));
    EXPECT_FALSE(writer.WriteFile(key, "f", "x"));
    EXPECT_FALSE(writer.SetCookie(GURL("https://a.example/"), "a=b"));
  }
  // Only the off-the-record context was given this path. An empty folder shows that the refused
  // writes did not even leave a store's folder behind.
  EXPECT_TRUE(base::IsDirectoryEmpty(temp.GetPath()));
}

}  // namespace
}  // namespace content
