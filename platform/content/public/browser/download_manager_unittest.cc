/*
 * Tests the manager through a test browser context: first the counts of running and quit-blocking
 * downloads, then lookup by GUID and the check for files gone from disk. The second test hands
 * fake items to the manager and backs some with real files in a temporary folder. That check
 * answers asynchronously, so its results are read only after the task environment has run idle.
 */
#include "content/public/browser/download_manager.h"

#include <memory>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content {
namespace {

TEST(DownloadManagerTest, CountsTheRunningDownloadsThatHoldTheBrowser) {
  TestBrowserContext context;
  EXPECT_EQ(nullptr, DownloadManager::GetForBrowserContextIfExists(&context));
  DownloadManager* downloads = DownloadManager::GetForBrowserContext(&context);
  EXPECT_EQ(downloads, DownloadManager::GetForBrowserContext(&context));

  const uint32_t file = downloads->StartDownload(GURL("https://a.test/f"));
  const uint32_t other = downloads->StartDownload(GURL("https://a.test/g"));
  // Counts as running but not as blocking, which gives 3 against 2 below.
  downloads->StartDownload(GURL("https://a.test/t"), /*transient=*/true);
  EXPECT_EQ(3, downloads->InProgressCount());
  EXPECT_EQ(2, downloads->BlockingShutdownCount());

  downloads->CompleteDownload(file);
  // A finished download stays finished.
  downloads->CancelDownload(file);
  downloads->CancelDownload(other);
  // No download has this id, so the call must change nothing.
  downloads->CompleteDownload(12345);
  // The transient download is the one still running, and it does not block quitting.
  EXPECT_EQ(1, downloads->InProgressCount());
  EXPECT_EQ(0, downloads->BlockingShutdownCount());
  EXPECT_EQ(nullptr, DownloadManager::GetForBrowserContextIfExists(nullptr));
}

// Items by GUID, and the check that marks the complete downloads whose
// files went away.
TEST(DownloadManagerTest, FindsByGuidAndNoticesRemovedFiles) {
  // Declared first so that it outlives the context and the tasks the manager posts.
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  TestBrowserContext context;
  DownloadManager* downloads = DownloadManager::GetForBrowserContext(&context);
  struct Recorder : download::DownloadItem::Observer {
    void OnDownloadUpdated(download::DownloadItem*) override { ++updates; }
    int updates = 0;
  };
  // Adds a fake item in the given state whose target is "f" plus its id, and writes that file only
  // when asked to. The manager owns the item; the returned pointer is borrowed.
  auto make = [&](uint32_t id, download::DownloadItem::DownloadState state,
                  bool file) {
    auto item = std::make_unique<download::test::FakeDownloadItem>(id);
    item->state = state;
    item->target_path = temp.GetPath().AppendASCII("f" + std::to_string(id));
    if (file) {
      EXPECT_TRUE(base::WriteFile(item->target_path, "x"));
    }
    return downloads->AddDownloadItem(std::move(item));
  };
  download::DownloadItem* kept =
      make(1, download::DownloadItem::COMPLETE, true);
  download::DownloadItem* gone =
      make(2, download::DownloadItem::COMPLETE, false);
  // Has no file either, but is not complete, so the check must not mark it.
  download::DownloadItem* running =
      make(3, download::DownloadItem::IN_PROGRESS, false);
  EXPECT_EQ(gone, downloads->GetDownloadByGuid("guid-2"));
  EXPECT_EQ(nullptr, downloads->GetDownloadByGuid(""));
  EXPECT_EQ(nullptr, downloads->GetDownloadByGuid("guid-9"));
  Recorder recorder;
  gone->AddObserver(&recorder);
  downloads->CheckForHistoryFilesRemoval();
  // A second check is started before the first has answered; the item must still be marked, and
  // its observer told, just once.
  downloads->CheckForHistoryFilesRemoval();
  task_environment.RunUntilIdle();
  EXPECT_FALSE(kept->GetFileExternallyRemoved());
  EXPECT_TRUE(gone->GetFileExternallyRemoved());
  EXPECT_FALSE(running->GetFileExternallyRemoved());
  EXPECT_EQ(1, recorder.updates);
  gone->RemoveObserver(&recorder);
  // An item removed while the check runs is left alone.
  ASSERT_TRUE(base::DeleteFile(kept->GetTargetFilePath()));
  downloads->CheckForHistoryFilesRemoval();
  kept->Remove();
  task_environment.RunUntilIdle();
  // Looks the item up by GUID because the kept pointer may dangle once the item is removed.
  EXPECT_EQ(nullptr, downloads->GetDownloadByGuid("guid-1"));
}

}  // namespace
}  // namespace content
