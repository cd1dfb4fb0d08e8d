// Reading other browsers' profiles for an import: Chrome, Firefox and
// Safari profiles of 50,000 favorites, 50,000 recent and 20,000 older
// visits, read for counts only (/0) and with rows (/1). Beside them the
// parts alone: the bare copy of the history database, the bare history
// query on a copy (the floor: rows stepped, nothing converted) and the bare
// parse of the bookmark file; together they split a reading's wall time
// into copy, query and parse. Each reports the process's peak memory and
// the allocations of one reading.
//
// HTML bookmark files: a 10 MB export (/0) and the same with every closing
// A, H3 and DL tag dropped (/1), in MB/s, beside the platform's HTML
// tokenizer and gumbo on the same bytes.
#include <gumbo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "bench/allocation_counter.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/shell_html_bookmarks.h"
#include "halvex/browser/import/shell_import_readers.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "mac/foundation/ns_property_list.h"
#include "sql/database.h"
#include "sql/statement.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

namespace {

using halvex::ShellImportData;
using halvex::ShellImportSourceKind;

constexpr int kFavorites = 50000;
constexpr int kRecentVisits = 50000;
constexpr int kOlderVisits = 20000;
constexpr size_t kHtmlBytes = 10 * 1024 * 1024;

// The profiles, written once under a stand-in home folder.
class Profiles {
 public:
  static Profiles& Get() {
    static Profiles* profiles = new Profiles();
    return *profiles;
  }

  const halvex::test::ImportSourceTree& tree() const { return tree_; }
  base::FilePath firefox_places() const {
    return tree_.FirefoxProfileDir(base::FilePath("Profiles/main"))
        .Append("places.sqlite");
  }

 private:
  Profiles() : tree_(MakeRoot()) {
    const std::vector<halvex::ShellImportNode> nodes =
        halvex::test::MakeBookmarkTree(kFavorites);
    const std::vector<halvex::test::ImportHistoryEntry> history =
        halvex::test::MakeHistory(kRecentVisits, kOlderVisits,
                                  base::Time::Now());
    halvex::test::ChromiumRoots chromium;
    chromium.bookmark_bar = nodes;
    halvex::test::FirefoxRoots firefox;
    firefox.toolbar = nodes;
    CHECK(tree_.WriteChromiumBookmarks(ShellImportSourceKind::kChrome,
                                       "Default", chromium));
    CHECK(tree_.WriteChromiumHistory(ShellImportSourceKind::kChrome, "Default",
                                     history));
    CHECK(tree_.WriteProfilesIni(
        "[Profile0]\nName=main\nIsRelative=1\nPath=Profiles/main\n"
        "Default=1\n"));
    CHECK(tree_.WriteFirefoxPlaces(base::FilePath("Profiles/main"), firefox,
                                   history));
    CHECK(tree_.WriteSafariBookmarks(
        {halvex::test::Folder(u"BookmarksBar", nodes)}));
    CHECK(tree_.WriteSafariHistory(history));
    base::CommandLine::ForCurrentProcess()->AppendSwitchPath(
        halvex::switches::kHalvexImportRootForTesting, tree_.root());
  }

  static base::FilePath MakeRoot() {
    auto* dir = new base::ScopedTempDir();
    CHECK(dir->CreateUniqueTempDir());
    return dir->GetPath();
  }

  halvex::test::ImportSourceTree tree_;
};

void ReadProfile(benchmark::State& state, ShellImportSourceKind kind) {
  Profiles::Get();
  const bool with_rows = state.range(0) != 0;
  ShellImportData data;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    data =
        halvex::ReadImportSource(static_cast<int32_t>(kind), "", with_rows, {});
    allocations = halvex_bench::AllocationCount() - before;
    benchmark::DoNotOptimize(data);
  }
  CHECK(data.message.empty()) << data.detail;
  state.counters["favorites"] = data.favorites;
  state.counters["history"] = data.history;
  state.counters["allocations"] = static_cast<double>(allocations);
  halvex_bench::ReportPeakRss(state);
}

