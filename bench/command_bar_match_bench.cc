// Ranking of command bar rows per keystroke, and pinyin matching, over a
// generated corpus of titles and addresses (a fifth of them Chinese).
//
//   command_bar_match_bench [--corpus_out=FILE] [benchmark flags]
//
// --corpus_out writes the corpus and the queries as JSON, so that other
// matchers can be measured on exactly the same data
// (bench/command_bar_match_compare.sh).

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_pinyin.h"
#include "halvex/browser/window/shell_text_match.h"

namespace halvex {
namespace {

// Keep these ascending: Corpus() generates as many candidates as the last entry says, and the
// benchmarks take the first `size` of them, so a larger value earlier in the list would read past
// the end.
constexpr size_t kSizes[] = {1000, 10000, 100000};
constexpr size_t kRowLimit = 8;

const char16_t* const kLatinWords[] = {
    u"github",   u"news",     u"weather", u"docs",      u"mail",    u"calendar",
    u"maps",     u"video",    u"music",   u"shop",      u"cloud",   u"drive",
    u"photos",   u"sports",   u"finance", u"travel",    u"recipes", u"code",
    u"review",   u"forum",    u"wiki",    u"search",    u"store",   u"blog",
    u"learn",    u"guide",    u"api",     u"reference", u"support", u"account",
    u"settings", u"download", u"release", u"project",   u"issue",   u"pull",
    u"request",  u"chart",    u"market",  u"stock",     u"health",  u"science",
    u"space",    u"history",  u"movie",   u"game",      u"book",    u"library",
    u"open",     u"source",   u"python",  u"rust",      u"linux",   u"kernel",
    u"browser",  u"design",   u"studio",  u"team",      u"chat",    u"meeting",
};

const char16_t* const kChineseWords[] = {
    u"北京", u"上海", u"广州", u"深圳", u"大学", u"新闻", u"天气", u"中国",
    u"科技", u"体育", u"视频", u"音乐", u"地图", u"购物", u"财经", u"旅游",
    u"美食", u"游戏", u"电影", u"小说", u"教育", u"健康", u"汽车", u"房产",
    u"招聘", u"银行", u"手机", u"电脑", u"软件", u"下载", u"论坛", u"百科",
    u"文档", u"邮箱", u"翻译", u"直播", u"股票", u"长城", u"重庆", u"行业",
};

const char16_t* const kTopLevel[] = {u".com", u".org", u".net", u".io", u".cn"};

// `kind` becomes part of benchmark names and is written to the JSON without escaping, so it must
// hold no quote or backslash.
struct Query {
  const char* kind;
  std::u16string text;
};

// Words typed part way, as on a keystroke in the middle of typing.
const Query kQueries[] = {
    {"latin", u"git"}, {"latin", u"new spo"}, {"latin", u"ope sou pyt"},
    {"cjk", u"北京"},  {"cjk", u"新闻 体育"}, {"cjk", u"中国 科技 大学"},
    {"pinyin", u"bj"}, {"pinyin", u"xw ty"},  {"pinyin", u"zg kj dx"},
};

// Full and abbreviated pinyin, for the comparison with pinyin matchers.
const std::u16string kPinyinQueries[] = {u"bj", u"beijing", u"xwty",
                                         u"xinwentiyu", u"zgkjdx"};

// A small linear congruential generator: the corpus must be the same on
// every machine and with every standard library.
class Random {
 public:
  // The unsigned state wraps modulo 2^64, which is the generator's modulus. The low bits of such a
  // generator repeat after short periods, so the shift by 33 drops them and returns the top 31
  // bits.
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // Gives 0 to n - 1; n must not be zero.
  size_t Below(size_t n) { return Next() % n; }

