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
//
// Writing an import: one favorites slice of 200 positions into a library of
// 50,000 entries (with the import folder it makes, as the first slice
// does), beside the floor of 200 insertions in one library batch; one
// history slice of 1000 rows handed to a real History database and
// written, beside the floor of one history call of the same rows.
//
// A whole import: 20,000 favorites and 50,000 history rows written slice by
// slice as UI tasks, with the number of those tasks and the longest one
// (beside the 16 ms of one frame), beside the floor of all favorites in one
// library batch and all rows in one history call.
#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "bench/allocation_counter.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/service_access_type.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/import/shell_html_bookmarks.h"
#include "halvex/browser/import/shell_import_readers.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "mac/foundation/ns_property_list.h"
#include "sql/database.h"
#include "sql/statement.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

namespace {

using halvex::ShellImportData;
using halvex::ShellImportSourceKind;

// Sizes of the profiles on disk. Each browser gets the same favorites and visits, so the readings
// can be compared.
constexpr int kFavorites = 50000;
constexpr int kRecentVisits = 50000;
constexpr int kOlderVisits = 20000;
// First the least size the generated text must reach, then the place near which it is cut:
// 10,485,760 bytes.
constexpr size_t kHtmlBytes = 10 * 1024 * 1024;

// The profiles, written once under a stand-in home folder.
class Profiles {
 public:
  // Writes the files on the first call, so a benchmark has to call it before its loop. Later calls
  // return the same object and the files are not written again.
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
    // The visits are dated from the present because the history queries select by a cutoff counted
    // back from now; with fixed dates the recent ones would age out.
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
    // IsRelative=1 makes Path count from the folder of the ini file, so it has to name the same
    // Profiles/main that WriteFirefoxPlaces and firefox_places() use.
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

  // Static, since it runs before tree_ exists. The ScopedTempDir is not deleted, because its
  // destructor would remove the folder as soon as the path was returned.
  static base::FilePath MakeRoot() {
    auto* dir = new base::ScopedTempDir();
    CHECK(dir->CreateUniqueTempDir());
    return dir->GetPath();
  }

