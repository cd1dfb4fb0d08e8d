// Benchmarks of the command bar model: one keystroke of a word typed letter
// by letter through the results sink (with the history answer), beside a
// plain SQLite LIKE scan of the same history file; remembering a choice at
// the cap; pruning choices for a large history deletion; and the site
// search offer over many engines; and the keystroke over a library of
// 100,000 favorites.
//
// Corpus: 100,000 history rows in SQLite, 1,000 tabs, 10,000 favorites; a
// fifth of all titles are Chinese. The large library: 100,000 favorites,
// 1,000 tabs and 1,000 history rows, titled alike.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "bench/allocation_counter.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_memory.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/test/command_bar_test_environment.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace halvex {
namespace {

constexpr int kHistoryRows = 100000;
constexpr int kTabs = 1000;
constexpr int kFavorites = 10000;
constexpr int kLargeLibraryFavorites = 100000;

const char16_t* const kLatinWords[] = {
    u"history", u"news",    u"report", u"guide", u"travel", u"recipes",
    u"music",   u"weather", u"maps",   u"code",  u"review", u"market"};
const char16_t* const kChineseWords[] = {u"北京", u"新闻", u"历史", u"天气",
                                         u"旅行", u"音乐", u"地图", u"市场"};

std::u16string Title(int i) {
  if (i % 5 == 0) {
    return std::u16string(kChineseWords[i % 8]) + kChineseWords[(i / 8) % 8] +
           base::NumberToString16(i);
  }
  return std::u16string(kLatinWords[i % 12]) + u" " +
         kLatinWords[(i / 12) % 12] + u" " + base::NumberToString16(i);
}

std::string Url(const char* kind, int i) {
  return "https://site" + base::NumberToString(i % 997) + ".example/" + kind +
         "/" + base::NumberToString(i);
}

// The task environment of every corpus.
base::test::TaskEnvironment& SharedTaskEnvironment() {
  static base::test::TaskEnvironment* environment =
      new base::test::TaskEnvironment();
  return *environment;
}

// A profile with favorites, tabs and history; building it takes a while.
struct Corpus {
  Corpus(int favorites, int tabs, int history_rows) {
    CHECK(temp_dir.CreateUniqueTempDir());
    env = std::make_unique<CommandBarTestEnvironment>(temp_dir.GetPath());
    task_environment.RunUntilIdle();
    LibraryModel& library = env->library();
    library.BeginBatch();
    std::string space = library.CreateSpace(u"Work", "Default", "", "blue");
    std::string home = library.CreateSpace(u"Home", "Default", "", "red");
    for (int i = 0; i < favorites; ++i) {
      library.AddEntry(i % 2 ? space : home, Title(i + 7), GURL(Url("fav", i)),
                       "", -1);
    }
    library.EndBatch();
    env->context.space_id = space;
    for (int i = 0; i < tabs; ++i) {
      env->AddTab(Url("tab", i), Title(i + 3), i % 3 ? space : home, i == 0);
    }
    env->AddEngine(u"web", u"Web", "https://web.example/?q={searchTerms}",
                   true);
    for (int i = 0; i < history_rows; ++i) {
      env->AddHistory(Url("page", i), Title(i), i % 7 == 0);
      if (i % 5000 == 0) {
        task_environment.RunUntilIdle();
      }
    }
    task_environment.RunUntilIdle();
  }

