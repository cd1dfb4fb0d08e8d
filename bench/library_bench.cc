// Loading and saving the library at 1k, 10k and 50k entries (20 spaces, each
// nested five folders deep), each beside the bare work on the same bytes: a
// simdjson DOM parse of the file read, a plain write and a plain atomic
// write. FindNode is measured at 50k entries, where it is a linear scan;
// the record reading alone and the entries' URL parsing at 50k entries.
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "bench/bench_report.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "url/url_canon.h"

namespace halvex {
namespace {

constexpr int kSpaces = 20;
constexpr int kDepth = 5;

// A user-data folder holding a library of `entries` entries.
struct LibraryOnDisk {
  explicit LibraryOnDisk(int entries) {
    CHECK(dir.CreateUniqueTempDir());
    LibraryFixtureBuilder builder;
    std::vector<LibrarySpace> spaces =
        builder.Build(kSpaces, entries / kSpaces, kDepth);
    last_entry_id = builder.last_entry_id();
    text = LibraryObjectToText(SerializeLibrary(spaces, spaces[0].id, {}));
    CHECK(!text.empty());
    folder = dir.GetPath().Append(kLibraryFolderName);
    CHECK(base::CreateDirectory(folder));
    library_path = folder.Append(kLibraryFileName);
    CHECK(base::WriteFile(library_path, text));
  }

