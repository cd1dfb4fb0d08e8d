#include "content/public/browser/download_manager.h"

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
  downloads->StartDownload(GURL("https://a.test/t"), /*transient=*/true);
  EXPECT_EQ(3, downloads->InProgressCount());
  EXPECT_EQ(2, downloads->BlockingShutdownCount());

  downloads->CompleteDownload(file);
  // A finished download stays finished.
  downloads->CancelDownload(file);
  downloads->CancelDownload(other);
  downloads->CompleteDownload(12345);
  EXPECT_EQ(1, downloads->InProgressCount());
  EXPECT_EQ(0, downloads->BlockingShutdownCount());
  EXPECT_EQ(nullptr, DownloadManager::GetForBrowserContextIfExists(nullptr));
}

}  // namespace
}  // namespace content
