// Spaces and row icons of a shell window.
//
// Shared-space resolution: 250, 500 and 1000 tabs inserted one by one into
// a window's browser, each insertion resolving the spaces (the tabs belong
// to two spaces of the browser's profile); the total per run shows how the
// cost grows with the strip.
//
// Row icons: the rebuilds of the rows after a burst of 200 icons arriving
// together (counter "rebuilds", which must be 1), and the memory of the
// window's icon cache after 10,000 addresses were asked for, beside a
// size-capped LRU of 1,000 entries written here, on the same addresses
// (counters "bytes" and "hit_rate"; the workload asks again for recent
// and for early addresses).
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/favicon/core/favicon_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

gfx::Image Icon() {
  return gfx::Image::CreateFromRGBA(16, 16, std::vector<uint8_t>(16 * 16 * 4));
}

class Harness : public ShellAdapterHarness {
 public:
  Harness() {
    LibraryModel* library = neighbours_->library();
    work_ = library->CreateSpace(u"Work", "Default", "", "");
    home_ = library->CreateSpace(u"Home", "Default", "", "");
  }

  base::test::TaskEnvironment& tasks() { return env_->task_environment(); }
  Profile* profile() { return env_->profile(); }
  const std::string& work() const { return work_; }
  const std::string& home() const { return home_; }

 private:
  std::string work_;
  std::string home_;
};

void BM_ResolveSharedSpacesWhileInserting(benchmark::State& state) {
  const int tabs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>();
    ShellBrowserWindow* adapter = harness->CreateAdapterInNewWindow();
    adapter->SetSpaceId(harness->work());
    TabStripModel* strip = adapter->browser()->tab_strip_model();
    state.ResumeTiming();
    for (int i = 0; i < tabs; ++i) {
      std::unique_ptr<content::WebContents> page = content::WebContents::Create(
          content::WebContents::CreateParams(harness->profile()));
      SetTabSpaceId(page.get(), i % 3 == 2 ? harness->home() : harness->work());
      strip->AppendWebContents(std::move(page), /*foreground=*/false);
    }
    harness->tasks().RunUntilIdle();
    state.PauseTiming();
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["tabs"] = tabs;
  state.counters["per_tab"] = benchmark::Counter(
      static_cast<double>(tabs), benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResolveSharedSpacesWhileInserting)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_FaviconBurstRebuilds(benchmark::State& state) {
  constexpr int kBurst = 200;
  int64_t rebuilds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>();
    ShellBrowserWindow* adapter = harness->CreateAdapterInNewWindow();
    ShellWindow* window = adapter->GetShellWindow();
    favicon::FaviconService* service = FaviconServiceFactory::GetForProfile(
        harness->profile(), ServiceAccessType::EXPLICIT_ACCESS);
    for (int i = 0; i < kBurst; ++i) {
      service->SetFavicons(Page(i), GURL(), Icon());
    }
    harness->tasks().RunUntilIdle();
    harness->log_.Clear();
    state.ResumeTiming();
    for (int i = 0; i < kBurst; ++i) {
      window->FaviconForUrl(harness->profile(), Page(i));
    }
    harness->tasks().FastForwardBy(base::Milliseconds(100));
    state.PauseTiming();
    rebuilds += static_cast<int64_t>(
        harness->log_.Matching("sidebar.SetEntryRows").size());
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["rebuilds"] = benchmark::Counter(
      static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FaviconBurstRebuilds)->Unit(benchmark::kMillisecond);

// The workload both caches serve: 10,000 new addresses, each followed by a
// look back at the address 10 before it and, every 10th, at one of the
// first 100 (a page opened early and kept).
template <typename Lookup>
int RunIconWorkload(const Lookup& lookup) {
  constexpr int kAddresses = 10000;
  int hits = 0;
  for (int i = 0; i < kAddresses; ++i) {
    lookup(Page(i));
    if (i >= 10) {
      hits += lookup(Page(i - 10)) ? 1 : 0;
    }
    if (i % 10 == 0) {
      hits += lookup(Page(i / 100)) ? 1 : 0;
    }
  }
  return hits;
}

constexpr int kRepeatLookups = 10000 - 10 + 1000;

void BM_FaviconCacheMemory10k(benchmark::State& state) {
  int64_t bytes = 0;
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>();
    ShellBrowserWindow* adapter = harness->CreateAdapterInNewWindow();
    ShellWindow* window = adapter->GetShellWindow();
    Profile* profile = harness->profile();
    harness->tasks().RunUntilIdle();
    const int64_t before = halvex_bench::LiveHeapBytes();
    state.ResumeTiming();
    // The window answers every address it was asked for from its cache:
    // the first ask leaves an entry.
    {
      std::unordered_map<std::string, bool> asked;
      hits = RunIconWorkload([&](const GURL& url) {
        window->FaviconForUrl(profile, url);
        return !asked.emplace(url.spec(), true).second;
      });
    }
    harness->tasks().RunUntilIdle();
    state.PauseTiming();
    bytes = halvex_bench::LiveHeapBytes() - before;
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["hit_rate"] = static_cast<double>(hits) / kRepeatLookups;
}
BENCHMARK(BM_FaviconCacheMemory10k)->Unit(benchmark::kMillisecond);

// The reference: a cache of at most 1,000 icons, dropping the least
// recently used.
class IconLru {
 public:
  explicit IconLru(size_t capacity) : capacity_(capacity) {}

  // Whether the address was cached; caches it either way.
  bool Lookup(const GURL& url) {
    auto it = index_.find(url.spec());
    if (it != index_.end()) {
      order_.splice(order_.begin(), order_, it->second);
      return true;
    }
    order_.emplace_front(url.spec(), gfx::Image());
    index_.emplace(url.spec(), order_.begin());
    if (order_.size() > capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return false;
  }

 private:
  using Entry = std::pair<std::string, gfx::Image>;
  const size_t capacity_;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

void BM_FaviconLru1kMemory(benchmark::State& state) {
  int64_t bytes = 0;
  int hits = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::LiveHeapBytes();
    auto lru = std::make_unique<IconLru>(1000);
    hits = RunIconWorkload([&](const GURL& url) { return lru->Lookup(url); });
    state.PauseTiming();
    bytes = halvex_bench::LiveHeapBytes() - before;
    lru.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["hit_rate"] = static_cast<double>(hits) / kRepeatLookups;
}
BENCHMARK(BM_FaviconLru1kMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
