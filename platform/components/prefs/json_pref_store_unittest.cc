/*
 * Runs JsonPrefStore through a real PrefService on a file in a temporary directory and compares
 * the exact bytes left on disk. Dropping the service and store_ and calling MakeService again
 * plays a restart on the same path. Mock time drives the write timer, and injected file failures
 * stand in for a disk that refuses to read, write or rename.
 */
#include "components/prefs/json_pref_store.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

// path_ and registry_ stay the same for the whole test, so each service made in it sees the file
// its predecessor left.
class JsonPrefStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Preferences");
    registry_ = base::MakeRefCounted<PrefRegistrySimple>();
    registry_->RegisterIntegerPref("halvex.library.x", 0);
    registry_->RegisterStringPref("halvex.library.name", "none");
    registry_->RegisterBooleanPref("top", false);
    registry_->RegisterListPref("lossy.list", PrefRegistry::LOSSY_PREF);
  }

  // The tests see the read error right after this call without calling ReadPrefs, so making the
  // service has to trigger the read. store_ holds a reference of its own: the store is destroyed
  // only when both the service and store_ have let go.
  std::unique_ptr<PrefService> MakeService() {
    store_ = base::MakeRefCounted<JsonPrefStore>(path_);
    return std::make_unique<PrefService>(registry_, store_);
  }

  std::string ReadFile() const {
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(path_, &contents));
    return contents;
  }

  void WriteFile(const std::string& contents) const {
    ASSERT_TRUE(base::WriteFile(path_, contents));
  }

  // The backups of unusable files, oldest first.
  std::vector<base::FilePath> BadPaths() const {
    std::vector<base::FilePath> paths;
    base::FileEnumerator files(temp_dir_.GetPath(), false,
                               base::FileEnumerator::FILES,
                               path_.BaseName().value() + ".bad-*");
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      paths.push_back(path);
    }
    // The enumerator promises no order, and the tests that compare backups by index need one.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // The contents of the one backup; fails the test when there is not
  // exactly one.
  std::string ReadOnlyBadFile() const {
    const std::vector<base::FilePath> paths = BadPaths();
    EXPECT_EQ(paths.size(), 1u);
    std::string contents;
    // EXPECT_EQ does not stop the test, so this guards the index below against an empty list.
    if (paths.size() == 1) {
      EXPECT_TRUE(base::ReadFileToString(paths[0], &contents));
    }
    return contents;
  }

  // Declared first and so destroyed last, after store_ and the timer inside it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
  scoped_refptr<PrefRegistrySimple> registry_;
  scoped_refptr<JsonPrefStore> store_;
};

// The keys come out sorted, not in the order they were set: x is set before name but is written
// after it.
TEST_F(JsonPrefStoreTest, DottedPathsAreNestedDictionariesInCompactJson) {
  auto prefs = MakeService();
  EXPECT_EQ(PersistentPrefStore::PREF_READ_ERROR_NO_FILE,
            prefs->GetReadError());
  prefs->SetInteger("halvex.library.x", 7);
  prefs->SetString("halvex.library.name", "a b");
  prefs->SetBoolean("top", true);
  prefs->CommitPendingWrite();
  EXPECT_EQ(R"({"halvex":{"library":{"name":"a b","x":7}},"top":true})",
            ReadFile());
}

TEST_F(JsonPrefStoreTest, ValuesSurviveARestart) {
  {
    auto prefs = MakeService();
    prefs->SetInteger("halvex.library.x", 42);
  }
  // Drops the last reference, so the destructor writes 42 before the next service reads the file.
  // The name was never set and comes back as its default.
  store_.reset();
  auto prefs = MakeService();
  EXPECT_EQ(PersistentPrefStore::PREF_READ_ERROR_NONE, prefs->GetReadError());
  EXPECT_EQ(42, prefs->GetInteger("halvex.library.x"));
  EXPECT_EQ("none", prefs->GetString("halvex.library.name"));
}

