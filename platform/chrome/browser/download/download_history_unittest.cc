/*
 * Checks DownloadHistory against a real history file in a temporary folder. Tests put rows into
 * that file through the backend or damage them with SQL, then open a TestingProfile on the same
 * folder and look at what its download manager holds. The order matters: rows must be written
 * before Load, because the kept downloads are read only once, when the history is attached.
 */
#include "chrome/browser/download/download_history.h"

#include <memory>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_backend.h"
#include "content/public/browser/download_manager.h"
#include "gtest/gtest.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace {

// Builds a half-received download whose fields follow from the id: 3 gives guid "g3", target
// "/downloads/f3", current path "/downloads/f3.partial" and a start three hours after the epoch.
// The URL chain has two links, a redirect and the final address.
history::DownloadRow MakeRow(uint32_t id, int32_t state) {
  history::DownloadRow row;
  row.id = id;
  row.guid = "g" + std::to_string(id);
  row.url_chain = {GURL("https://a.test/start"),
                   GURL("https://cdn.a.test/f" + std::to_string(id))};
  row.target_path = base::FilePath("/downloads/f" + std::to_string(id));
  row.current_path = base::FilePath(row.target_path.value() + ".partial");
  row.etag = "\"e\"";
  row.received_bytes = 10;
  row.total_bytes = 100;
  row.state = state;
  row.start_time = base::Time::UnixEpoch() + base::Hours(id);
  return row;
}

class DownloadHistoryTest : public testing::Test {
 protected:
  DownloadHistoryTest() { CHECK(dir_.CreateUniqueTempDir()); }

  // Keeps |rows| in the profile folder's history file, as a run would.
  void Keep(const std::vector<history::DownloadRow>& rows) {
    // Local to this call, so the backend is gone before a profile opens the same file.
    history::HistoryBackend backend;
    backend.Init(dir_.GetPath());
    for (const history::DownloadRow& row : rows) {
      backend.StoreDownload(row);
    }
  }

  // Changes the file behind the backend's back, to make rows that the normal write path would not
  // produce. A failed ASSERT leaves only this helper; the test itself runs on.
  void Execute(const std::string& statement) {
    sql::Database db;
    ASSERT_TRUE(db.Open(dir_.GetPath().Append("History")));
    ASSERT_TRUE(db.Execute(statement)) << db.GetErrorMessage();
  }

  DownloadHistory* Load(TestingProfile* profile) {
    DownloadHistory* history = DownloadHistory::AttachToProfile(profile);
    // The rows arrive through a posted reply; without running the loop, loaded() would still be
    // false and the manager empty.
    task_environment_.RunUntilIdle();
    return history;
  }

  // Declared first and so destroyed last, after the temporary folder.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
};

// Id 3 was finished and must return unchanged; id 5 was running and must return as a crash that
// can be resumed from its 10 received bytes. The highest kept id is 5, so the next free one is 6.
TEST_F(DownloadHistoryTest, KeptDownloadsComeBackAndRunningOnesAsCrashed) {
  Keep({MakeRow(3, download::DownloadItem::COMPLETE),
        MakeRow(5, download::DownloadItem::IN_PROGRESS)});
  TestingProfile profile(dir_.GetPath());
  DownloadHistory* history = Load(&profile);
  ASSERT_TRUE(history && history->loaded());
  content::DownloadManager* manager = profile.GetDownloadManager();
  EXPECT_TRUE(manager->IsInitialized());
  download::DownloadItem* done = manager->GetDownload(3);
  download::DownloadItem* running = manager->GetDownload(5);
  ASSERT_TRUE(done && running);
  EXPECT_EQ(download::DownloadItem::COMPLETE, done->GetState());
  // The state passed here plays no part, since only the URL chain is compared.
  EXPECT_EQ(MakeRow(3, 1).url_chain, done->GetUrlChain());
  EXPECT_EQ(download::DownloadItem::INTERRUPTED, running->GetState());
  EXPECT_EQ(download::DOWNLOAD_INTERRUPT_REASON_CRASH,
            running->GetLastReason());
  EXPECT_TRUE(running->CanResume());
  EXPECT_EQ(10, running->GetReceivedBytes());
  // New downloads never take a kept id.
  EXPECT_EQ(6u, manager->GetNextId());
}

// Each of rows 2, 4 and 6 is spoiled in its own way: an unknown state, a negative size and a
// missing URL chain. Row 1 only gains a link that does not parse, which costs it that link but not
// the row: its two good URLs remain.
TEST_F(DownloadHistoryTest, DamagedRowsAreSkippedAndTheRestKept) {
  Keep({MakeRow(1, download::DownloadItem::COMPLETE),
        MakeRow(2, download::DownloadItem::COMPLETE),
        MakeRow(4, download::DownloadItem::COMPLETE),
        MakeRow(6, download::DownloadItem::COMPLETE)});
  Execute("UPDATE downloads SET state=9 WHERE id=2");
  Execute("UPDATE downloads SET received_bytes=-1 WHERE id=4");
  Execute("DELETE FROM downloads_url_chains WHERE id=6");
  Execute("INSERT INTO downloads_url_chains VALUES(1, 5, 'not a url')");
  TestingProfile profile(dir_.GetPath());
  Load(&profile);
  content::DownloadManager::DownloadVector all;
  profile.GetDownloadManager()->GetAllDownloads(&all);
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(1u, all[0]->GetId());
  EXPECT_EQ(2u, all[0]->GetUrlChain().size());
}

// Three downloads are started and one survives: "gone" is removed again and the page is transient.
// The second profile on the same folder can know of the survivor only through the file, which
// proves that the completed state was written as well.
TEST_F(DownloadHistoryTest, NewChangedAndRemovedDownloadsAreWritten) {
  {
    TestingProfile profile(dir_.GetPath());
    Load(&profile);
    content::DownloadManager* manager = profile.GetDownloadManager();
    const uint32_t kept = manager->StartDownload(GURL("https://a.test/kept"));
    const uint32_t gone = manager->StartDownload(GURL("https://a.test/gone"));
    manager->StartDownload(GURL("https://a.test/page"), /*transient=*/true);
    manager->CompleteDownload(kept);
    manager->GetDownload(gone)->Remove();
    // Lets the pending writes finish before the profile closes.
    task_environment_.RunUntilIdle();
    // Destroying the profile shuts the services down in any order.
  }
  task_environment_.RunUntilIdle();
  TestingProfile again(dir_.GetPath());
  Load(&again);
  content::DownloadManager::DownloadVector all;
  again.GetDownloadManager()->GetAllDownloads(&all);
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(GURL("https://a.test/kept"), all[0]->GetURL());
  EXPECT_EQ(download::DownloadItem::COMPLETE, all[0]->GetState());
}

TEST_F(DownloadHistoryTest, NoneForAPrivateProfile) {
  // Passing true creates the off-the-record profile, so the null result comes from its kind and
  // not from a missing profile.
  TestingProfile profile(dir_.GetPath());
  EXPECT_EQ(nullptr, DownloadHistory::AttachToProfile(
                         profile.GetPrimaryOTRProfile(true)));
}

}  // namespace
