// The developer page's snapshot over a profile whose partition holds data
// of 50 or 500 hosts with 3 origins (ports) each: one whole build from the
// platform's sources, with its allocations and the platform queries it
// makes (one per source, one HSTS query per host, one quota query per
// origin).
#include <memory>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/test_browser_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/page_storage_writer.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace {

namespace mojom = halvex::developer::mojom;

// Each host gets the ports 8000, 8001 and 8002, and the benchmark checks the snapshot against this
// number: 50 hosts must show 150 origins.
constexpr int kOriginsPerHost = 3;
// The sources of the first step.
constexpr int kSources = 4;

// The handler needs a live page end for its pipe, and the benchmark reads the snapshot from the
// GetSnapshot reply instead, so a pushed one is dropped.
class IgnoringPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {}
};

// Setup order matters: the temporary directory comes before everything stored in it, the browser
// process before its profile manager, and the library and tab before the handler.
struct PageFixture {
  PageFixture() {
    // BENCHMARK_MAIN does not set up Chromium's command line, so it is done here, with no
    // arguments.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    CHECK(temp.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp.GetPath()));
    CHECK(base::CreateDirectory(temp.GetPath().Append("Default")));
    env = std::make_unique<TestBrowserEnvironment>(
        temp.GetPath().Append("Default"));
    library = halvex::LibraryModel::CreateForTesting(temp.GetPath());
    // Only the raw pointer is handed over. The fixture keeps the ownership, so the library has to
    // stay alive as long as this registration is used.
    halvex::LibraryModel::SetForTesting(library.get());
    Browser* browser = env->CreateBrowser();
    tab = env->AddTab(browser, GURL("https://news.example.com/"));
    handler = std::make_unique<halvex::DeveloperPageHandler>(
        env->profile(), tab, page_receiver.BindNewPipeAndPassRemote(),
        remote.BindNewPipeAndPassReceiver());
    // Work posted by the setup runs out here, so that it does not land in the first measured
    // build.
    env->task_environment().RunUntilIdle();
  }

  // Grows the seeded data to `count` hosts; false when it holds more.
  bool EnsureHosts(int count) {
    // Hosts are added but not removed, so a fixture holding 500 cannot serve a run for 50. An
    // equal count passes and writes nothing.
    if (hosts > count) {
      return false;
    }
    content::PageStorageWriter writer(
        env->profile()->GetDefaultStoragePartition());
    // Continues at the stored count: going from 50 to 500 writes hosts 50 to 499, which is 1,350
    // items.
    for (; hosts < count; ++hosts) {
      for (int port = 0; port < kOriginsPerHost; ++port) {
        const std::string origin = "http://host" + std::to_string(hosts) +
                                   ".test:" + std::to_string(8000 + port);
        CHECK(writer.SetLocalStorageItem(content::StorageKeyForTesting(origin),
                                         "key", "value"));
      }
    }
    return true;
  }

  // The reply is moved into a local variable while the loop runs until idle, which makes the
  // asynchronous call look synchronous. The result is null if no reply came, and the caller checks
  // for that.
  mojom::SnapshotPtr Build() {
    mojom::SnapshotPtr result;
    handler->GetSnapshot(base::BindOnce(
        [](mojom::SnapshotPtr* out, mojom::SnapshotPtr snapshot) {
          *out = std::move(snapshot);
        },
        &result));
    env->task_environment().RunUntilIdle();
    return result;
  }

  base::ScopedTempDir temp;
  std::unique_ptr<halvex::LibraryModel> library;
  std::unique_ptr<TestBrowserEnvironment> env;
  content::WebContents* tab = nullptr;
  IgnoringPage page;
  // Holds the address of page, so page is declared first and would be destroyed after it.
  mojo::Receiver<mojom::Page> page_receiver{&page};
  mojo::Remote<mojom::PageHandler> remote;
  std::unique_ptr<halvex::DeveloperPageHandler> handler;
  // Hosts written so far, and also the index of the next one to write.
  int hosts = 0;
};

// Shared by every run, because the library may call a benchmark function several times and the
// seeded data should be written once. It is never deleted, so no teardown runs at exit.
PageFixture& Fixture() {
  static PageFixture* fixture = new PageFixture();
  return *fixture;
}

void BM_DeveloperBuildSnapshot(benchmark::State& state) {
  PageFixture& fixture = Fixture();
  const int hosts = static_cast<int>(state.range(0));
  if (!fixture.EnsureHosts(hosts)) {
    state.SkipWithError("run the smaller sizes first");
    return;
  }
  int64_t allocations = 0;
  int64_t queries = 0;
  for (auto _ : state) {
    // The counter is read right around Build, which keeps the checks below out of the allocation
    // figure, though not out of the time.
    const int64_t before = halvex_bench::AllocationCount();
    mojom::SnapshotPtr snapshot = fixture.Build();
    allocations += halvex_bench::AllocationCount() - before;
    CHECK(snapshot);
    // The site count must equal the seeded hosts exactly, so the open tab on news.example.com must
    // not add a site.
    CHECK_EQ(snapshot->sites.size(), static_cast<size_t>(hosts));
    int64_t origins = 0;
    for (const mojom::SitePtr& site : snapshot->sites) {
      origins += static_cast<int64_t>(site->origins.size());
    }
    CHECK_EQ(origins, int64_t{hosts} * kOriginsPerHost);
    // Worked out from the snapshot rather than counted at the platform: 4 + 50 + 150 = 204 for 50
    // hosts, and 4 + 500 + 1500 = 2004 for 500.
    queries +=
        kSources + static_cast<int64_t>(snapshot->sites.size()) + origins;
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["hosts"] = hosts;
  state.counters["origins"] = hosts * kOriginsPerHost;
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["queries"] = benchmark::Counter(
      static_cast<double>(queries), benchmark::Counter::kAvgIterations);
}
// The sizes must stay in ascending order, since EnsureHosts cannot shrink the data.
BENCHMARK(BM_DeveloperBuildSnapshot)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