 private:
  uint64_t state_ = 20240601;
};

template <size_t N>
const char16_t* Pick(Random& random, const char16_t* const (&words)[N]) {
  return words[random.Below(N)];
}

// Changes only a leading ASCII lower-case letter, whose capital lies 0x20 below it: 'g' (0x67)
// becomes 'G' (0x47). Other text comes back as it was.
std::u16string Capitalised(const char16_t* word) {
  std::u16string text(word);
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') {
    text[0] -= 0x20;
  }
  return text;
}

// All fields draw from one generator with a fixed seed, so adding or removing a draw changes every
// candidate after it, and figures taken before and after such a change are no longer over the same
// data.
std::vector<CommandBarCandidate> MakeCorpus(size_t count) {
  Random random;
  std::vector<CommandBarCandidate> corpus;
  corpus.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    CommandBarCandidate c;
    // Taking every fifth index, not a random draw, keeps the share the same in each prefix: the
    // first 1,000 candidates hold exactly 200 Chinese titles, the first 10,000 hold 2,000.
    const bool chinese = i % 5 == 4;
    const size_t words = 2 + random.Below(3);
    std::u16string site = Pick(random, kLatinWords);
    site += std::u16string(1, static_cast<char16_t>(u'0' + random.Below(10)));
    if (chinese) {
      // Chinese words are joined without spaces, so a matcher gets no word boundaries from the
      // title; the Latin branch below puts a space between words.
      for (size_t w = 0; w < words; ++w) {
        c.title += Pick(random, kChineseWords);
      }
      // About half of the Chinese titles end in a Latin site name, as in "北京新闻 - Github7". This
      // comes before the ".cn" is appended, so the title shows the bare name.
      if (random.Below(2)) {
        c.title += u" - " + Capitalised(site.c_str());
      }
      site += u".cn";
    } else {
      for (size_t w = 0; w < words; ++w) {
        if (w) {
          c.title += u' ';
        }
        c.title += Capitalised(Pick(random, kLatinWords));
      }
      site += Pick(random, kTopLevel);
    }
    c.url = (random.Below(4) ? u"https://www." : u"http://") + site + u"/" +
            Pick(random, kLatinWords) + u"/" +
            std::u16string(1, static_cast<char16_t>(u'a' + random.Below(26)));
    c.group = static_cast<int32_t>(random.Below(4));
    // Ages fall anywhere below 90 days, that is 0 to 7,775,999 seconds.
    c.age_seconds = static_cast<double>(random.Below(90 * 86400));
    c.visits = static_cast<int32_t>(random.Below(50));
    c.preferred = random.Below(10) != 0;
    corpus.push_back(std::move(c));
  }
  return corpus;
}

// Built on the first call and then shared. The benchmarks call it ahead of their timed loops, so
// generating the candidates is not part of any measured time.
const std::vector<CommandBarCandidate>& Corpus() {
  static const std::vector<CommandBarCandidate> corpus =
      MakeCorpus(kSizes[std::size(kSizes) - 1]);
  return corpus;
}

// Escapes only the quote and the backslash, so the text must hold no control characters; the word
// lists and addresses used here have none. Working byte by byte is sound because every byte of a
// multi-byte UTF-8 character is 0x80 or above and cannot be mistaken for either.
void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  for (char c : base::UTF16ToUTF8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += '"';
}

// The candidates are written once, at full length, next to the list of sizes. To repeat a run of
// size n on the same data, another matcher has to take the first n candidates, as the benchmarks
// here do.
bool WriteCorpus(const char* path) {
  std::string json = "{\"sizes\":[";
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    if (i) {
      json += ',';
    }
    json += std::to_string(kSizes[i]);
  }
  json += "],\"row_limit\":" + std::to_string(kRowLimit) + ",\"queries\":[";
  for (size_t i = 0; i < std::size(kQueries); ++i) {
    json += i ? ",{\"kind\":\"" : "{\"kind\":\"";
    json += kQueries[i].kind;
    json += "\",\"text\":";
    AppendJsonString(json, kQueries[i].text);
    json += "}";
  }
  json += "],\"pinyin_queries\":[";
  for (size_t i = 0; i < std::size(kPinyinQueries); ++i) {
    json += i ? "," : "";
    AppendJsonString(json, kPinyinQueries[i]);
  }
  json += "],\"candidates\":[\n";
  const auto& corpus = Corpus();
  for (size_t i = 0; i < corpus.size(); ++i) {
    json += i ? ",\n{\"title\":" : "{\"title\":";
    AppendJsonString(json, corpus[i].title);
    json += ",\"url\":";
    AppendJsonString(json, corpus[i].url);
    json += "}";
  }
  json += "\n]}\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << json;
  return static_cast<bool>(file);
}