void BM_ReadChromiumProfile(benchmark::State& state) {
  ReadProfile(state, ShellImportSourceKind::kChrome);
}
BENCHMARK(BM_ReadChromiumProfile)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ReadFirefoxProfile(benchmark::State& state) {
  ReadProfile(state, ShellImportSourceKind::kFirefox);
}
BENCHMARK(BM_ReadFirefoxProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadSafariProfile(benchmark::State& state) {
  ReadProfile(state, ShellImportSourceKind::kSafari);
}
BENCHMARK(BM_ReadSafariProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// /0 Chrome's History, /1 Firefox's places.sqlite, /2 Safari's History.db.
base::FilePath HistoryDatabase(int index) {
  const Profiles& profiles = Profiles::Get();
  switch (index) {
    case 0:
      return profiles.tree()
          .ChromiumProfileDir(ShellImportSourceKind::kChrome, "Default")
          .Append("History");
    case 1:
      return profiles.firefox_places();
    default:
      return profiles.tree().SafariDir().Append("History.db");
  }
}

void BM_CopyHistoryDatabase(benchmark::State& state) {
  const base::FilePath path = HistoryDatabase(state.range(0));
  for (auto _ : state) {
    base::ScopedTempDir dir;
    CHECK(dir.CreateUniqueTempDir());
    sql::Database db;
    CHECK(halvex::CopyAndOpenDatabase(path, dir, &db));
  }
  int64_t size = 0;
  base::GetFileSize(path, &size);
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_CopyHistoryDatabase)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

void BM_QueryHistoryFloor(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  sql::Database db;
  CHECK(halvex::CopyAndOpenDatabase(HistoryDatabase(index), dir, &db));
  const char* const kSql[] = {halvex::kChromiumHistorySql,
                              halvex::kFirefoxHistorySql,
                              halvex::kSafariHistorySql};
  const base::Time cutoff = base::Time::Now() - halvex::kImportHistoryWindow;
  const int64_t unix_us = cutoff.ToDeltaSinceUnixEpoch().InMicroseconds();
  int rows = 0;
  for (auto _ : state) {
    sql::Statement statement(db, kSql[index]);
    if (index == 0) {
      statement.BindInt64(0, unix_us + INT64_C(11644473600000000));
    } else if (index == 1) {
      statement.BindInt64(0, unix_us / 1000 * 1000);
    } else {
      statement.BindDouble(0, cutoff.InSecondsFSinceUnixEpoch() - 978307200.0);
    }
    statement.BindInt(1, halvex::kMaxImportHistoryRows);
    rows = 0;
    while (statement.Step()) {
      ++rows;
    }
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryHistoryFloor)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

void BM_ParseChromiumBookmarks(benchmark::State& state) {
  std::string text;
  CHECK(halvex::ReadImportFile(
            Profiles::Get()
                .tree()
                .ChromiumProfileDir(ShellImportSourceKind::kChrome, "Default")
                .Append("Bookmarks"),
            &text) == base::RegularFileRead::kRead);
  for (auto _ : state) {
    auto value = base::JSONReader::ReadAndReturnValueWithError(
        text, base::JSON_PARSE_RFC, 200);
    CHECK(value.has_value());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseChromiumBookmarks)->Unit(benchmark::kMillisecond);

void BM_ParseSafariBookmarks(benchmark::State& state) {
  std::string bytes;
  CHECK(halvex::ReadImportFile(
            Profiles::Get().tree().SafariDir().Append("Bookmarks.plist"),
            &bytes) == base::RegularFileRead::kRead);
  mac::Strong<NSData> data = NSData::dataWithBytes(bytes);
  for (auto _ : state) {
    mac::Strong<NSObject> list =
        NSPropertyListSerialization::propertyListWithData(
            data.get(), NSPropertyListImmutable, nullptr, nullptr);
    CHECK(list);
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseSafariBookmarks)->Unit(benchmark::kMillisecond);

// /0 a well-formed export of about 10 MB; /1 the same without closing tags.
const std::string& HtmlExport(int damaged) {
  static const std::string* exports = [] {
    auto* texts = new std::string[2];
    int favorites = 50000;
    do {
      texts[0] = halvex::test::HtmlBookmarksText(
          halvex::test::MakeBookmarkTree(favorites));
      favorites *= 2;
    } while (texts[0].size() < kHtmlBytes);
    texts[0].resize(texts[0].rfind("</DL>", kHtmlBytes));
    texts[0] += "</DL><p>\n";
    texts[1] = texts[0];
    for (std::string_view tag : {"</A>", "</H3>", "</DL><p>"}) {
      for (size_t at; (at = texts[1].find(tag)) != std::string::npos;) {
        texts[1].erase(at, tag.size());
      }
    }
    return texts;
  }();
  return exports[damaged];
}

void BM_ReadHtmlBookmarks(benchmark::State& state) {
  const std::string& text = HtmlExport(state.range(0));
  int32_t favorites = 0;
  for (auto _ : state) {
    ShellImportData data;
    CHECK(halvex::ReadHtmlBookmarkText(text, &data));
    favorites = static_cast<int32_t>(data.nodes.size());
    benchmark::DoNotOptimize(data);
  }
  state.counters["top_nodes"] = favorites;
  state.SetBytesProcessed(state.iterations() * text.size());
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ReadHtmlBookmarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HtmlBookmarksTokenizer(benchmark::State& state) {
  const std::u16string source = base::UTF8ToUTF16(HtmlExport(state.range(0)));
  for (auto _ : state) {
    blink::HTMLSourceTokenizer tokenizer;
    size_t tokens = tokenizer.Append(source).size() + tokenizer.Finish().size();
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(state.iterations() *
                          HtmlExport(state.range(0)).size());
}
BENCHMARK(BM_HtmlBookmarksTokenizer)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_HtmlBookmarksGumbo(benchmark::State& state) {
  const std::string& source = HtmlExport(state.range(0));
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(
        &kGumboDefaultOptions, source.data(), source.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_HtmlBookmarksGumbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  return halvex_bench::RunWithRatios(
      argc, argv,
      {{"BM_ReadHtmlBookmarks/0", "BM_HtmlBookmarksTokenizer/0"},
       {"BM_ReadHtmlBookmarks/0", "BM_HtmlBookmarksGumbo/0"},
       {"BM_ReadHtmlBookmarks/1", "BM_HtmlBookmarksGumbo/1"}});
}
