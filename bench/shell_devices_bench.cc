// The devices layer's record build, run on every refresh: 10 other devices
// of 500 tabs each, with the default expansion (the newest device open) and
// with every device expanded (5,010 rows), in µs per rebuild.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Times how long the devices layer takes to turn a fixed set of device snapshots into rows.
// DevicesWorld builds the data once: a library on temporary files, ten snapshots handed straight
// to DeviceTabs, and a layer that reads both. Rebuild then calls BuildLayer in the timed loop and
// reports the row count and the mean time. The two benchmarks differ only in whether the remaining
// devices are expanded before timing starts.
constexpr int kDevices = 10;
constexpr int kTabsPerDevice = 500;

// Left-pads n with zeros, so Padded(7, 8) gives "00000007". The number must not have more digits
// than width: the subtraction is unsigned and would wrap to a huge count.
std::string Padded(int n, size_t width) {
  std::string digits = base::NumberToString(n);
  return std::string(width - digits.size(), '0') + digits;
}

class CountingDelegate : public ShellDeviceTabsLayer::Delegate {
 public:
  explicit CountingDelegate(std::string space) : space_(std::move(space)) {}
  std::string GetActiveSpaceId() override { return space_; }
  int OpenUrl(const GURL&, bool) override { return 0; }
  bool ShowOpenedTab(int, bool) override { return false; }
  void RevealEntry(const std::string&) override {}
  void OpenSyncSettings() override {}
  void SetDeviceLayer(const ShellDeviceLayer& layer) override {
    rows_ = layer.rows.size();
  }
  size_t rows() const { return rows_; }

 private:
  std::string space_;
  size_t rows_ = 0;
};

// A library with a sync folder, the device tabs over it holding 10
// devices' snapshots, and a layer over both.
struct DevicesWorld {
  // The order matters: the folder and device files are on disk before the model is created, and
  // the space is created only once the library has loaded.
  DevicesWorld() {
    CHECK(temp_dir.CreateUniqueTempDir());
    const base::FilePath user_data = temp_dir.GetPath().Append("user data");
    const base::FilePath library_folder = user_data.Append(kLibraryFolderName);
    const base::FilePath sync_folder = temp_dir.GetPath().Append("Sync");
    CHECK(base::CreateDirectory(library_folder));
    CHECK(base::CreateDirectory(sync_folder.Append("tabs")));
    CHECK(base::WriteFile(
        library_folder.Append(kLocationFileName),
        "{\"folder\":\"" + sync_folder.value() + "\",\"layout\":2}"));
    CHECK(base::WriteFile(library_folder.Append(kDeviceFileName),
                          "{\"id\":\"dv_0123abcd-4ef\"}"));
    library = LibraryModel::CreateForTesting(user_data);
    device_tabs = DeviceTabs::CreateForTesting(library.get());
    // Runs the queued loading tasks, so that the check below sees a finished load.
    env.RunUntilIdle();
    CHECK(library->loaded());

    // The snapshots are passed in memory under the sync folder's name; no snapshot file is
    // written.
    DeviceSnapshotRead read;
    read.folder = sync_folder;
    for (int d = 0; d < kDevices; ++d) {
      const std::string id = "dv_" + Padded(d, 8) + "-000";
      base::DictValue snapshot;
      snapshot.Set("schema", 1);
      snapshot.Set("name", "Device " + base::NumberToString(d));
      // Device 0 is one hour old and device 9 ten hours, so a lower index means a newer device.
      snapshot.Set("updated_at",
                   FormatSnapshotTime(base::Time::Now() - base::Hours(d + 1)));
      snapshot.Set("platform", "mac");
      base::ListValue tabs;
      for (int t = 0; t < kTabsPerDevice; ++t) {
        base::DictValue tab;
        tab.Set("id", "tb_" + Padded(t, 12));
        tab.Set("url", "https://site" + base::NumberToString(t) +
                           ".example/page/" + base::NumberToString(d));
        tab.Set("title",
                "A page title of ordinary length " + base::NumberToString(t));
        // Fifty tabs to a window: tabs 0 to 49 are in window 1, tab 499 in window 10.
        tab.Set("window", t / 50 + 1);
        tabs.Append(std::move(tab));
      }
      snapshot.Set("tabs", std::move(tabs));
      const std::string file = id + kTabSnapshotSuffix;
      read.stamps[file] = "1:1";
      read.snapshots[file] = std::move(snapshot);
    }
    device_tabs->OnSnapshotsRead(std::move(read));
    // Stops the run if a snapshot was not taken in, as the figures would then describe a smaller
    // list.
    CHECK_EQ(static_cast<size_t>(kDevices), device_tabs->devices().size());

    delegate = std::make_unique<CountingDelegate>(
        library->CreateSpace(u"Work", "", "", ""));
    layer = std::make_unique<ShellDeviceTabsLayer>(
        delegate.get(), device_tabs.get(), library.get());
  }

  // Tears down users before what they were given pointers to, then runs leftover tasks while the
  // temporary folder still exists.
  ~DevicesWorld() {
    layer.reset();
    device_tabs.reset();
    library.reset();
    env.RunUntilIdle();
  }

  // Declared first, so it outlives every other member.
  base::test::TaskEnvironment env{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir;
  std::unique_ptr<LibraryModel> library;
  std::unique_ptr<DeviceTabs> device_tabs;
  std::unique_ptr<CountingDelegate> delegate;
  std::unique_ptr<ShellDeviceTabsLayer> layer;
};

void Rebuild(benchmark::State& state, bool expand_all) {
  DevicesWorld world;
  if (expand_all) {
    world.layer->SetOpen(true);
    // Starts at 1 because device 0, the newest, is already open by default. The row id is "d:"
    // plus the device id built in DevicesWorld, so the two formats must change together.
    for (int d = 1; d < kDevices; ++d) {
      world.layer->ActivateRow("d:dv_" + Padded(d, 8) + "-000", false);
    }
  }
  size_t rows = 0;
  // A real clock is needed here, since base's clocks are mocked by the task environment and would
  // stand still.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ShellDeviceLayer layer = world.layer->BuildLayer();
    rows = layer.rows.size();
    benchmark::DoNotOptimize(layer);
  }
  // The span also covers destroying each built layer at the end of its iteration.
  const double elapsed_us = std::chrono::duration<double, std::micro>(
                                std::chrono::steady_clock::now() - start)
                                .count();
  state.counters["devices"] = kDevices;
  state.counters["tabs_per_device"] = kTabsPerDevice;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["us_per_rebuild"] =
      elapsed_us / static_cast<double>(state.iterations());
}

void BM_DevicesBuildLayer(benchmark::State& state) {
  Rebuild(state, /*expand_all=*/false);
}
BENCHMARK(BM_DevicesBuildLayer)->Unit(benchmark::kMicrosecond);

void BM_DevicesBuildLayerAllExpanded(benchmark::State& state) {
  Rebuild(state, /*expand_all=*/true);
}
BENCHMARK(BM_DevicesBuildLayerAllExpanded)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
