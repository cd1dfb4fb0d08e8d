// Reading and writing a library-shaped JSON document of about 10 MB, beside
// a bare simdjson DOM parse of the same bytes and a DOM-building parser and
// writer (RapidJSON) on the same document.

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/values.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "rapidjson/document.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"
#include "simdjson.h"

namespace {

// Builds one library-shaped tree from a fixed seed and measures how fast base's JSON code reads
// and writes it beside simdjson and RapidJSON. Library() makes the tree on first use, and
// PrettyText() and CompactText() serialise it once each, so the read benchmarks share the same
// bytes. Each benchmark fetches its input before its loop, which keeps that one-time work out of
// the timings. main() names the pairs of benchmarks whose results are to be compared.
constexpr size_t kTargetBytes = 10 * 1000 * 1000;

// A fixed-seed generator, so every run measures the same document.
class Random {
 public:
  // A xorshift step: each call changes the state and returns it, so the order of the calls decides
  // which ids the document gets. Adding or moving a call changes all the ids after it.
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  // Must not be zero, since shifts and xors of zero stay zero and every id would be the same.
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Splits two 64-bit draws into 32, 16 and 16 bits, then 16 and 48 bits, printed as 8-4-4-4-12 hex
// digits. Only the shape is that of a UUID; no version or variant bits are set.
std::string UuidLike(Random& random) {
  const uint64_t high = random.Next();
  const uint64_t low = random.Next();
  // 32 digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx",
                static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF),
                static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

// The running number makes title and address differ per entry: n = 3 ends the address in q=21. The
// title mixes multi-byte UTF-8 with ASCII, so readers and writers have to handle both.
base::Value::Dict Entry(Random& random, int n) {
  return base::Value::Dict()
      .Set("created_at", "2024-03-01T12:34:56.789Z")
      .Set("id", "en_" + UuidLike(random))
      .Set("title", "\xE9\xA1\xB5\xE9\x9D\xA2 " + std::to_string(n) +
                        " \xE2\x80\x94 Example \xE7\xA4\xBA\xE4\xBE\x8B")
      .Set("type", "entry")
      .Set("url", "https://example.com/articles/" + std::to_string(n) +
                      "?ref=library&q=" + std::to_string(n * 7));
}

// A folder of `width` nodes; every fifth one is a subfolder down to `depth`.
base::Value::Dict Folder(Random& random, int depth, int width, int& counter) {
  base::Value::List children;
  for (int i = 0; i < width; ++i) {
    // With a width of 12 the positions 0, 5 and 10 become subfolders and the other nine entries;
    // at depth 0 all twelve are entries. Starting from depth 3 this gives 1 + 3 + 9 + 27 = 40
    // folders and 13 * 9 + 27 * 12 = 441 entries.
    if (depth > 0 && i % 5 == 0) {
      children.Append(Folder(random, depth - 1, width, counter));
    } else {
      children.Append(Entry(random, counter++));
    }
  }
  // Built after the children, so the folder's id is drawn after theirs and its title carries the
  // number of entries made so far: the first innermost folder gets 12.
  return base::Value::Dict()
      .Set("children", std::move(children))
      .Set("created_at", "2024-03-01T12:00:00.000Z")
      .Set("id", "fo_" + UuidLike(random))
      .Set("title",
           "\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9 " + std::to_string(counter))
      .Set("type", "folder");
}

const base::Value& Library() {
  // Initialised once and never freed, so the references handed out stay valid until the process
  // ends.
  static const base::Value* library = [] {
    Random random;
    // Shared by all spaces, so entry numbers don't repeat within the document.
    int counter = 0;
    base::Value::List spaces;
    size_t bytes = 0;
    // Adds whole spaces until their sizes reach the target, so the last one may overshoot it. Each
    // space is measured on its own, without the deeper indentation it has inside the full
    // document, so the final pretty text is somewhat larger than the sum.
    while (bytes < kTargetBytes) {
      base::Value::Dict space =
          base::Value::Dict()
              .Set("id", "sp_" + UuidLike(random))
              .Set("name",
                   "\xE7\xA9\xBA\xE9\x97\xB4 " + std::to_string(spaces.size()))
              .Set("nodes",
                   base::Value::List().Append(Folder(random, 3, 12, counter)))
              .Set("profile", "Default");
      bytes += base::WriteJsonWithOptions(
                   space, base::JSONWriter::OPTIONS_PRETTY_PRINT)
                   ->size();
      // Moved only after its text was measured, since the move leaves it empty.
      spaces.Append(std::move(space));
    }
    return new base::Value(base::Value::Dict()
                               .Set("active_space", "")
                               .Set("schema_version", 2)
                               .Set("spaces", std::move(spaces)));
  }();
  return *library;
}

const std::string& PrettyText() {
  static const std::string* text = new std::string(*base::WriteJsonWithOptions(
      Library(), base::JSONWriter::OPTIONS_PRETTY_PRINT));
  return *text;
}

const std::string& CompactText() {
  static const std::string* text = new std::string(*base::WriteJson(Library()));
  return *text;
}

void Read(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // The value is also destroyed within the iteration, so the time covers building and freeing
    // the tree.
    std::optional<base::Value> value = base::JSONReader::Read(text);
    CHECK(value.has_value());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["doc_bytes"] = static_cast<double>(text.size());
  halvex_bench::ReportPeakRss(state);
}

void BM_JSONReaderReadPretty(benchmark::State& state) {
  // The argument is evaluated before Read() starts its loop, so generating the document is not
  // timed.
  Read(state, PrettyText());
}
BENCHMARK(BM_JSONReaderReadPretty)->Unit(benchmark::kMillisecond);

void BM_JSONReaderReadCompact(benchmark::State& state) {
  Read(state, CompactText());
}
BENCHMARK(BM_JSONReaderReadCompact)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state, uint32_t options) {
  const base::Value& library = Library();
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> text =
        base::WriteJsonWithOptions(library, options);
    CHECK(text.has_value());
    // Throughput is based on the bytes written, so the pretty and compact rates refer to outputs
    // of different length.
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes));
  state.counters["doc_bytes"] = static_cast<double>(bytes);
  halvex_bench::ReportPeakRss(state);
}