  base::ScopedTempDir dir;
  base::FilePath folder;
  base::FilePath library_path;
  std::string text;
  std::string last_entry_id;
};

void SetCounters(benchmark::State& state, int entries, size_t bytes) {
  state.SetItemsProcessed(state.iterations() * entries);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["entries"] = entries;
  state.counters["file_bytes"] = static_cast<double>(bytes);
  halvex_bench::ReportPeakRss(state);
}

// LoadLibraryFiles on the background sequence, then OnLoaded on the UI
// sequence (the model's own load).
void BM_Load(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  base::test::TaskEnvironment env;
  LibraryOnDisk disk(entries);
  for (auto _ : state) {
    std::unique_ptr<LibraryModel> model =
        LibraryModel::CreateForTesting(disk.dir.GetPath());
    env.RunUntilIdle();
    CHECK(model->loaded());
    CHECK_EQ(static_cast<size_t>(kSpaces), model->spaces().size());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  SetCounters(state, entries, disk.text.size());
}

// The same bytes read and parsed into a simdjson DOM, and nothing else.
void BM_BareParse(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  LibraryOnDisk disk(entries);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    std::string bytes;
    CHECK(base::ReadFileToString(disk.library_path, &bytes));
    simdjson::dom::element root;
    auto error = parser.parse(bytes).get(root);
    CHECK(!error);
    benchmark::DoNotOptimize(root);
  }
  SetCounters(state, entries, disk.text.size());
}

// The library's bytes read into records (no file read, no model), which
// is the part of the load that the record reading and URL parsing cost.
void BM_ParseLibraryText(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  LibraryOnDisk disk(entries);
  // With room for the parser's padding, as the file read leaves it.
  std::string bytes = disk.text;
  bytes.reserve(bytes.size() + 64 * 1024);
  for (auto _ : state) {
    std::optional<ParsedLibrary> parsed = ParseLibraryText(bytes);
    CHECK(parsed);
    benchmark::DoNotOptimize(parsed);
    // The records are freed untimed, as the load's model is.
    state.PauseTiming();
    parsed.reset();
    state.ResumeTiming();
  }
  SetCounters(state, entries, disk.text.size());
}

void AppendEntryUrls(const std::vector<LibraryNode>& nodes,
                     std::vector<std::string>* urls) {
  for (const LibraryNode& node : nodes) {
    if (node.is_entry()) {
      urls->push_back(node.url.spec());
    }
    AppendEntryUrls(node.children, urls);
  }
}

// The addresses of the library's entries (canonical, as the library wrote
// them) parsed into GURLs, and the same with every address canonicalised
// the full way, as all were before canonical text was recognised.
template <bool kFully>
void CanonicalizeEntryUrls(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  LibraryOnDisk disk(entries);
  std::optional<ParsedLibrary> parsed = ParseLibraryText(disk.text);
  CHECK(parsed);
  std::vector<std::string> urls;
  for (const LibrarySpace& space : parsed->spaces) {
    AppendEntryUrls(space.nodes, &urls);
  }
  for (auto _ : state) {
    for (const std::string& url : urls) {
      std::string spec;
      url::Parsed components;
      const bool valid = kFully
                             ? url::CanonicalizeFully(url, &spec, &components)
                             : url::Canonicalize(url, &spec, &components);
      benchmark::DoNotOptimize(valid);
      benchmark::DoNotOptimize(spec);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(urls.size()));
  state.counters["urls"] = static_cast<double>(urls.size());
  halvex_bench::ReportPeakRss(state);
}

void BM_CanonicalizeEntryUrls(benchmark::State& state) {
  CanonicalizeEntryUrls<false>(state);
}

void BM_CanonicalizeEntryUrlsFully(benchmark::State& state) {
  CanonicalizeEntryUrls<true>(state);
}

// Normalise, serialise and write library.json with the atomic write.
void BM_Save(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  base::test::TaskEnvironment env;
  LibraryOnDisk disk(entries);
  std::unique_ptr<LibraryModel> model =
      LibraryModel::CreateForTesting(disk.dir.GetPath());
  env.RunUntilIdle();
  CHECK(model->loaded());
  const std::string space = model->spaces()[0].id;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model->RenameSpace(space, ++round % 2 ? u"Odd" : u"Even");
    state.ResumeTiming();
    model->Save();
    env.RunUntilIdle();
  }
  SetCounters(state, entries, disk.text.size());
}

// The same bytes written with a plain write.
void BM_PlainWrite(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  LibraryOnDisk disk(entries);
  const base::FilePath path = disk.folder.Append("plain.json");
  for (auto _ : state) {
    CHECK(base::WriteFile(path, disk.text));
  }
  SetCounters(state, entries, disk.text.size());
}

// The same bytes written with the atomic write the library's save uses.
void BM_PlainAtomicWrite(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  LibraryOnDisk disk(entries);
  const base::FilePath path = disk.folder.Append("plain.json");
  for (auto _ : state) {
    CHECK(base::ImportantFileWriter::WriteFileAtomically(path, disk.text));
  }
  SetCounters(state, entries, disk.text.size());
}

// The deepest entry of the last space: the whole library is walked.
void BM_FindNode(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  base::test::TaskEnvironment env;
  LibraryOnDisk disk(entries);
  std::unique_ptr<LibraryModel> model =
      LibraryModel::CreateForTesting(disk.dir.GetPath());
  env.RunUntilIdle();
  CHECK(model->FindNode(disk.last_entry_id));
  for (auto _ : state) {
    benchmark::DoNotOptimize(model->FindNode(disk.last_entry_id));
  }
  state.SetItemsProcessed(state.iterations() * entries);
  state.counters["entries"] = entries;
}

BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_BareParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLibraryText)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanonicalizeEntryUrls)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanonicalizeEntryUrlsFully)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAtomicWrite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNode)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  std::vector<halvex_bench::Ratio> ratios;
  for (const char* size : {"1000", "10000", "50000"}) {
    const std::string arg = std::string("/") + size;
    ratios.push_back({"BM_Load" + arg, "BM_BareParse" + arg});
    ratios.push_back({"BM_Save" + arg, "BM_PlainAtomicWrite" + arg});
    ratios.push_back({"BM_Save" + arg, "BM_PlainWrite" + arg});
  }
  ratios.push_back({"BM_CanonicalizeEntryUrlsFully/50000",
                    "BM_CanonicalizeEntryUrls/50000"});
  return halvex_bench::RunWithRatios(argc, argv, ratios);
}
