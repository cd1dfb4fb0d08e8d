// The flags and components pages.
//
// BM_FlagsSnapshot/600: the flags page's snapshot over 600 entries (a
// third of them multi-valued with four options, one in ten for another
// system) with 300 of them stored as on (time, and the allocations of one
// snapshot); BM_FlagsStorageRead/600 beside it: only the read of the
// stored names that the snapshot starts with.
// BM_ComponentsEventBurst/100: 100 components and a burst of 100 updater
// events in one task, each pushing the whole list (counters "pushes" and
// "bytes" pushed, as the pipe encodes them).
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/about_flags.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/component_updater/component_updater_service.h"
#include "components/component_updater/test/scripted_update_source.h"
#include "components/flags_ui/feature_entry.h"
#include "components/flags_ui/flags_state.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/prefs/test/testing_pref_service.h"
#include "halvex/browser/ui/webui/components/components.mojom.h"
#include "halvex/browser/ui/webui/components/components_page_handler.h"
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

// Options count from 0, so a stored name ending in "@2" picks Medium.
constexpr flags_ui::FeatureEntryChoice kChoices[] = {
    {"Default", "", ""},
    {"Low", "level", "low"},
    {"Medium", "level", "medium"},
    {"High", "level", "high"},
};

// A flag table of `count` entries with names and texts that live as long
// as the table.
struct FlagTable {
  // The names and titles are filled completely before the second loop takes c_str() pointers: a
  // push_back could move the strings and leave earlier entries pointing at freed text. For the
  // same reason the vectors must not grow later, and a copied table would point into the original.
  explicit FlagTable(int count) {
    for (int i = 0; i < count; ++i) {
      names.push_back("bench-flag-" + base::NumberToString(i));
      titles.push_back("Benchmark flag number " + base::NumberToString(i));
    }
    for (int i = 0; i < count; ++i) {
      // Of 600 entries, 60 are for Windows (i % 10 == 9) and 200 are multi-valued (i % 3 == 1):
      // entry 4 has the four options, entry 9 is a single-valued Windows one, entry 19 is both.
      flags_ui::FeatureEntry entry{
          names[i].c_str(),
          titles[i].c_str(),
          "Changes how one part of the browser behaves, for measuring.",
          i % 10 == 9 ? flags_ui::kOsWin : flags_ui::kOsMac,
          i % 3 == 1 ? flags_ui::FeatureEntry::MULTI_VALUE
                     : flags_ui::FeatureEntry::SINGLE_VALUE,
          "bench-switch"};
      if (entry.type == flags_ui::FeatureEntry::MULTI_VALUE) {
        entry.choices = kChoices;
      }
      entries.push_back(entry);
    }
  }
  std::vector<std::string> names;
  std::vector<std::string> titles;
  std::vector<flags_ui::FeatureEntry> entries;
};

// Gives the handler's pipe a receiving end; the benchmark calls the handler directly and has no
// use for pushes.
class IgnoringFlagsPage : public flags::mojom::Page {
 public:
  void OnChanged(flags::mojom::SnapshotPtr snapshot) override {}
};

