// The credits page's parser on the built credits page (the copyright files
// of the linked packages), beside a gumbo tokenising of the same bytes:
// milliseconds per parse and the process's peak resident size. The parser
// searches each entry block only up to the next block's start.

#include <gumbo.h>
#include <sys/resource.h>

#include <string>

#include "benchmark/benchmark.h"
#include "chrome/grit/credits_resources.h"
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

const std::string& CreditsPage() {
  static const std::string* const page = [] {
    ui::ResourceBundle::AddDataResources(GetChromeCreditsDataResources());
    return new std::string(std::string(ui::ResourceBundle::GetRawDataResource(
                               IDR_ABOUT_CREDITS_HTML)) +
                           "</body>\n</html>\n");
  }();
  return *page;
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_ParseCreditsHtml(benchmark::State& state) {
  const std::string& page = CreditsPage();
  size_t entries = 0;
  for (auto _ : state) {
    entries = halvex::ParseCreditsHtml(page).size();
    benchmark::DoNotOptimize(entries);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
}
BENCHMARK(BM_ParseCreditsHtml)->Unit(benchmark::kMillisecond);

void BM_GumboTokeniseCredits(benchmark::State& state) {
  const std::string& page = CreditsPage();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions,
                                                   page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
}
BENCHMARK(BM_GumboTokeniseCredits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
