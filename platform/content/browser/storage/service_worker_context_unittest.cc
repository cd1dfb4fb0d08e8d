/*
 * Tests the service worker context against registrations written to a real temporary profile
 * directory. The fixture stores three registrations under two keys, and its helpers turn the
 * callback interface into plain return values by waiting on a future. The tests then compare three
 * views of the state: what the disk lists, which versions run, and which agent host answers for a
 * process and thread. Several checks sit on purpose between a call and the wait for its answer, to
 * show which effects are immediate.
 */
#include "content/public/browser/service_worker_context.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Holds either outcome of a start: with started true the three ids count and status stays 0; with
// started false only status does.
struct StartResult {
  bool started = false;
  int64_t version_id = 0;
  int process_id = 0;
  int thread_id = 0;
  int status = 0;
};

class ServiceWorkerContextTest : public testing::Test {
 protected:
  // Gives a_ two registrations with nested scopes and b_ one, so that tests can tell a match by
  // key from a match by scope. ASSERT_TRUE stops the setup at the first failure.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    context_ = std::make_unique<TestBrowserContext>(temp_.GetPath());
    partition_ = context_->GetDefaultStoragePartition();
    workers_ = partition_->GetServiceWorkerContext();
    PageStorageWriter writer(partition_);
    for (const auto& [key, scope] :
         {std::make_pair(a_, "https://a.example/"),
          std::make_pair(a_, "https://a.example/app/"),
          std::make_pair(b_, "http://localhost:3000/")}) {
      std::optional<int64_t> version = writer.RegisterServiceWorker(
          key, GURL(scope), GURL(scope).Resolve("sw.js"), "worker");
      ASSERT_TRUE(version);
      versions_[scope] = *version;
    }
  }

  StartResult Start(const GURL& scope, const blink::StorageKey& key) {
    base::test::TestFuture<StartResult> future;
    // A repeating callback can be copied into both the success and the failure callback, so
    // whichever runs fills the same future. Take() then waits for that one answer.
    auto callback = future.GetRepeatingCallback();
    workers_->StartWorkerForScope(
        scope, key,
        base::BindOnce(
            [](base::RepeatingCallback<void(StartResult)> callback,
               int64_t version_id, int process_id, int thread_id) {
              callback.Run(
                  StartResult{true, version_id, process_id, thread_id, 0});
            },
            callback),
        base::BindOnce(
            [](base::RepeatingCallback<void(StartResult)> callback,
               int status) {
              callback.Run(StartResult{false, 0, 0, 0, status});
            },
            callback));
    return future.Take();
  }

  std::vector<ServiceWorkerRegistrationInfo> Registrations() {
    base::test::TestFuture<std::vector<ServiceWorkerRegistrationInfo>> future;
    // The future stores the vector by value while the context passes a const reference, so the
    // parameter type has to be spelled out here.
    workers_->GetAllRegistrations(
        future
            .GetCallback<const std::vector<ServiceWorkerRegistrationInfo>&>());
    return future.Take();
  }

  std::set<int64_t> RunningVersions() {
    std::set<int64_t> versions;
    for (const auto& [version_id, info] :
         workers_->GetRunningServiceWorkerInfos()) {
      versions.insert(version_id);
    }
    return versions;
  }

  // Declared first, so it exists before anything that posts tasks and is destroyed after it. For
  // the same reason temp_ precedes context_: the directory must outlast the profile that uses it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  std::unique_ptr<TestBrowserContext> context_;
  // Both pointers are borrowed through context_ and must not be used once a test has reset it.
  StoragePartition* partition_ = nullptr;
  ServiceWorkerContext* workers_ = nullptr;
  const blink::StorageKey a_ = StorageKeyForTesting("https://a.example");
  const blink::StorageKey b_ = StorageKeyForTesting("http://localhost:3000");
  std::map<std::string, int64_t> versions_;
};

TEST_F(ServiceWorkerContextTest, ListsTheRegistrationsOnDisk) {
  const std::vector<ServiceWorkerRegistrationInfo> registrations =
      Registrations();
  ASSERT_EQ(3u, registrations.size());
  // By key, then scope.
  EXPECT_EQ(b_, registrations[0].key);
  EXPECT_EQ(GURL("https://a.example/"), registrations[1].scope);
  EXPECT_EQ(GURL("https://a.example/app/sw.js"), registrations[2].script_url);
  EXPECT_EQ(versions_["https://a.example/app/"], registrations[2].version_id);
  // Being registered is not running: the setup started nothing.
  EXPECT_TRUE(workers_->GetRunningServiceWorkerInfos().empty());
}