  base::test::TaskEnvironment& task_environment = SharedTaskEnvironment();
  base::ScopedTempDir temp_dir;
  std::unique_ptr<CommandBarTestEnvironment> env;
};

// One process-wide instance of each.
Corpus& GetCorpus() {
  static Corpus* corpus = new Corpus(kFavorites, kTabs, kHistoryRows);
  return *corpus;
}

Corpus& GetLargeLibraryCorpus() {
  static Corpus* corpus = new Corpus(kLargeLibraryFavorites, kTabs, 1000);
  return *corpus;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  size_t index =
      static_cast<size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

// The word typed letter by letter, over and over, the bar opened afresh
// before each first letter.
const std::u16string kTypedWord = u"history news";

// The time and allocations of each keystroke.
struct Keystrokes {
  std::vector<double> us;
  int64_t allocations = 0;
  size_t letter = 0;
};

// Types the next letter through the model and its results sink; returns the
// text typed so far.
std::u16string TypeNextLetter(Corpus& corpus, Keystrokes& keystrokes) {
  keystrokes.letter = keystrokes.letter % kTypedWord.size() + 1;
  if (keystrokes.letter == 1) {
    corpus.env->model().Reset();
  }
  std::u16string text = kTypedWord.substr(0, keystrokes.letter);
  corpus.env->published.clear();
  int64_t allocations_before = halvex_bench::AllocationCount();
  auto start = std::chrono::steady_clock::now();
  corpus.env->model().UpdateQuery(text, kCommandBarModeSearch, false);
  corpus.task_environment.RunUntilIdle();
  auto end = std::chrono::steady_clock::now();
  keystrokes.allocations +=
      halvex_bench::AllocationCount() - allocations_before;
  keystrokes.us.push_back(
      std::chrono::duration<double, std::micro>(end - start).count());
  benchmark::DoNotOptimize(corpus.env->published);
  return text;
}

// Sets p50_us, p99_us and allocs_per_keystroke; returns the median.
double ReportKeystrokes(benchmark::State& state, const Keystrokes& keystrokes) {
  const double p50 = Percentile(keystrokes.us, 0.5);
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = Percentile(keystrokes.us, 0.99);
  state.counters["allocs_per_keystroke"] =
      static_cast<double>(keystrokes.allocations) /
      static_cast<double>(std::max<size_t>(keystrokes.us.size(), 1));
  return p50;
}

void BM_CommandBarKeystroke(benchmark::State& state) {
  Corpus& corpus = GetCorpus();
  sql::Database scan_db;
  CHECK(scan_db.Open(corpus.temp_dir.GetPath().Append("Default").Append(
      history::kHistoryFilename)));
  Keystrokes keystrokes;
  std::vector<double> scan_us;
  corpus.env->model().Reset();
  for (auto _ : state) {
    std::u16string text = TypeNextLetter(corpus, keystrokes);

    state.PauseTiming();
    // The plain scan of the same file for the same text, beside it.
    auto scan_start = std::chrono::steady_clock::now();
    sql::Statement scan(scan_db,
                        "SELECT count(*) FROM urls WHERE url LIKE ? OR title "
                        "LIKE ?");
    const std::string pattern =
        base::StrCat({"%", base::UTF16ToUTF8(text), "%"});
    scan.BindString(0, pattern);
    scan.BindString(1, pattern);
    CHECK(scan.Step());
    benchmark::DoNotOptimize(scan.ColumnInt64(0));
    auto scan_end = std::chrono::steady_clock::now();
    scan_us.push_back(
        std::chrono::duration<double, std::micro>(scan_end - scan_start)
            .count());
    state.ResumeTiming();
  }
  const double p50 = ReportKeystrokes(state, keystrokes);
  const double scan_p50 = Percentile(scan_us, 0.5);
  state.counters["like_scan_p50_us"] = scan_p50;
  state.counters["keystroke_to_like_scan"] = scan_p50 > 0 ? p50 / scan_p50 : 0;
}
BENCHMARK(BM_CommandBarKeystroke)->Unit(benchmark::kMicrosecond);

// The same typing over 100,000 favorites, the library unchanged: the model
// keeps the favorites' candidates and their prepared texts from one
// keystroke to the next. `afresh` makes every candidate again and ranks it
// with RankCandidates on each keystroke, as the model did before it kept
// them.
void TypeOverLargeLibrary(benchmark::State& state, bool afresh) {
  Corpus& corpus = GetLargeLibraryCorpus();
  Keystrokes keystrokes;
  corpus.env->model().set_rank_afresh_for_testing(afresh);
  corpus.env->model().Reset();
  for (auto _ : state) {
    TypeNextLetter(corpus, keystrokes);
  }
  corpus.env->model().set_rank_afresh_for_testing(false);
  ReportKeystrokes(state, keystrokes);
  state.counters["candidates"] = kLargeLibraryFavorites + kTabs;
  halvex_bench::ReportPeakRss(state);
}

void BM_CommandBarKeystrokeLargeLibrary(benchmark::State& state) {
  TypeOverLargeLibrary(state, /*afresh=*/false);
}
void BM_CommandBarKeystrokeLargeLibraryRankedAfresh(benchmark::State& state) {
  TypeOverLargeLibrary(state, /*afresh=*/true);
}
// Three times the word, letter by letter.
BENCHMARK(BM_CommandBarKeystrokeLargeLibrary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(36);
BENCHMARK(BM_CommandBarKeystrokeLargeLibraryRankedAfresh)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(36);

void FillChoices(Profile* profile, int count) {
  base::Value::Dict choices;
  for (int i = 0; i < count; ++i) {
    base::Value::Dict entry;
    entry.Set("k", Url("page", i).substr(8));
    entry.Set("t", 1000.0 + i);
    choices.Set("text " + base::NumberToString(i), std::move(entry));
  }
  profile->GetPrefs()->SetDict(prefs::kCommandBarChoices, std::move(choices));
}

void BM_RecordChoiceAtCap(benchmark::State& state) {
  Corpus& corpus = GetCorpus();
  Profile* profile = corpus.env->profile();
  FillChoices(profile, static_cast<int>(kMaxCommandBarChoices));
  int i = 0;
  for (auto _ : state) {
    RecordCommandBarChoice(profile, u"new text " + base::NumberToString16(i++),
                           "a.example/x");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordChoiceAtCap);

void BM_HistoryDeletionsPruneChoices(benchmark::State& state) {
  Corpus& corpus = GetCorpus();
  Profile* profile = corpus.env->profile();
  history::URLRows rows;
  for (int i = 0; i < 10000; ++i) {
    rows.emplace_back(GURL(Url("page", i * 3)));
  }
  history::DeletionInfo deletion = history::DeletionInfo::ForUrls(rows);
  for (auto _ : state) {
    state.PauseTiming();
    FillChoices(profile, 200);
    state.ResumeTiming();
    PruneCommandBarChoices(profile, deletion);
  }
  state.counters["addresses"] = 10000;
  state.counters["entries"] = 200;
}
BENCHMARK(BM_HistoryDeletionsPruneChoices)->Unit(benchmark::kMillisecond);

void BM_SiteSearchOffer200Engines(benchmark::State& state) {
  Corpus& corpus = GetCorpus();
  static bool added = false;
  if (!added) {
    for (int i = 0; i < 200; ++i) {
      std::string n = base::NumberToString(i);
      corpus.env->AddEngine(
          u"engine" + base::UTF8ToUTF16(n), u"Engine " + base::UTF8ToUTF16(n),
          "https://www.engine" + n + ".example.co.uk/?q={searchTerms}");
    }
    added = true;
  }
  Profile* profile = corpus.env->profile();
  for (auto _ : state) {
    // No engine matches: every engine's names are built and compared.
    benchmark::DoNotOptimize(FindSiteSearchOffer(profile, u"nomatch"));
  }
  state.counters["engines"] = 200;
}
BENCHMARK(BM_SiteSearchOffer200Engines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
