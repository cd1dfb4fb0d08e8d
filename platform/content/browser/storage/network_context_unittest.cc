/*
 * Tests HSTS state, HTTP cache clearing and cookie management through a real partition in a
 * temporary profile folder. The fixture's helpers turn the asynchronous calls into blocking ones,
 * so a test can act and then check. A storage writer puts cookies and cache entries in place, and
 * the code under test lists or removes them. Time is mocked and moves under the tests' control,
 * which makes expiry checks exact.
 */
#include "content/public/browser/network_context.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/browser/storage/disk_task.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/loopback_http_server.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace content {
namespace {

using network::mojom::ClearDataFilter;

// Members are destroyed in reverse order: the writer goes before the context whose partition it
// uses, and the context before its folder and the task environment.
class NetworkContextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    context_ = std::make_unique<TestBrowserContext>(temp_.GetPath());
    partition_ = context_->GetDefaultStoragePartition();
    network_ = partition_->GetNetworkContext();
    writer_ = std::make_unique<PageStorageWriter>(partition_);
  }

  base::Value::Dict HstsState(const std::string& host) {
    base::test::TestFuture<base::Value::Dict> future;
    network_->GetHSTSState(host, future.GetCallback());
    return future.Take();
  }

  // Asks the disk store directly, as the network context offers no listing of the cache.
  std::vector<GURL> CachedUrls() {
    base::test::TestFuture<std::vector<GURL>> future;
    PostToDiskStore<std::vector<GURL>>(
        partition_, base::BindOnce([](PartitionDiskStore* store) {
          return store->GetHttpCacheUrls();
        }),
        future.GetCallback());
    return future.Take();
  }

  void ClearCache(base::Time begin,
                  base::Time end,
                  network::mojom::ClearDataFilterPtr filter) {
    base::test::TestFuture<void> done;
    network_->ClearHttpCache(begin, end, std::move(filter), done.GetCallback());
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(done.Wait());
  }

  std::vector<net::CanonicalCookie> AllCookies() {
    base::test::TestFuture<std::vector<net::CanonicalCookie>> future;
    // The template argument gives the future a callback that takes the list by const reference, as
    // GetAllCookies() expects.
    partition_->GetCookieManagerForBrowserProcess()->GetAllCookies(
        future.GetCallback<const std::vector<net::CanonicalCookie>&>());
    return future.Take();
  }

  // Declared first because the other members need its task runners, both when they are built and
  // when they are torn down.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  std::unique_ptr<TestBrowserContext> context_;
  // Owned by context_, as is network_; neither may be used once context_ is reset.
  StoragePartition* partition_ = nullptr;
  network::mojom::NetworkContext* network_ = nullptr;
  std::unique_ptr<PageStorageWriter> writer_;
};

TEST_F(NetworkContextTest, SecureResponsesFillPerHostHstsEntries) {
  const base::Time now = base::Time::Now();
  // The two values would give different expiries, one hour or one second from now, so the check
  // below shows which header was used.
  network_->OnResponse(GURL("https://secure.example/"),
                       {"max-age=3600; includeSubDomains", "max-age=1"});
  network_->OnResponse(GURL("http://plain.example/"), {"max-age=3600"});
  network_->OnResponse(GURL("https://none.example/"), {});
  base::Value::Dict state = HstsState("secure.example");
  // Only the first header counts.
  ASSERT_TRUE(state.FindDouble("dynamic_sts_expiry"));
  // Exact to the second because the mock clock stands still between taking `now` and the response.
  EXPECT_DOUBLE_EQ((now + base::Hours(1)).InSecondsFSinceUnixEpoch(),
                   *state.FindDouble("dynamic_sts_expiry"));
  EXPECT_DOUBLE_EQ(now.InSecondsFSinceUnixEpoch(),
                   *state.FindDouble("dynamic_sts_observed"));
  EXPECT_EQ(true, state.FindBool("dynamic_sts_include_subdomains"));
  // The subdomain is upgraded through includeSubDomains, yet the loop below finds no entry under
  // its own name.
  EXPECT_TRUE(network_->ShouldUpgradeToSSL("www.secure.example"));
  for (const std::string host :
       {"plain.example", "none.example", "www.secure.example", ""}) {
    SCOPED_TRACE(host);
    EXPECT_TRUE(HstsState(host).empty());
  }

  base::test::TestFuture<bool> deleted;
  network_->DeleteDynamicDataForHost("secure.example", deleted.GetCallback());
  EXPECT_TRUE(deleted.Get());
  EXPECT_TRUE(HstsState("secure.example").empty());
  // A second deletion reports false, which shows that the first one really removed the entry.
  base::test::TestFuture<bool> again;
  network_->DeleteDynamicDataForHost("secure.example", again.GetCallback());
  EXPECT_FALSE(again.Get());

  // Entries lapse by the browser's clock.
  base::test::TestFuture<void> added;
  network_->AddHSTS("added.example", now + base::Minutes(5), false,
                    added.GetCallback());
  ASSERT_TRUE(added.Wait());
  EXPECT_FALSE(HstsState("added.example").empty());
  // Six minutes pass the five-minute expiry; no deletion is involved.
  task_environment_.FastForwardBy(base::Minutes(6));
  EXPECT_TRUE(HstsState("added.example").empty());
}

