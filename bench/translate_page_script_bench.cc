// The page translation script in headless Chromium on a 10,000-paragraph
// page (bench/translate_page_script_bench.mjs): one run, whose figures are
// the counters (milliseconds unless named otherwise). Needs tools/npm_ci
// for the build folder.
#include <optional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/node_script.h"
#include "base/values.h"
#include "benchmark/benchmark.h"
#include "halvex/resources/translate/page_translate_script.h"

namespace {

void BM_TranslatePageScript(benchmark::State& state) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const base::FilePath script = dir.GetPath().Append("page_translate.js");
  base::WriteFile(script, kShellTranslatePageScript);
  for (auto _ : state) {
    const base::test::NodeScriptResult run = base::test::RunNodeScript(
        base::test::SourceDir().Append("bench/translate_page_script_bench.mjs"),
        {script.value()});
    std::optional<base::Value::Dict> figures =
        run.ok() ? base::JSONReader::ReadDict(run.output) : std::nullopt;
    if (!figures) {
      state.SkipWithError((run.output + run.errors).c_str());
      return;
    }
    for (const char* name :
         {"translatePageMs", "drainMs", "writeBackUsPerBatch", "appendMs",
          "addedDrainMs", "peakHeapMb", "treeWalkerMs", "batches", "chars"}) {
      state.counters[name] = figures->FindDouble(name).value_or(-1);
    }
  }
}
BENCHMARK(BM_TranslatePageScript)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
