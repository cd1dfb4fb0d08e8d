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
  constexpr std::string_view kWriteFlag = "--write_script=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kWriteFlag)) {
      return halvex::WriteScript(std::string(arg.substr(kWriteFlag.size())))
                 ? 0
                 : 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