// Stores half of the table as on and times BuildSnapshot. The locals stand in order of need: the
// flags state is made from the table, the scoped object hands that state to about_flags, and the
// handler comes last and so is destroyed first.
void BM_FlagsSnapshot(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  ScopedTestingBrowserProcess process;
  const int count = static_cast<int>(state.range(0));
  FlagTable table(count);
  flags_ui::FlagsState flags_state(table.entries);
  about_flags::ScopedFlagsStateForTesting scoped_state(&flags_state);
  TestingPrefServiceSimple local_state;
  flags_ui::PrefServiceFlagsStorage::RegisterPrefs(local_state.registry());
  flags_ui::PrefServiceFlagsStorage storage(&local_state);
  // Every second entry, 300 of 600. Windows entries have odd indices (9, 19, ...), so none of them
  // is among the stored ones.
  for (int i = 0; i < count; i += 2) {
    const auto& entry = table.entries[i];
    // A multi-valued entry is switched on through one of its options: entry 4 is stored as
    // "bench-flag-4@2", entry 0 as "bench-flag-0".
    flags_state.SetFeatureEntryEnabled(
        &storage,
        entry.type == flags_ui::FeatureEntry::MULTI_VALUE
            ? std::string(entry.internal_name) + "@2"
            : std::string(entry.internal_name),
        entry.IsSupported());
  }
  IgnoringFlagsPage page;
  mojo::Receiver<flags::mojom::Page> page_receiver(&page);
  mojo::Remote<flags::mojom::PageHandler> remote;
  FlagsPageHandler handler(&local_state,
                           page_receiver.BindNewPipeAndPassRemote(),
                           remote.BindNewPipeAndPassReceiver());
  int64_t allocations = 0;
  size_t flags = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    flags::mojom::SnapshotPtr snapshot = handler.BuildSnapshot();
    // Overwritten in each turn, so the counter shows the last snapshot, not a sum.
    allocations = halvex_bench::AllocationCount() - before;
    flags = snapshot->flags.size();
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["flags"] = static_cast<double>(flags);
  // These values do not go away with the locals above. The library can call this function again
  // with a fresh table, so they are cleared by hand.
  ResetFlagsLaunchValuesForTesting();
}
BENCHMARK(BM_FlagsSnapshot)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_FlagsStorageRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TestingPrefServiceSimple local_state;
  flags_ui::PrefServiceFlagsStorage::RegisterPrefs(local_state.registry());
  flags_ui::PrefServiceFlagsStorage storage(&local_state);
  std::set<std::string> stored;
  for (int i = 0; i < count; i += 2) {
    stored.insert("bench-flag-" + base::NumberToString(i));
  }
  // The same 300 entries as in the snapshot benchmark, but stored in one call and without the "@2"
  // ending.
  storage.SetFlags(stored);
  for (auto _ : state) {
    benchmark::DoNotOptimize(storage.GetFlags());
  }
}
BENCHMARK(BM_FlagsStorageRead)->Arg(600)->Unit(benchmark::kMicrosecond);

// Counts the pushes and the bytes the pipe would carry for them.
class CountingComponentsPage : public components::mojom::Page {
 public:
  void OnChanged(std::vector<components::mojom::ComponentPtr> list) override {
    // Packs the list back into the message's parameters and encodes them, just to learn the size.
    // This runs while the loop delivers the pushes, so its cost is in the benchmark's time.
    components::mojom::internal::Page_OnChanged_Params params;
    params.components = std::move(list);
    ++pushes;
    bytes += mojo::internal::EncodeBody(0, 0, 0, params).bytes().size();
  }
  int pushes = 0;
  size_t bytes = 0;
};

void BM_ComponentsEventBurst(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  const int count = static_cast<int>(state.range(0));
  auto source = std::make_unique<component_updater::ScriptedUpdateSource>();
  // Taken before the source moves into the service, which owns it from then on; the pointer is
  // good while the service lives.
  component_updater::ScriptedUpdateSource* scripted = source.get();
  component_updater::ComponentUpdateService service(std::move(source));
  for (int i = 0; i < count; ++i) {
    service.RegisterComponent(
        {"component" + base::NumberToString(i),
         "Component number " + base::NumberToString(i),
         base::Version("1.0." + base::NumberToString(i))});
  }
  CountingComponentsPage page;
  mojo::Receiver<components::mojom::Page> page_receiver(&page);
  mojo::Remote<components::mojom::PageHandler> remote;
  ComponentsPageHandler handler(&service,
                                page_receiver.BindNewPipeAndPassRemote(),
                                remote.BindNewPipeAndPassReceiver());
  // A request is needed to get hold of a progress callback: the loop run below lets it reach the
  // scripted source, and requests()[0] relies on that.
  service.GetOnDemandUpdater().OnDemandUpdate(
      "component0", update_client::Priority::FOREGROUND, base::DoNothing());
  task_environment.RunUntilIdle();
  const auto progress = scripted->requests()[0].progress;
  int pushes = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    page.pushes = 0;
    page.bytes = 0;
    for (int i = 0; i < count; ++i) {
      // Steps through the values 0 to 10: 100 events are nine full rounds and one more 0. The loop
      // does not run between them, so the pushes they cause are delivered together afterwards.
      progress.Run(static_cast<update_client::ComponentState>(i % 11));
    }
    task_environment.RunUntilIdle();
    pushes = page.pushes;
    bytes = page.bytes;
  }
  state.counters["pushes"] = pushes;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComponentsEventBurst)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
