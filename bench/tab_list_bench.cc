// The platform's tab list over a browser in a main shell window with one
// placeholder tab, beside the same calls with the window feature off, over
// strips of 50, 500 and 5000 tabs. Figures: the time per call
// (ns_per_call), and for the feature on its ratio to the same calls with
// the feature off (ratio_to_off).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_list_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "url/gurl.h"

namespace halvex {
namespace {

struct World {
  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  FakeShellWindowFactory shell_windows;
};

World* g_world = nullptr;

// A browser in a main shell window: |count| tabs of space "s1" with the
// placeholder in the middle; the first tab, alone in space "s0", is
// active, so that choosing the next tab scans the whole strip.
class Strip {
 public:
  explicit Strip(int count) {
    browser_ = Browser::Create(
        Browser::CreateParams(&g_world->profile, /*user_gesture=*/true));
    browser_->window()->Show();
    for (int i = 0; i < count; ++i) {
      const GURL url = i == count / 2
                           ? GURL(kShellEmptyTabUrl)
                           : GURL("https://t" + std::to_string(i) + ".test/");
      content::WebContents* contents =
          chrome::AddTabAt(browser_, url, -1, /*foreground=*/false);
      SetTabSpaceId(contents, i == 0 ? "s0" : "s1");
    }
    browser_->tab_strip_model()->ActivateTabAt(0);
  }
  ~Strip() {
    chrome::CloseAllBrowsers();
    g_world->task_environment.RunUntilIdle();
  }

  TabListInterface* tab_list() { return browser_->GetTabListInterface(); }
  TabStripModel* tabs() { return browser_->tab_strip_model(); }

 private:
  Browser* browser_;
};

// The feature state of the benchmark's second argument: 1 on, 0 off.
std::unique_ptr<base::test::ScopedFeatureList> FeatureState(
    const benchmark::State& state) {
  auto features = std::make_unique<base::test::ScopedFeatureList>();
  if (state.range(1) == 0) {
    features->InitAndDisableFeature(kHalvexOneWindow);
  }
  return features;
}

// Nanoseconds per call of |round|, which makes |calls| calls, repeated for
// at least 20 ms.
template <typename Round>
double NsPerCall(const Round& round, int calls) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int64_t rounds = 0;
  do {
    round();
    ++rounds;
  } while (Clock::now() - start < std::chrono::milliseconds(20));
  const double elapsed =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return elapsed / static_cast<double>(rounds * calls);
}

// Times |round| (|calls| calls of the measured function) and reports the
// time per call; with the feature on also its ratio to the same calls with
// the feature off.
template <typename Round>
void Measure(benchmark::State& state, int calls, const Round& round) {
  for (auto _ : state) {
    round();
  }
  state.SetItemsProcessed(state.iterations() * calls);
  state.counters["ns_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations() * calls),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (state.range(1) == 1) {
    const double on = NsPerCall(round, calls);
    base::test::ScopedFeatureList off;
    off.InitAndDisableFeature(kHalvexOneWindow);
    state.counters["ratio_to_off"] = on / NsPerCall(round, calls);
  }
}

void BM_TabListGetTabCount(benchmark::State& state) {
  auto features = FeatureState(state);
  Strip strip(static_cast<int>(state.range(0)));
  Measure(state, 1,
          [&] { benchmark::DoNotOptimize(strip.tab_list()->GetTabCount()); });
}

// Every visible index in turn; each call walks the strip up to its tab.
void BM_TabListGetTabEveryIndex(benchmark::State& state) {
  auto features = FeatureState(state);
  Strip strip(static_cast<int>(state.range(0)));
  const int count = strip.tab_list()->GetTabCount();
  Measure(state, count, [&] {
    for (int i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(strip.tab_list()->GetTab(i));
    }
  });
}

void BM_TabListGetAllTabs(benchmark::State& state) {
  auto features = FeatureState(state);
  Strip strip(static_cast<int>(state.range(0)));
  Measure(state, 1,
          [&] { benchmark::DoNotOptimize(strip.tab_list()->GetAllTabs()); });
}

void BM_TabStripDetermineNewSelectedIndex(benchmark::State& state) {
  auto features = FeatureState(state);
  Strip strip(static_cast<int>(state.range(0)));
  Measure(state, 1, [&] {
    benchmark::DoNotOptimize(
        strip.tabs()->DetermineNewSelectedIndexForTesting(0, 1));
  });
}

// Tabs × feature (1 on, 0 off).
void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (int tabs : {50, 500, 5000}) {
    for (int feature : {1, 0}) {
      benchmark->Args({tabs, feature});
    }
  }
  benchmark->ArgNames({"tabs", "feature"});
}

BENCHMARK(BM_TabListGetTabCount)->Apply(Sizes);
BENCHMARK(BM_TabListGetTabEveryIndex)->Apply(Sizes);
BENCHMARK(BM_TabListGetAllTabs)->Apply(Sizes);
BENCHMARK(BM_TabStripDetermineNewSelectedIndex)->Apply(Sizes);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  halvex::World world;
  halvex::g_world = &world;
  benchmark::RunSpecifiedBenchmarks();
  halvex::g_world = nullptr;
  benchmark::Shutdown();
  return 0;
}