void BM_JSONWriterPretty(benchmark::State& state) {
  Write(state, base::JSONWriter::OPTIONS_PRETTY_PRINT);
}
BENCHMARK(BM_JSONWriterPretty)->Unit(benchmark::kMillisecond);

void BM_JSONWriterCompact(benchmark::State& state) {
  // Zero sets no options, which gives the compact form.
  Write(state, 0);
}
BENCHMARK(BM_JSONWriterCompact)->Unit(benchmark::kMillisecond);

// simdjson alone: the DOM parse (with its copy into a padded buffer) of the
// same pretty text, no values built. The parser is reused, as simdjson
// recommends.
void BM_SimdjsonDomParsePretty(benchmark::State& state) {
  const std::string& text = PrettyText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element element;
    // get() returns an error code where zero means success, hence the negation. The element refers
    // to memory of the parser, so it is valid only until the next parse.
    CHECK(!parser.parse(text.data(), text.size()).get(element));
    benchmark::DoNotOptimize(element);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  // simdjson picks an implementation for the CPU at run time; the label shows which one produced
  // the result.
  state.SetLabel(simdjson::get_active_implementation()->name());
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_SimdjsonDomParsePretty)->Unit(benchmark::kMillisecond);

// The DOM-building peer: RapidJSON reads the same pretty text into its
// document (strings copied, full-precision numbers, UTF-8 validated), a new
// document each time as a new value tree is built each time above.
void BM_RapidjsonReadPretty(benchmark::State& state) {
  const std::string& text = PrettyText();
  constexpr unsigned kFlags = rapidjson::kParseFullPrecisionFlag |
                              rapidjson::kParseValidateEncodingFlag;
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse<kFlags>(text.data(), text.size());
    CHECK(!document.HasParseError());
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_RapidjsonReadPretty)->Unit(benchmark::kMillisecond);

// RapidJSON's pretty writer over its document of the same text.
void BM_RapidjsonWritePretty(benchmark::State& state) {
  const std::string& text = PrettyText();
  rapidjson::Document document;
  // Parsed once outside the loop, so its cost and flags don't affect the write timing.
  document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  CHECK(!document.HasParseError());
  size_t bytes = 0;
  for (auto _ : state) {
    // A new buffer each time, so its growth is measured, just as Write() gets a new string per
    // iteration.
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // Replaces RapidJSON's default of four spaces; the indentation is a real share of the bytes
    // counted below.
    writer.SetIndent(' ', 3);
    CHECK(document.Accept(writer));
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes));
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_RapidjsonWritePretty)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered functions exactly. In each pair base's reader or writer
  // comes first and its peer second; the compact variants have no peer here.
  return halvex_bench::RunWithRatios(
      argc, argv,
      {{"BM_JSONReaderReadPretty", "BM_RapidjsonReadPretty"},
       {"BM_JSONReaderReadPretty", "BM_SimdjsonDomParsePretty"},
       {"BM_JSONWriterPretty", "BM_RapidjsonWritePretty"}});
}