TEST_F(JsonPrefStoreTest, WritesLazilyAfterTheCommitInterval) {
  auto prefs = MakeService();
  prefs->SetInteger("halvex.library.x", 1);
  EXPECT_TRUE(store_->HasPendingWrite());
  // The missing file had already made the store pending, but without a timer; it is the change
  // above that starts it. Nothing is on disk after 9,999 ms, and the file appears at 10,000 ms.
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval -
                                  base::Milliseconds(1));
  EXPECT_FALSE(base::PathExists(path_));
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(store_->HasPendingWrite());
  EXPECT_EQ(R"({"halvex":{"library":{"x":1}}})", ReadFile());
}

TEST_F(JsonPrefStoreTest, LossyChangesWaitForTheNextWrite) {
  auto prefs = MakeService();
  base::Value::List list;
  list.Append("a");
  prefs->SetList("lossy.list", std::move(list));
  // Twice the interval passes, which would be ample for an ordinary change.
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval * 2);
  EXPECT_FALSE(base::PathExists(path_));
  EXPECT_TRUE(store_->HasPendingWrite());
  prefs->CommitPendingWrite();
  EXPECT_EQ(R"({"lossy":{"list":["a"]}})", ReadFile());
}

TEST_F(JsonPrefStoreTest, ClearingTheLastValueRemovesEmptyParents) {
  auto prefs = MakeService();
  prefs->SetInteger("halvex.library.x", 1);
  prefs->SetBoolean("top", true);
  // Removing x leaves library empty, and then halvex, so both have to vanish from the file as
  // well.
  prefs->ClearPref("halvex.library.x");
  prefs->CommitPendingWrite();
  EXPECT_EQ(R"({"top":true})", ReadFile());
}

TEST_F(JsonPrefStoreTest, DamagedFilesAreMovedAsideAndDefaultsKept) {
  // The 201 brackets go one level past kMaxJsonDepth, so that case is a parse error and not a type
  // error, although its root is a list.
  const struct {
    const char* name;
    std::string contents;
    PersistentPrefStore::PrefReadError error;
  } kCases[] = {
      {"not json", "{\"top\": tru",
       PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"trailing garbage", "{\"top\":true} x",
       PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"list root", "[1,2]", PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE},
      {"too deep", std::string(201, '[') + std::string(201, ']'),
       PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"empty file", "", PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A backup left by the previous case would turn the next parse error into
    // PREF_READ_ERROR_JSON_REPEAT.
    for (const base::FilePath& bad : BadPaths()) {
      base::DeleteFile(bad);
    }
    WriteFile(c.contents);
    auto prefs = MakeService();
    EXPECT_EQ(c.error, prefs->GetReadError());
    EXPECT_FALSE(prefs->GetBoolean("top"));
    EXPECT_FALSE(base::PathExists(path_));
    EXPECT_EQ(c.contents, ReadOnlyBadFile());

    // The store goes on working and writes a fresh file.
    prefs->SetBoolean("top", true);
    prefs->CommitPendingWrite();
    EXPECT_EQ(R"({"top":true})", ReadFile());
    prefs.reset();
    store_.reset();
    base::DeleteFile(path_);
  }
}

TEST_F(JsonPrefStoreTest, NestingOfTwoHundredIsRead) {
  // 199 arrays plus the root dictionary make exactly 200 levels, the deepest nesting accepted.
  std::string deep = std::string(199, '[') + std::string(199, ']');
  WriteFile("{\"deep\":" + deep + ",\"top\":true}");
  auto prefs = MakeService();
  EXPECT_EQ(PersistentPrefStore::PREF_READ_ERROR_NONE, prefs->GetReadError());
  EXPECT_TRUE(prefs->GetBoolean("top"));
}

TEST_F(JsonPrefStoreTest, ARepeatedParseErrorIsReported) {
  WriteFile("{");
  MakeService();
  // Has to come before the next WriteFile: the store is pending after the damaged read, and its
  // destructor writes a fresh file to the same path, which would replace the second damaged one.
  store_.reset();
  WriteFile("{{");
  auto prefs = MakeService();
  EXPECT_EQ(PersistentPrefStore::PREF_READ_ERROR_JSON_REPEAT,
            prefs->GetReadError());
  // Each damaged file has a backup of its own, even within one millisecond.
  const std::vector<base::FilePath> bad = BadPaths();
  // Stops the test here on a wrong count, as the lines below index both entries.
  ASSERT_EQ(bad.size(), 2u);
  std::string first;
  std::string second;
  ASSERT_TRUE(base::ReadFileToString(bad[0], &first));
  ASSERT_TRUE(base::ReadFileToString(bad[1], &second));
  EXPECT_EQ("{", first);
  EXPECT_EQ("{{", second);
}

TEST_F(JsonPrefStoreTest, UnmovableDamagedFileIsNeverOverwritten) {
  WriteFile("{damaged");
  base::test::ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kRename, "");
  auto prefs = MakeService();
  EXPECT_TRUE(store_->ReadOnly());
  prefs->SetBoolean("top", true);
  // A read-only store still takes changes in memory; it just does not write them.
  EXPECT_TRUE(prefs->GetBoolean("top"));
  prefs->CommitPendingWrite();
  // Renames work again before the store goes away, so it is the read-only state, not the injected
  // failure, that must keep the destructor from replacing the file.
  injector.ClearFailures();
  prefs.reset();
  store_.reset();
  EXPECT_EQ("{damaged", ReadFile());
}

