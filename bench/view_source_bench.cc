// The view-source document of large sources: 10 MB on one line, 10 MB in
// 100k lines and 1M short lines. For each, the Halvex document, the
// platform's table, a bare pass of the tokenizer and a gumbo parse of the
// same bytes; and the highlight of a 1M-line range, walking the lines
// (as built) against finding each line again from the container.

#include <gumbo.h>
#include <sys/resource.h>

#include <cstddef>
#include <string>

#include "base/feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "benchmark/benchmark.h"
#include "third_party/blink/public/common/features.h"
#include "third_party/blink/renderer/core/html/html_view_source_document.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"
#include "third_party/blink/renderer/core/html/parser/html_view_source_parser.h"

namespace blink {
namespace {

// Builds three synthetic sources once per process and runs them through view-source documents, the
// bare tokenizer and gumbo, then times highlighting on a finished document. BuildDocument is the
// shared body of the two document benches, which differ only in the feature state set before the
// document is made. MakeSource keeps its strings for the life of the process, so benches with the
// same argument read identical bytes. Throughput is given per source byte, which makes the rows
// comparable across the sources' different sizes.
constexpr size_t kTenMegabytes = 10 * 1024 * 1024;

// The values serve as benchmark arguments, through DenseRange(0, 2), and as indexes into the array
// in MakeSource, so they have to stay 0 to 2 without gaps.
enum Source { kOneLine = 0, kHundredThousandLines = 1, kMillionShortLines = 2 };

// Fills the slot for a kind on first use and returns it afterwards; an empty string marks a slot
// not yet built. The kind must be one of the Source values, as it indexes the array unchecked.
const std::string& MakeSource(int kind) {
  static std::string sources[3];
  std::string& source = sources[kind];
  if (!source.empty()) {
    return source;
  }
  if (kind == kMillionShortLines) {
    // Nine bytes a line, so this source is 9,000,000 bytes, a little smaller than the other two.
    for (int i = 0; i < 1000000; ++i) {
      source += "<p>x</p>\n";
    }
    return source;
  }
  const std::string piece = "<a href=\"/p?q=1\" class=x>some text</a> ";
  size_t line_length = 0;
  while (source.size() < kTenMegabytes) {
    source += piece;
    line_length += piece.size();
    // A piece is 39 bytes, so a line closes after three of them, at 117 bytes plus the newline; 10
    // MiB then gives about 88,900 lines. The one-line source gets no newline at all.
    if (kind == kHundredThousandLines && line_length >= 100) {
      source += "\n";
      line_length = 0;
    }
  }
  return source;
}

// Counts the element itself and, by recursion, the elements below it; text and other nodes are
// left out. The argument must not be null.
size_t CountElements(const Element* element) {
  size_t count = 1;
  for (const auto& child : element->children()) {
    if (child->IsElement()) {
      count += CountElements(static_cast<const Element*>(child.get()));
    }
  }
  return count;
}

// The figure is the high-water mark of the whole process and never falls, so a bench that follows
// a hungrier one reports at least that one's peak.
double PeakMemoryMegabytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The old feature list has to be cleared before a new one is set. True passes no overrides and so
// relies on the feature's default state; false disables it by name.
void SetFeature(bool halvex) {
  base::FeatureList::ClearInstanceForTesting();
  base::FeatureList::InitInstance(
      "", halvex ? "" : features::kHalvexOneWindow.name);
}

void BuildDocument(benchmark::State& state, bool halvex) {
  SetFeature(halvex);
  // Converted before the loop, so the timing leaves out the change to UTF-16.
  const std::u16string source = base::UTF8ToUTF16(MakeSource(state.range(0)));
  size_t elements = 0;
  for (auto _ : state) {
    // A new document each time, also destroyed within the loop, so the time includes tearing the
    // tree down.
    HTMLViewSourceDocument document(GURL("https://a.test/p.html"),
                                    RendererPreferences(), nullptr);
    HTMLViewSourceParser parser(&document);
    parser.Append(source);
    parser.Finish();
    // The walk over the finished tree is timed too, for both kinds of document.
    elements = CountElements(document.documentElement());
    benchmark::DoNotOptimize(elements);
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["peak_mb"] = PeakMemoryMegabytes();
  // size() counts UTF-16 units, which equals the bytes here because the sources are plain ASCII.
  state.SetBytesProcessed(state.iterations() * source.size());
}

void BM_HalvexDocument(benchmark::State& state) {
  BuildDocument(state, /*halvex=*/true);
}
BENCHMARK(BM_HalvexDocument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PlatformTableDocument(benchmark::State& state) {
  BuildDocument(state, /*halvex=*/false);
}
BENCHMARK(BM_PlatformTableDocument)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

void BM_TokenizerOnly(benchmark::State& state) {
  const std::u16string source = base::UTF8ToUTF16(MakeSource(state.range(0)));
  size_t tokens = 0;
  for (auto _ : state) {
    HTMLSourceTokenizer tokenizer;
    tokens = tokenizer.Append(source).size() + tokenizer.Finish().size();
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_TokenizerOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_GumboParse(benchmark::State& state) {
  const std::string& source = MakeSource(state.range(0));
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(
        &kGumboDefaultOptions, source.data(), source.size());
    benchmark::DoNotOptimize(output);
    // Freed in each iteration with the options it was made with; otherwise the trees would pile
    // up.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_GumboParse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Highlights lines 1 to 1M of the 1M-line source.
void BM_HighlightMillionLines(benchmark::State& state) {
  // The document is built once, outside the loop, so only the selection is timed.
  SetFeature(true);
  HTMLViewSourceDocument document(GURL("https://a.test/p.html"),
                                  RendererPreferences(), nullptr);
  HTMLViewSourceParser parser(&document);
  parser.Append(base::UTF8ToUTF16(MakeSource(kMillionShortLines)));
  parser.Finish();
  const int last = document.line_count();
  for (auto _ : state) {
    document.SelectLines(1, false);
    document.SelectLines(last, true);
  }
  state.counters["lines"] = last;
}
BENCHMARK(BM_HighlightMillionLines)->Unit(benchmark::kMillisecond);

// The same range found line by line from the container, as before the
// walk; a 20k-line slice, since the whole range takes minutes.
void BM_HighlightByFindingEachLine(benchmark::State& state) {
  SetFeature(true);
  HTMLViewSourceDocument document(GURL("https://a.test/p.html"),
                                  RendererPreferences(), nullptr);
  HTMLViewSourceParser parser(&document);
  parser.Append(base::UTF8ToUTF16(MakeSource(kMillionShortLines)));
  parser.Finish();
  // The slice lies at the end of the document, where a search from the start of the container has
  // the most lines to pass.
  const int first = document.line_count() - 20000;
  for (auto _ : state) {
    for (int n = first; n <= document.line_count(); ++n) {
      // Looks the line up by its number with nothing carried over from the one before, which is
      // the cost this bench is there to show.
      document.FindLineElement(n)->SetAttribute("class", "vs-line hl");
    }
  }
  state.counters["lines"] = 20000;
}
BENCHMARK(BM_HighlightByFindingEachLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blink

BENCHMARK_MAIN();