TEST_F(ServiceWorkerContextTest, StartsStopsAndInspectsRunningVersions) {
  const StartResult app = Start(GURL("https://a.example/app/"), a_);
  ASSERT_TRUE(app.started);
  EXPECT_EQ(versions_["https://a.example/app/"], app.version_id);
  // Starting a running worker answers with where it already runs.
  const StartResult again = Start(GURL("https://a.example/app/"), a_);
  EXPECT_EQ(app.thread_id, again.thread_id);
  const StartResult root = Start(GURL("https://a.example/"), a_);
  const StartResult local = Start(GURL("http://localhost:3000/"), b_);
  ASSERT_TRUE(root.started && local.started);
  // The process id is shared, so only the thread id can differ between two workers.
  EXPECT_NE(app.thread_id, root.thread_id);
  EXPECT_EQ(3u, RunningVersions().size());
  const ServiceWorkerRunningInfo& info =
      workers_->GetRunningServiceWorkerInfos().at(app.version_id);
  EXPECT_EQ(GURL("https://a.example/app/sw.js"), info.script_url);
  EXPECT_EQ(a_, info.key);

  scoped_refptr<DevToolsAgentHost> agent =
      workers_->GetDevToolsAgentHostForWorker(app.process_id, app.thread_id);
  ASSERT_TRUE(agent);
  EXPECT_FALSE(agent->GetId().empty());
  EXPECT_EQ(DevToolsAgentHost::kTypeServiceWorker, agent->GetType());
  EXPECT_EQ(GURL("https://a.example/app/sw.js"), agent->GetURL());
  // Asking twice gives the same object, not a new host for each call.
  EXPECT_EQ(agent, workers_->GetDevToolsAgentHostForWorker(app.process_id,
                                                           app.thread_id));
  EXPECT_NE(
      agent->GetId(),
      workers_->GetDevToolsAgentHostForWorker(root.process_id, root.thread_id)
          ->GetId());

  // Stopping a key stops all of its workers and only those.
  workers_->StopAllServiceWorkersForStorageKey(a_);
  // The app and root workers both belong to a_ and go together although their scopes differ, which
  // leaves the one of b_.
  EXPECT_EQ(std::set<int64_t>{local.version_id}, RunningVersions());
  EXPECT_FALSE(
      workers_->GetDevToolsAgentHostForWorker(app.process_id, app.thread_id));
  workers_->StopAllServiceWorkers();
  EXPECT_TRUE(RunningVersions().empty());
}

TEST_F(ServiceWorkerContextTest, StartNeedsTheExactScopeAndKey) {
  // Each pair misses in one way: no trailing slash, an unregistered path, an unknown host, a scope
  // that belongs to the other key, an empty scope, and a default key.
  for (const auto& [scope, key] :
       {std::make_pair(GURL("https://a.example/app"), a_),
        std::make_pair(GURL("https://a.example/other/"), a_),
        std::make_pair(GURL("https://evil.example/"), a_),
        std::make_pair(GURL("https://a.example/"), b_),
        std::make_pair(GURL(), a_),
        std::make_pair(GURL("https://a.example/"), blink::StorageKey())}) {
    SCOPED_TRACE(scope.possibly_invalid_spec());
    const StartResult result = Start(scope, key);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(ServiceWorkerContext::kStatusErrorNotFound, result.status);
  }
  EXPECT_TRUE(RunningVersions().empty());
}

TEST_F(ServiceWorkerContextTest, UnregisteringDeletesTheFilesAndStopsIt) {
  const StartResult app = Start(GURL("https://a.example/app/"), a_);
  ASSERT_TRUE(app.started);
  // Measured while the registration is still stored, as the base for the comparison after the
  // deletion.
  const int64_t folder_bytes =
      base::ComputeDirectorySize(temp_.GetPath().AppendASCII("Service Worker"));
  base::test::TestFuture<bool> unregistered;
  workers_->UnregisterServiceWorker(GURL("https://a.example/app/"), a_,
                                    unregistered.GetCallback());
  // Checked before waiting for the answer: the worker stops within the call, while the files go
  // later.
  EXPECT_TRUE(RunningVersions().empty());
  EXPECT_TRUE(unregistered.Get());
  EXPECT_LT(
      base::ComputeDirectorySize(temp_.GetPath().AppendASCII("Service Worker")),
      folder_bytes);
  EXPECT_EQ(2u, Registrations().size());
  EXPECT_FALSE(Start(GURL("https://a.example/app/"), a_).started);

  base::test::TestFuture<bool> unknown;
  workers_->UnregisterServiceWorker(GURL("https://a.example/app/"), a_,
                                    unknown.GetCallback());
  // The registration is already gone, so a second deletion reports false.
  EXPECT_FALSE(unknown.Get());
  base::test::TestFuture<bool> other_key;
  workers_->UnregisterServiceWorker(GURL("https://a.example/"), b_,
                                    other_key.GetCallback());
  // The scope exists, but under a_; with b_ nothing matches and both remaining registrations stay.
  EXPECT_FALSE(other_key.Get());
  EXPECT_EQ(2u, Registrations().size());
}

TEST_F(ServiceWorkerContextTest, ClearingServiceWorkersStopsTheirVersions) {
  ASSERT_TRUE(Start(GURL("https://a.example/"), a_).started);
  const StartResult local = Start(GURL("http://localhost:3000/"), b_);
  base::test::TestFuture<void> cleared;
  partition_->ClearData(StoragePartition::REMOVE_DATA_MASK_SERVICE_WORKERS, a_,
                        base::Time::Min(), base::Time::Max(),
                        cleared.GetCallback());
  // The worker of a_ has stopped before the clearing is reported as done.
  EXPECT_EQ(std::set<int64_t>{local.version_id}, RunningVersions());
  ASSERT_TRUE(cleared.Wait());
  const std::vector<ServiceWorkerRegistrationInfo> left = Registrations();
  // Both registrations of a_ are gone, including the one for /app/ that never ran.
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(b_, left[0].key);
}

TEST_F(ServiceWorkerContextTest,
       AStartAnsweredAfterThePartitionWentDoesNothing) {
  bool answered = false;
  workers_->StartWorkerForScope(
      GURL("https://a.example/"), a_,
      base::BindOnce(
          [](bool* answered, int64_t, int, int) { *answered = true; },
          &answered),
      base::BindOnce([](bool* answered, int) { *answered = true; }, &answered));
  // Destroys the context while the listing is still on its way. Running the remaining tasks then
  // shows that the late reply reaches neither callback.
  context_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace content