void BM_Rank(benchmark::State& state, const Query* query, size_t size) {
  const auto& all = Corpus();
  // The prefix is copied before the loop, so the copy is not timed. Each iteration then starts
  // from the plain candidates, with no ranker carried over, which is the difference from
  // BM_RankKeystroke.
  std::vector<CommandBarCandidate> candidates(all.begin(), all.begin() + size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        RankCandidates(query->text, candidates, kRowLimit));
  }
  // Items are candidates, so the reported items per second can be compared across sizes.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
  halvex_bench::ReportPeakRss(state);
}

// One keystroke on candidates prepared beforehand, as the command bar holds
// them while the user types: the whole query scored afresh.
void BM_RankKeystroke(benchmark::State& state,
                      const Query* query,
                      size_t size) {
  const auto& all = Corpus();
  std::vector<CommandBarCandidate> candidates(all.begin(), all.begin() + size);
  // Constructed outside the loop so that preparing the candidates is not timed. `candidates` is
  // declared first and therefore outlives the ranker.
  CandidateRanker ranker(candidates);
  for (auto _ : state) {
    // Without this, every iteration after the first would repeat the previous query and could
    // start from its matches instead of scoring all candidates.
    ranker.ForgetPreviousQuery();
    benchmark::DoNotOptimize(ranker.Rank(query->text, kRowLimit));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
  halvex_bench::ReportPeakRss(state);
}

// The query typed one character at a time on prepared candidates; the time
// is per keystroke (each narrows the matches of the one before).
void BM_RankTyping(benchmark::State& state, const Query* query, size_t size) {
  const auto& all = Corpus();
  std::vector<CommandBarCandidate> candidates(all.begin(), all.begin() + size);
  CandidateRanker ranker(candidates);
  // Counts UTF-16 units. Every character in kQueries takes one unit, so no prefix below splits a
  // character: "new spo" gives seven keystrokes, from "n" to the whole text.
  const size_t keystrokes = query->text.size();
  for (auto _ : state) {
    // Forgets once per pass, not per letter: the first letter starts from all candidates and the
    // later ones may narrow the result before them.
    ranker.ForgetPreviousQuery();
    for (size_t typed = 1; typed <= keystrokes; ++typed) {
      benchmark::DoNotOptimize(ranker.Rank(
          std::u16string_view(query->text).substr(0, typed), kRowLimit));
    }
  }
  // An inverted rate is time divided by count. For example, 1,000 iterations of 7 keystrokes in
  // 0.7 s are 10,000 keystrokes per second, shown as 100 microseconds each.
  state.counters["keystroke_time"] = benchmark::Counter(
      static_cast<double>(state.iterations() * keystrokes),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["keystrokes"] = static_cast<double>(keystrokes);
  halvex_bench::ReportPeakRss(state);
}

void BM_PinyinMatchScore(benchmark::State& state,
                         const std::u16string* query,
                         size_t size) {
  const auto& all = Corpus();
  // Tokenizing happens once, outside the loop, and the address passed below is empty, so the time
  // is that of matching titles alone.
  const std::vector<std::u32string> tokens = TokenizeQuery(*query);
  size_t matched = 0;
  for (auto _ : state) {
    // Reset on each pass so that the "matched" counter reports the titles matched in one pass,
    // whatever the number of iterations.
    matched = 0;
    for (size_t i = 0; i < size; ++i) {
      matched += MatchScore(tokens, all[i].title, u"").has_value();
    }
    benchmark::DoNotOptimize(matched);
  }
  state.counters["matched"] = static_cast<double>(matched);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
}

// 25 characters with six readings that all begin with "n", and a token that
// fails only at its last letter.
const std::u32string kWorstTitle(25, U'哪');
// The token is as long as the title, one letter per character. A matcher that tried each of the
// six readings separately would face up to 6^24, about 4.7 quintillion, paths before giving up at
// the "x".
const std::u32string kWorstToken = std::u32string(24, U'n') + U"x";

void BM_PinyinWorstCase(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(MatchPinyin(kWorstTitle, 0, kWorstToken));
  }
  state.SetItemsProcessed(state.iterations());
}

// The same worst case through MatchScore, the entry point that ranking by title uses in
// BM_PinyinMatchScore. The token is handed over ready-made, so TokenizeQuery plays no part.
void BM_PinyinWorstCaseMatchScore(benchmark::State& state) {
  const std::u16string title(25, u'哪');
  const std::vector<std::u32string> tokens = {kWorstToken};
  for (auto _ : state) {
    benchmark::DoNotOptimize(MatchScore(tokens, title, u""));
  }
  state.SetItemsProcessed(state.iterations());
}

// Registers each query at each size. The benchmarks keep the query's address and run after this
// returns, so the loops must bind by reference to the static arrays; a copy would leave them a
// dangling pointer. The token count is in the name because three queries share each kind.
void RegisterAll() {
  for (const Query& query : kQueries) {
    size_t tokens = TokenizeQuery(query.text).size();
    for (size_t size : kSizes) {
      std::string name = std::string("Rank/") + query.kind + "/" +
                         std::to_string(tokens) + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_Rank, &query, size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const char* kind : {"RankKeystroke/", "RankTyping/"}) {
    for (const Query& query : kQueries) {
      size_t tokens = TokenizeQuery(query.text).size();
      for (size_t size : kSizes) {
        std::string name = kind + std::string(query.kind) + "/" +
                           std::to_string(tokens) + "/" + std::to_string(size);
        // The fifth character tells the two prefixes apart: 'K' in "RankKeystroke/", 'T' in
        // "RankTyping/". A further prefix without a 'K' there would silently run BM_RankTyping.
        benchmark::RegisterBenchmark(
            name.c_str(), kind[4] == 'K' ? BM_RankKeystroke : BM_RankTyping,
            &query, size)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  for (size_t q = 0; q < std::size(kPinyinQueries); ++q) {
    for (size_t size : kSizes) {
      std::string name = "PinyinTitles/" +
                         base::UTF16ToUTF8(kPinyinQueries[q]) + "/" +
                         std::to_string(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_PinyinMatchScore,
                                   &kPinyinQueries[q], size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("PinyinWorstCase/MatchPinyin",
                               BM_PinyinWorstCase);
  benchmark::RegisterBenchmark("PinyinWorstCase/MatchScore",
                               BM_PinyinWorstCaseMatchScore);
}

}  // namespace
}  // namespace halvex

// Removes --corpus_out before the benchmark library sees the arguments, since
// ReportUnrecognizedArguments would otherwise reject it. After a successful write the benchmarks
// still run.
int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    constexpr char kFlag[] = "--corpus_out=";
    // Leaving out the terminator makes this a prefix test over 13 characters, and the same length
    // then skips to the path: "--corpus_out=/tmp/c.json" gives "/tmp/c.json".
    if (std::strncmp(argv[i], kFlag, sizeof(kFlag) - 1) == 0) {
      const char* path = argv[i] + sizeof(kFlag) - 1;
      if (!halvex::WriteCorpus(path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
      }
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  // Has to come before the run, because no benchmark in this program registers itself statically.
  halvex::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