  halvex::test::ImportSourceTree tree_;
};

// The shared body of the three profile readings: the kind picks the browser, and the argument says
// whether rows come back beside the counts.
void ReadProfile(benchmark::State& state, ShellImportSourceKind kind) {
  Profiles::Get();
  const bool with_rows = state.range(0) != 0;
  ShellImportData data;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    // Assigning to data frees the previous reading inside the time. The allocation count is
    // replaced in each turn, so it is that of the last reading.
    data =
        halvex::ReadImportSource(static_cast<int32_t>(kind), "", with_rows, {});
    allocations = halvex_bench::AllocationCount() - before;
    benchmark::DoNotOptimize(data);
  }
  // ReadImportSource reports trouble through the message in its result, so an empty message is the
  // test for success. The last reading stands for the others.
  CHECK(data.message.empty()) << data.detail;
  state.counters["favorites"] = data.favorites;
  state.counters["history"] = data.history;
  state.counters["allocations"] = static_cast<double>(allocations);
  // A process's peak does not fall again, so after other benchmarks the figure includes theirs;
  // run one alone to see its own.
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
    // The folder is declared before the database, so the database closes before its files are
    // deleted. Both happen at the end of the turn and are in the time.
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
  // One copy serves the whole run; what is timed is preparing the statement, binding and stepping.
  CHECK(halvex::CopyAndOpenDatabase(HistoryDatabase(index), dir, &db));
  // In the order of HistoryDatabase's index; the two have to stay in step.
  const char* const kSql[] = {halvex::kChromiumHistorySql,
                              halvex::kFirefoxHistorySql,
                              halvex::kSafariHistorySql};
  const base::Time cutoff = base::Time::Now() - halvex::kImportHistoryWindow;
  const int64_t unix_us = cutoff.ToDeltaSinceUnixEpoch().InMicroseconds();
  int rows = 0;
  for (auto _ : state) {
    sql::Statement statement(db, kSql[index]);
    // The three queries take the cutoff in different forms, so one moment is bound in three ways:
    // as shifted microseconds, as microseconds cut to whole milliseconds, and as shifted seconds
    // in a double.
    if (index == 0) {
      statement.BindInt64(0, unix_us + INT64_C(11644473600000000));
    } else if (index == 1) {
      // The integer division drops the last three digits: 1234567 becomes 1234000.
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
  // The file is read once, ahead of the loop, so the time is that of the JSON parser without any
  // disk access.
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
  // The bytes are wrapped once, ahead of the loop, so neither reading the file nor making the
  // NSData is timed.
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
  // Both texts are made on the first call and kept. The benchmarks fetch their text before the
  // loop, so generating it is not timed.
  static const std::string* exports = [] {
    auto* texts = new std::string[2];
    int favorites = 50000;
    // Tries 50000 favorites, then 100000, 200000 and so on until the text reaches the target, so
    // the size does not depend on how long one entry is.
    do {
      texts[0] = halvex::test::HtmlBookmarksText(
          halvex::test::MakeBookmarkTree(favorites));
      favorites *= 2;
    } while (texts[0].size() < kHtmlBytes);
    // Cuts in front of the last closing DL tag that starts at or before the target, so no tag or
    // entry is split. The line below then puts a closing tag back at the end.
    texts[0].resize(texts[0].rfind("</DL>", kHtmlBytes));
    texts[0] += "</DL><p>\n";
    texts[1] = texts[0];
    for (std::string_view tag : {"</A>", "</H3>", "</DL><p>"}) {
      // Searches from the start again after each removal and stops when none is left. The pattern
      // for DL includes the paragraph tag written after it, so that goes too.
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
    // The number of top-level nodes, not of bookmarks, hence the counter's name.
    favorites = static_cast<int32_t>(data.nodes.size());
    benchmark::DoNotOptimize(data);
  }
  state.counters["top_nodes"] = favorites;
  state.SetBytesProcessed(state.iterations() * text.size());
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ReadHtmlBookmarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HtmlBookmarksTokenizer(benchmark::State& state) {
  // The tokenizer takes UTF-16, so the conversion is done ahead of the loop and not charged to it.
  const std::u16string source = base::UTF8ToUTF16(HtmlExport(state.range(0)));
  for (auto _ : state) {
    blink::HTMLSourceTokenizer tokenizer;
    size_t tokens = tokenizer.Append(source).size() + tokenizer.Finish().size();
    benchmark::DoNotOptimize(tokens);
  }
  // Counted on the UTF-8 text, as in the other two benchmarks, so the three MB/s figures stand for
  // the same bytes.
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
    // Freeing the tree is part of the measured cost. Until then its nodes point into source, so
    // the text must stay unchanged while output lives.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_HtmlBookmarksGumbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A library of 50,000 entries in 20 spaces, a profile and the importer
// over them, for the writing benchmarks.
class ImportTarget : public halvex::LibraryModel::Observer {
 public:
  // The library file has to be on disk before the model is made, because the model loads it. The
  // loop run lets the load finish, and the CHECK stops a benchmark from running over an unloaded
  // library. The observer is added last, so the load is not in changes_.
  ImportTarget() {
    CHECK(dir_.CreateUniqueTempDir());
    halvex::LibraryFixtureBuilder builder;
    // 20 spaces with kFavorites / 20 = 2500 entries each.
    const std::vector<halvex::LibrarySpace> spaces =
        builder.Build(20, kFavorites / 20, 5);
    space_id_ = spaces[0].id;
    const base::FilePath folder =
        dir_.GetPath().Append(halvex::kLibraryFolderName);
    CHECK(base::CreateDirectory(folder));
    CHECK(base::WriteFile(folder.Append(halvex::kLibraryFileName),
                          halvex::LibraryObjectToText(halvex::SerializeLibrary(
                              spaces, spaces[0].id, {}))));
    library_ = halvex::LibraryModel::CreateForTesting(dir_.GetPath());
    halvex::LibraryModel::SetForTesting(library_.get());
    env_.RunUntilIdle();
    CHECK(library_->loaded());
    const base::FilePath profile_dir = dir_.GetPath().Append("Default");
    CHECK(base::CreateDirectory(profile_dir));
    profile_ = std::make_unique<TestingProfile>(profile_dir);
    library_->AddObserver(this);
  }
  ~ImportTarget() override {
    // The order matters: the observer leaves a model that still exists, the importer is reset
    // before the profile it wrote to is destroyed, and the global pointer is cleared before the
    // library is freed. The loop runs give pending tasks a chance to finish while the task
    // environment is still there.
    library_->RemoveObserver(this);
    halvex::ShellBrowserImporter::Get()->ResetForTesting();
    profile_.reset();
    env_.RunUntilIdle();
    halvex::LibraryModel::SetForTesting(nullptr);
    library_.reset();
    env_.RunUntilIdle();
  }

  void OnLibraryChanged() override { ++changes_; }

  base::test::TaskEnvironment& env() { return env_; }
  halvex::LibraryModel& library() { return *library_; }
  Profile* profile() { return profile_.get(); }
  const std::string& space_id() const { return space_id_; }
  int64_t changes() const { return changes_; }
  history::HistoryService* history() {
    return HistoryServiceFactory::GetForProfile(
        profile_.get(), ServiceAccessType::EXPLICIT_ACCESS);
  }

 private:
  // Declared first and so destroyed last, after the library and the profile that run on it. dir_
  // follows, which keeps the files on disk until their users are gone.
  base::test::TaskEnvironment env_;
  base::ScopedTempDir dir_;
  std::unique_ptr<halvex::LibraryModel> library_;
  std::unique_ptr<TestingProfile> profile_;
  std::string space_id_;
  int64_t changes_ = 0;
};

std::vector<halvex::ShellImportNode> SliceOfEntries() {
  std::vector<halvex::ShellImportNode> nodes;
  // As many nodes as the importer writes in one slice, so importing them takes a single slice. The
  // number in each address keeps the entries distinct.
  for (size_t i = 0; i < halvex::ShellBrowserImporter::kFavoritesSlice; ++i) {
    nodes.push_back(halvex::test::Entry(
        u"Imported " + base::NumberToString16(i),
        "https://imported" + base::NumberToString(i) + ".example/"));
  }
  return nodes;
}

void BM_ImportFavoritesSlice(benchmark::State& state) {
  ImportTarget target;
  halvex::ShellBrowserImporter* importer = halvex::ShellBrowserImporter::Get();
  ShellImportData data;
  data.nodes = SliceOfEntries();
  data.favorites = static_cast<int32_t>(data.nodes.size());
  int64_t allocations = 0;
  int64_t changes = 0;
  // The importer takes its reading; each slice gets a fresh copy, made
  // outside the measured part.
  ShellImportData next = data;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    const int64_t changes_before = target.changes();
    // The call itself is what is timed: the loop runs after PauseTiming, so tasks that the
    // importer posts fall outside. The change count is read before that run as well.
    importer->WriteForTesting(
        target.profile(),
        static_cast<int32_t>(ShellImportSourceKind::kHtmlFile),
        target.space_id(), std::move(next));
    allocations = halvex_bench::AllocationCount() - before;
    changes = target.changes() - changes_before;
    state.PauseTiming();
    target.env().RunUntilIdle();
    CHECK_EQ(importer->result()->favorites, data.favorites);
    // Takes the slice back out, so each turn meets the library at its 50,000 entries and not 200
    // larger than the last one.
    importer->UndoImport();
    target.env().RunUntilIdle();
    next = data;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * data.favorites);
  state.counters["allocations"] = static_cast<double>(allocations);
  // The import folder's change and the slice's batch.
  state.counters["library_changes"] = static_cast<double>(changes);
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ImportFavoritesSlice)->Unit(benchmark::kMicrosecond);

// The floor: the same insertions into a folder in one library batch.
void BM_ImportFavoritesSliceFloor(benchmark::State& state) {
  ImportTarget target;
  const std::vector<halvex::ShellImportNode> nodes = SliceOfEntries();
  int64_t changes = 0;
  for (auto _ : state) {
    const int64_t changes_before = target.changes();
    halvex::LibraryModel& library = target.library();
    // The folder is made ahead of the batch and the entries inside it, the same two steps as in
    // the slice above, so library_changes can be compared.
    const std::string folder =
        library.AddFolder(target.space_id(), u"Floor", std::string(), -1);
    library.BeginBatch();
    for (const halvex::ShellImportNode& node : nodes) {
      benchmark::DoNotOptimize(library.AddEntry(target.space_id(), node.title,
                                                node.url, folder, -1));
    }
    library.EndBatch();
    changes = target.changes() - changes_before;
    state.PauseTiming();
    library.RemoveNode(folder);
    target.env().RunUntilIdle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(nodes.size()));
  state.counters["library_changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_ImportFavoritesSliceFloor)->Unit(benchmark::kMicrosecond);

std::vector<halvex::ShellImportHistoryRow> SliceOfHistory() {
  std::vector<halvex::ShellImportHistoryRow> rows;
  const base::Time now = base::Time::Now();
  for (size_t i = 0; i < halvex::ShellBrowserImporter::kHistorySlice; ++i) {
    // One minute apart, going back from now: row 60 is an hour old. The addresses are distinct, so
    // each row is a page of its own.
    rows.push_back(
        {GURL("https://visited" + base::NumberToString(i) + ".example/page"),
         u"Visited " + base::NumberToString16(i), 3,
         now - base::Minutes(static_cast<int>(i))});
  }
  return rows;
}

// The rows as one history call takes them.
history::URLRows ToUrlRows(
    const std::vector<halvex::ShellImportHistoryRow>& rows) {
  history::URLRows out;
  for (const halvex::ShellImportHistoryRow& row : rows) {
    history::URLRow url_row(row.url);
    url_row.title_ = row.title;
    url_row.visit_count_ = row.visit_count;
    url_row.last_visit_ = row.last_visit;
    out.push_back(std::move(url_row));
  }
  return out;
}

// One slice handed over and written to the database (the history
// sequence's transaction included).
void BM_ImportHistorySlice(benchmark::State& state) {
  ImportTarget target;
  halvex::ShellBrowserImporter* importer = halvex::ShellBrowserImporter::Get();
  ShellImportData data;
  data.history_rows = SliceOfHistory();
  // Called for its effect: the history service is created here and the loop run lets it start up,
  // so the first turn does not pay for that.
  target.history();
  target.env().RunUntilIdle();
  for (auto _ : state) {
    // data is passed as a copy, which is in the time. Nothing is undone between the turns, so from
    // the second on the same pages are handed in again, as in the floor below.
    importer->WriteForTesting(
        target.profile(), static_cast<int32_t>(ShellImportSourceKind::kChrome),
        target.space_id(), data);
    // Inside the time, unlike in the favorites slice: the write happens on the history sequence
    // after the call has returned, and it is meant to be measured.
    target.env().RunUntilIdle();
    CHECK_EQ(importer->result()->history,
             static_cast<int32_t>(data.history_rows.size()));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(data.history_rows.size()));
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ImportHistorySlice)->Unit(benchmark::kMillisecond);

// The floor: one history call with the same rows, written.
void BM_ImportHistorySliceFloor(benchmark::State& state) {
  ImportTarget target;
  // Converted once, ahead of the loop, so the floor holds the history call and the write without
  // the conversion.
  const history::URLRows rows = ToUrlRows(SliceOfHistory());
  history::HistoryService* history = target.history();
  target.env().RunUntilIdle();
  for (auto _ : state) {
    history->AddPagesWithDetails(rows, history::SOURCE_FIREFOX_IMPORTED);
    target.env().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_ImportHistorySliceFloor)->Unit(benchmark::kMillisecond);

constexpr int kWholeFavorites = 20000;
constexpr int kWholeHistory = 50000;

// One reading as a source would give it, with the totals set by hand to agree with the rows. The
// visits lie one second apart, so the oldest of 50,000 is 49,999 seconds old, just under 14 hours.
ShellImportData WholeImport() {
  ShellImportData data;
  data.nodes = halvex::test::MakeBookmarkTree(kWholeFavorites);
  data.favorites = kWholeFavorites;
  const base::Time now = base::Time::Now();
  for (int i = 0; i < kWholeHistory; ++i) {
    data.history_rows.push_back(
        {GURL("https://whole" + base::NumberToString(i) + ".example/page"),
         u"Page " + base::NumberToString16(i), 2, now - base::Seconds(i)});
  }
  data.history = kWholeHistory;
  return data;
}

// Each slice ends with a progress report and posts the next, so the time
// from one report to the next is one slice's task (with whatever else ran
// between, an upper bound).
class SliceClock : public halvex::ShellImportObserver {
 public:
  // Stays registered for its whole life, so it has to go before the importer is reset. In
  // BM_ImportWhole it is declared after the target and is therefore destroyed first.
  SliceClock() { halvex::ShellBrowserImporter::Get()->AddObserver(this); }
  ~SliceClock() override {
    halvex::ShellBrowserImporter::Get()->RemoveObserver(this);
  }
  // To be called right before an import, as the first slice is measured from here. Reports 4, 9
  // and 12 ms later give three tasks and a longest of 5 ms.
  void Start() {
    last_ = base::TimeTicks::Now();
    tasks_ = 0;
    longest_ = base::TimeDelta();
  }
  void OnImportProgress(const halvex::ShellImportProgress&) override { Tick(); }
  // The final report ticks too, so tasks() is the number of reports of both kinds.
  void OnImportDone(const halvex::ShellImportResult&) override { Tick(); }

  int tasks() const { return tasks_; }
  base::TimeDelta longest() const { return longest_; }

 private:
  void Tick() {
    const base::TimeTicks now = base::TimeTicks::Now();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    ++tasks_;
  }
  base::TimeTicks last_;
  int tasks_ = 0;
  base::TimeDelta longest_;
};

void BM_ImportWhole(benchmark::State& state) {
  ImportTarget target;
  halvex::ShellBrowserImporter* importer = halvex::ShellBrowserImporter::Get();
  const ShellImportData data = WholeImport();
  target.history();
  target.env().RunUntilIdle();
  SliceClock clock;
  ShellImportData next = data;
  int tasks = 0;
  base::TimeDelta longest;
  for (auto _ : state) {
    clock.Start();
    importer->WriteForTesting(
        target.profile(), static_cast<int32_t>(ShellImportSourceKind::kChrome),
        target.space_id(), std::move(next));
    // In the time, because the slices after the first run as posted tasks; without it the import
    // would not be finished when the results are checked.
    target.env().RunUntilIdle();
    tasks = clock.tasks();
    // The longest task over all turns, while the task count is that of the last one.
    longest = std::max(longest, clock.longest());
    state.PauseTiming();
    CHECK_EQ(importer->result()->favorites, kWholeFavorites);
    CHECK_EQ(importer->result()->history, kWholeHistory);
    // Clears the import so that the next turn writes the same amount. The reading was moved away
    // and is filled again below.
    importer->UndoImport();
    target.env().RunUntilIdle();
    next = data;
    state.ResumeTiming();
  }
  state.counters["ui_tasks"] = tasks;
  state.counters["longest_task_ms"] = longest.InSecondsF() * 1000;
  state.counters["frame_ms"] = 16;
  halvex_bench::ReportPeakRss(state);
}
// A fixed number of turns becomes part of the benchmark's name, as "/iterations:3"; the table in
// main has to spell it that way.
BENCHMARK(BM_ImportWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: every favorite in one library batch, every row in one
// history call, written.
void BM_ImportWholeFloor(benchmark::State& state) {
  ImportTarget target;
  const ShellImportData data = WholeImport();
  const history::URLRows rows = ToUrlRows(data.history_rows);
  history::HistoryService* history = target.history();
  target.env().RunUntilIdle();
  halvex::LibraryModel& library = target.library();
  for (auto _ : state) {
    const std::string folder =
        library.AddFolder(target.space_id(), u"Floor", std::string(), -1);
    library.BeginBatch();
    // A std::function, because a lambda cannot name itself: the body calls add through the
    // captured reference.
    std::function<void(const std::vector<halvex::ShellImportNode>&,
                       const std::string&)>
        add = [&](const std::vector<halvex::ShellImportNode>& nodes,
                  const std::string& parent) {
          for (const halvex::ShellImportNode& node : nodes) {
            // The folder is added first, and the id that AddFolder returns becomes the parent of
            // its children. This repeats for folders within folders.
            if (node.is_folder) {
              add(node.children,
                  library.AddFolder(target.space_id(), node.title, parent, -1));
            } else {
              library.AddEntry(target.space_id(), node.title, node.url, parent,
                               -1);
            }
          }
        };
    add(data.nodes, folder);
    library.EndBatch();
    history->AddPagesWithDetails(rows, history::SOURCE_FIREFOX_IMPORTED);
    target.env().RunUntilIdle();
    state.PauseTiming();
    // Takes the favorites out again, so that the library does not grow by 20,000 in each turn.
    library.RemoveNode(folder);
    target.env().RunUntilIdle();
    state.ResumeTiming();
  }
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ImportWholeFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Used instead of BENCHMARK_MAIN because Profiles adds a switch to the command line, which must be
// initialized first.
int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  // Each pair names a benchmark and the one it is held against. The names have to be those the
  // library forms, with an argument as "/0" and a fixed iteration count as "/iterations:3".
  return halvex_bench::RunWithRatios(
      argc, argv,
      {{"BM_ReadHtmlBookmarks/0", "BM_HtmlBookmarksTokenizer/0"},
       {"BM_ReadHtmlBookmarks/0", "BM_HtmlBookmarksGumbo/0"},
       {"BM_ReadHtmlBookmarks/1", "BM_HtmlBookmarksGumbo/1"},
       {"BM_ImportFavoritesSlice", "BM_ImportFavoritesSliceFloor"},
       {"BM_ImportHistorySlice", "BM_ImportHistorySliceFloor"},
       {"BM_ImportWhole/iterations:3", "BM_ImportWholeFloor/iterations:3"}});
}
