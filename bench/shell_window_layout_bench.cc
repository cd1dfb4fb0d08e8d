// The window layout file: the latency of one atomic write; the writes a
// minute of sync churn (a change every 100 ms) costs when every change is
// saved as the window saves it, beside a writer that debounces by 1 s; and
// a hostile 10 MB file (100k members in the spaces map, padded with long
// strings) read by the layout reader over base JSON, beside RapidJSON and
// nlohmann::json parsing the same bytes. Figures: us_per_write,
// writes_per_minute and ms_per_minute, bytes_per_second.

#include <string>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/strcat.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "nlohmann/json.hpp"
#include "rapidjson/document.h"

namespace halvex {
namespace {

ShellWindowLayout SampleLayout(int spaces) {
  ShellWindowLayout layout;
  layout.pinned = false;
  layout.box_width = 640;
  layout.box_height = 480;
  for (int i = 0; i < spaces; ++i) {
    layout.spaces["sp_" + std::to_string(i)] = i % 2 == 0;
  }
  return layout;
}

void BM_LayoutAtomicWrite(benchmark::State& state) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const base::FilePath path =
      dir.GetPath().Append("Halvex").Append("window-layout.json");
  ShellWindowLayout layout = SampleLayout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    layout.pinned = !layout.pinned;
    benchmark::DoNotOptimize(WriteShellWindowLayoutFile(path, layout));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["us_per_write"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutAtomicWrite)->Arg(0)->Arg(50);

// One simulated minute per iteration: 600 changes, 100 ms apart. Argument
// 0 saves every change; 1 writes the latest state 1 s after the first
// change not yet written, as a debouncing writer does.
void BM_LayoutWritesUnderChurn(benchmark::State& state) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const base::FilePath path =
      dir.GetPath().Append("Halvex").Append("window-layout.json");
  const bool debounced = state.range(0) == 1;
  ShellWindowLayout layout = SampleLayout(20);
  int64_t writes = 0;
  for (auto _ : state) {
    int64_t due_ms = -1;
    for (int64_t now_ms = 0; now_ms < 60000; now_ms += 100) {
      layout.box_width = static_cast<int32_t>(now_ms % 1000);
      if (!debounced) {
        WriteShellWindowLayoutFile(path, layout);
        ++writes;
        continue;
      }
      if (due_ms >= 0 && now_ms >= due_ms) {
        WriteShellWindowLayoutFile(path, layout);
        ++writes;
        due_ms = -1;
      }
      if (due_ms < 0) {
        due_ms = now_ms + 1000;
      }
    }
  }
  state.counters["writes_per_minute"] =
      static_cast<double>(writes) / static_cast<double>(state.iterations());
  state.counters["ms_per_minute"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 1e3,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutWritesUnderChurn)->Arg(0)->Arg(1)->Iterations(3);

const std::string& HostileText() {
  static const std::string* const text = [] {
    auto* out =
        new std::string(R"({"sidebar": {"pinned": false}, "spaces": {)");
    const std::string pad(60, 'x');
    for (int i = 0; out->size() < 10 * 1024 * 1024; ++i) {
      base::StrAppend(
          out, {i ? "," : "", "\"sp_", std::to_string(i),
                "\": {\"library_collapsed\": true, \"pad\": \"", pad, "\"}"});
    }
    out->append("}}");
    return out;
  }();
  return *text;
}

void ReportBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(HostileText().size()));
}

void BM_HostileLayoutParseBaseJson(benchmark::State& state) {
  const std::string& text = HostileText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseShellWindowLayout(text));
  }
  ReportBytes(state);
}
BENCHMARK(BM_HostileLayoutParseBaseJson)->Unit(benchmark::kMillisecond);

void BM_HostileLayoutParseRapidJson(benchmark::State& state) {
  const std::string& text = HostileText();
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(document.HasParseError());
  }
  ReportBytes(state);
}
BENCHMARK(BM_HostileLayoutParseRapidJson)->Unit(benchmark::kMillisecond);

void BM_HostileLayoutParseNlohmann(benchmark::State& state) {
  const std::string& text = HostileText();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(value.is_discarded());
  }
  ReportBytes(state);
}
BENCHMARK(BM_HostileLayoutParseNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