// A plain-HTTP server's Strict-Transport-Security header, loaded through
// the partition, must not pin its host: only a secure response may.
TEST_F(NetworkContextTest, AnInsecureLoopbackServerSetsNoHstsEntry) {
  net::test::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  net::test::LoopbackHttpServer::Resource resource;
  resource.body = "hello";
  resource.extra_headers = {"Strict-Transport-Security: max-age=600"};
  server.Serve("/", resource);

  auto request = std::make_unique<network::ResourceRequest>();
  request->url = server.GetURL("/");
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(
          std::move(request),
          net::DefineNetworkTrafficAnnotation("test", "hsts test"));
  base::test::TestFuture<std::unique_ptr<std::string>> body;
  // The last argument limits the body size in bytes; "hello" is well below it.
  loader->DownloadToString(
      partition_->GetURLLoaderFactoryForBrowserProcess().get(),
      body.GetCallback(), 1024);
  // A null body means that the load failed. Without this check the test would pass even if the
  // header had not arrived.
  ASSERT_TRUE(body.Take());
  // Lets queued tasks finish, so an entry set late would still be seen by the checks below.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(HstsState(server.GetURL("/").host()).empty());
  EXPECT_FALSE(network_->ShouldUpgradeToSSL(server.GetURL("/").host()));

  // The same header of a secure response, told by the partition's factory
  // as its loader tells it, does.
  partition_->GetURLLoaderFactoryForBrowserProcess()->OnResponse(
      GURL("https://secure.example/"), {"max-age=600"});
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(HstsState("secure.example").empty());
  // Once the partition is gone, a late response changes nothing.
  scoped_refptr<network::SharedURLLoaderFactory> factory =
      partition_->GetURLLoaderFactoryForBrowserProcess();
  // Destroys the partition, while the reference held in `factory` keeps the factory alive for the
  // late call. The test passes if that call and its tasks run without touching the destroyed
  // partition.
  context_.reset();
  factory->OnResponse(GURL("https://late.example/"), {"max-age=600"});
  base::RunLoop().RunUntilIdle();
}

// Each step works on what the one before it left, so the order of the calls matters.
TEST_F(NetworkContextTest, ClearHttpCacheFollowsItsOriginFilterAndRange) {
  ASSERT_TRUE(writer_->PutHttpCacheEntry(GURL("https://a.example/1"), "a1"));
  ASSERT_TRUE(
      writer_->PutHttpCacheEntry(GURL("https://a.example:8443/2"), "a2"));
  ASSERT_TRUE(writer_->PutHttpCacheEntry(GURL("https://b.example/3"), "b"));
  // A URL that is not a network address is refused, which leaves three entries.
  EXPECT_FALSE(writer_->PutHttpCacheEntry(GURL("about:blank"), "x"));
  auto only = [](ClearDataFilter::Type type, const char* origin) {
    auto filter = std::make_unique<ClearDataFilter>();
    filter->type = type;
    filter->origins.push_back(url::Origin::Create(GURL(origin)));
    return filter;
  };
  // Outside the range nothing goes.
  ClearCache(base::Time::Now() + base::Hours(1), base::Time::Max(),
             only(ClearDataFilter::Type::DELETE_MATCHES, "https://a.example"));
  // The range starts an hour after the mock clock's current time, so the matching entry lies
  // before it.
  EXPECT_EQ(3u, CachedUrls().size());
  // The origin alone: another port of its host stays.
  ClearCache(base::Time(), base::Time::Max(),
             only(ClearDataFilter::Type::DELETE_MATCHES, "https://a.example"));
  EXPECT_EQ((std::vector<GURL>{GURL("https://a.example:8443/2"),
                               GURL("https://b.example/3")}),
            CachedUrls());
  // With KEEP_MATCHES the listed origin is what survives, so the entry on port 8443 goes.
  ClearCache(base::Time(), base::Time::Max(),
             only(ClearDataFilter::Type::KEEP_MATCHES, "https://b.example"));
  EXPECT_EQ(std::vector<GURL>{GURL("https://b.example/3")}, CachedUrls());
  // A null filter with the full time range empties the cache.
  ClearCache(base::Time(), base::Time::Max(), nullptr);
  EXPECT_TRUE(CachedUrls().empty());
}