TEST_F(JsonPrefStoreTest, FailedWriteIsLoggedAndRetriedLater) {
  std::vector<std::string> errors;
  auto old_handler = logging::SetLogMessageHandler(
      [&errors](logging::LogSeverity severity, const std::string& message) {
        if (severity >= logging::LOGGING_ERROR) {
          errors.push_back(message);
        }
      });
  auto prefs = MakeService();
  prefs->SetInteger("halvex.library.x", 3);
  {
    base::test::ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(base::FileOperation::kWrite, "");
    prefs->CommitPendingWrite();
  }
  // The handler refers to the local errors vector, so it must be gone before the test returns.
  logging::SetLogMessageHandler(old_handler);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::string::npos,
            errors.back().find("Failed to write preferences"));
  // The injector has ended with its scope. The failed write must have cost neither the value nor
  // the pending mark.
  EXPECT_EQ(3, prefs->GetInteger("halvex.library.x"));
  EXPECT_TRUE(store_->HasPendingWrite());

  // No new change is made: the mark left by the failed commit is enough to write again.
  prefs->CommitPendingWrite();
  EXPECT_EQ(R"({"halvex":{"library":{"x":3}}})", ReadFile());
}

TEST_F(JsonPrefStoreTest, FailedReadKeepsTheFile) {
  WriteFile(R"({"top":true})");
  base::test::ScopedFileFailureInjector injector;
  // Only reading fails, so the move still works and a file with good JSON ends up as the backup.
  injector.FailOperationsMatching(base::FileOperation::kRead, "Preferences");
  auto prefs = MakeService();
  // Lifted before the checks, because ReadOnlyBadFile reads through the same file functions.
  injector.ClearFailures();
  EXPECT_EQ(PersistentPrefStore::PREF_READ_ERROR_FILE_OTHER,
            prefs->GetReadError());
  EXPECT_FALSE(prefs->GetBoolean("top"));
  EXPECT_EQ(R"({"top":true})", ReadOnlyBadFile());
}

TEST_F(JsonPrefStoreTest, PendingChangesAreWrittenWhenTheStoreGoesAway) {
  auto prefs = MakeService();
  prefs->SetInteger("halvex.library.x", 9);
  // Neither a commit nor the timer has run, so the write can only come from tearing down the
  // service and the store.
  prefs.reset();
  store_.reset();
  EXPECT_EQ(R"({"halvex":{"library":{"x":9}}})", ReadFile());
}

}  // namespace
