// The store page script: building its text for one injection, in both UI
// languages' labels.
//
// `store_script_bench --write_script=FILE` writes the English script for
// bench/store_script_compare.mjs, which times its apply pass in jsdom, and
// exits.

#include <fstream>
#include <string>
#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_store_page_rewriter.h"

namespace halvex {
namespace {

void BM_BuildStorePageScript(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string script =
        BuildStorePageScript(u"Add to Halvex", u"Remove from Halvex");
    benchmark::DoNotOptimize(script);
  }
}
BENCHMARK(BM_BuildStorePageScript)->Unit(benchmark::kMicrosecond);

bool WriteScript(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << base::UTF16ToUTF8(
      BuildStorePageScript(u"Add to Halvex", u"Remove from Halvex"));
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  return halvex_bench::RunOrWrite(argc, argv,
                                  "--write_script=", &halvex::WriteScript);
}