// Stores three cookies of one host, two of them with the same name under different top-level
// sites. They must stay separate rows both when listed and when one of them is deleted.
TEST_F(NetworkContextTest, TheCookieManagerListsAndDeletesStoredCookies) {
  const net::CookiePartitionKey top =
      net::CookiePartitionKey::FromURLForTesting(GURL("https://top.example/"));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://a.example/"), "plain=1"));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://a.example/"),
                                 "chip=1; Secure; Partitioned", top));
  ASSERT_TRUE(writer_->SetCookie(GURL("https://a.example/"),
                                 "chip=2; Secure; Partitioned",
                                 net::CookiePartitionKey::FromURLForTesting(
                                     GURL("https://other.example/"))));
  std::vector<net::CanonicalCookie> cookies = AllCookies();
  ASSERT_EQ(3u, cookies.size());
  // Counting partitioned cookies shows that the partition survives the trip through the database,
  // where it is kept as text.
  size_t partitioned = 0;
  for (const auto& cookie : cookies) {
    partitioned += cookie.IsPartitioned() ? 1 : 0;
  }
  EXPECT_EQ(2u, partitioned);

  // Deleting one partitioned cookie leaves its namesake of the other
  // partition.
  std::unique_ptr<net::CanonicalCookie> chip = net::CanonicalCookie::Create(
      GURL("https://a.example/"), "chip=x; Secure; Partitioned",
      base::Time::Now(), top, nullptr);
  base::test::TestFuture<bool> deleted;
  // The cookie passed in has the value x while the stored one has 1. Deletion still finds it,
  // because domain, partition, name and path decide and the value does not.
  partition_->GetCookieManagerForBrowserProcess()->DeleteCanonicalCookie(
      *chip, deleted.GetCallback());
  EXPECT_TRUE(deleted.Get());
  cookies = AllCookies();
  ASSERT_EQ(2u, cookies.size());
  for (const auto& cookie : cookies) {
    // What remains is the plain cookie and the chip of the other partition.
    EXPECT_FALSE(cookie.IsPartitioned() && cookie.PartitionKey() == top);
  }
  base::test::TestFuture<bool> again;
  partition_->GetCookieManagerForBrowserProcess()->DeleteCanonicalCookie(
      *chip, again.GetCallback());
  EXPECT_FALSE(again.Get());
}

TEST_F(NetworkContextTest, ADamagedCookiesFileListsNothingAndIsKept) {
  const base::FilePath path = temp_.GetPath().AppendASCII("Cookies");
  // Written before the first cookie call, so that call meets the damaged file.
  ASSERT_TRUE(base::WriteFile(path, "SQLite format 3\0garbage"));
  std::string before;
  ASSERT_TRUE(base::ReadFileToString(path, &before));
  // The read error shows up as an empty list, as GetAllCookies() has no other way to report it.
  EXPECT_TRUE(AllCookies().empty());
  std::unique_ptr<net::CanonicalCookie> cookie =
      net::CanonicalCookie::Create(GURL("https://a.example/"), "a=1",
                                   base::Time::Now(), std::nullopt, nullptr);
  base::test::TestFuture<bool> deleted;
  partition_->GetCookieManagerForBrowserProcess()->DeleteCanonicalCookie(
      *cookie, deleted.GetCallback());
  EXPECT_FALSE(deleted.Get());
  std::string after;
  ASSERT_TRUE(base::ReadFileToString(path, &after));
  // Neither the listing nor the deletion may repair, replace or recreate the file, so its bytes
  // have to be the same.
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace content
