/*
 * Checks the command bar's text matching and ranking from the bottom up: folding and tokenizing
 * first, then character classes, URL keys and scores for one string, then whole candidate lists.
 * Most of the tests on single functions are tables of inputs with expected results, and the scores
 * pinned for short texts explain the products expected from MatchScore and RankCandidates later
 * on. The CandidateRanker tests mostly have no numbers of their own. They keep one ranker alive
 * over a series of queries and list updates and compare it with a fresh RankCandidates call, which
 * serves as the reference. Random input comes from fixed seeds, so a failing step can be run
 * again.
 */
#include "halvex/browser/window/shell_text_match.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

// Each row is one UTF-16 unit and the single code point it must become. The rows sit on the edges
// of the folding ranges, where upper and lower case swap parity: 0x0136 folds up to 0x0137, 0x0138
// stays, and 0x0139 folds up to 0x013A. Full-width forms take two steps, to ASCII and then to
// lower case, so 0xFF21 ends as "a". Rows with equal values pin characters that must pass through
// unchanged.
TEST(NormalizeForMatchTest, FoldingTable) {
  struct Case {
    char16_t in;
    char32_t out;
  } cases[] = {
      {u'A', U'a'},     {u'Z', U'z'},     {u'@', U'@'},     {u'[', U'['},
      {0x00C0, 0x00E0}, {0x00C9, 0x00E9}, {0x00D7, 0x00D7}, {0x00DE, 0x00FE},
      {0x00DF, 0x00DF}, {0x00E9, 0x00E9}, {0x0100, 0x0101}, {0x0101, 0x0101},
      {0x0136, 0x0137}, {0x0138, 0x0138}, {0x0139, 0x013A}, {0x013A, 0x013A},
      {0x0147, 0x0148}, {0x0148, 0x0148}, {0x0149, 0x0149}, {0x014A, 0x014B},
      {0x0176, 0x0177}, {0x0178, 0x00FF}, {0x0179, 0x017A}, {0x017D, 0x017E},
      {0x017E, 0x017E}, {0x1E00, 0x1E01}, {0x1EA0, 0x1EA1}, {0x0391, 0x03B1},
      {0x03A9, 0x03C9}, {0x03A2, 0x03A2}, {0x0386, 0x03AC}, {0x0388, 0x03AD},
      {0x0389, 0x03AE}, {0x038A, 0x03AF}, {0x038C, 0x03CC}, {0x038E, 0x03CD},
      {0x038F, 0x03CE}, {0x03C2, 0x03C3}, {0x0410, 0x0430}, {u'П', U'п'},
      {0x042F, 0x044F}, {0x0400, 0x0450}, {0x0401, 0x0451}, {0x040F, 0x045F},
      {0x0460, 0x0461}, {0x0480, 0x0481}, {0x0482, 0x0482}, {0x048A, 0x048B},
      {0x04BE, 0x04BF}, {0x04C1, 0x04C1}, {0x04D0, 0x04D1}, {0x052E, 0x052F},
      {0x0531, 0x0561}, {0x0556, 0x0586}, {0xFF21, U'a'},   {0xFF41, U'a'},
      {0xFF01, U'!'},   {0xFF10, U'0'},   {0xFF5E, U'~'},   {0xFF5F, 0xFF5F},
      {0x3000, U' '},   {u'北', U'北'},   {0x2160, 0x2160},
  };
  for (const Case& c : cases) {
    std::u16string text(1, c.in);
    // The cast to int makes a failing unit print as a hex number.
    EXPECT_EQ(NormalizeForMatch(text), std::u32string(1, c.out))
        << std::hex << static_cast<int>(c.in);
  }
}

// A valid surrogate pair becomes one code point, while an unpaired half is kept as its own value
// and not dropped or replaced. The output can therefore be shorter than the input, but no text is
// lost.
TEST(NormalizeForMatchTest, Surrogates) {
  EXPECT_EQ(NormalizeForMatch(u"a\U0001F600b"), U"a\U0001F600b");
  EXPECT_EQ(NormalizeForMatch(u"\U00020000"), U"\U00020000");
  // The array has no terminator, so its length has to be passed. It covers a high half before a
  // letter, two low halves in a row and a high half as the very last unit, where there is no next
  // unit to look at.
  const char16_t lone[] = {0xD800, u'x', 0xDC00, 0xDC00, 0xD800};
  EXPECT_EQ(NormalizeForMatch(lone, 5),
            (std::u32string{0xD800, U'x', 0xDC00, 0xDC00, 0xD800}));
  // The pointer form reads exactly `length` units.
  EXPECT_EQ(NormalizeForMatch(u"ABCD", 2), U"ab");
}

// Runs of whitespace, also at either end, separate tokens without producing empty ones.
TEST(TokenizeQueryTest, SplitsAtMatchWhitespace) {
  EXPECT_EQ(TokenizeQuery(u"  a\tb\nc\rd\u00A0e\u2000f\u200Bg\u3000h  "),
            (std::vector<std::u32string>{U"a", U"b", U"c", U"d", U"e", U"f",
                                         U"g", U"h"}));
  // Vertical tab, form feed and U+200C are not whitespace.
  EXPECT_EQ(TokenizeQuery(u"a\u000Bb\u000Cc\u200Cd"),
            (std::vector<std::u32string>{U"a\u000Bb\u000Cc\u200Cd"}));
  // Tokens come out already folded, so callers can compare them directly with text from
  // NormalizeForMatch.
  EXPECT_EQ(TokenizeQuery(u"ＧＩＴ  Hub"),
            (std::vector<std::u32string>{U"git", U"hub"}));
  // No text and nothing but whitespace both give an empty list, the query that matches everything
  // in the MatchScore and ranking tests below.
  EXPECT_TRUE(TokenizeQuery(u"").empty());
  EXPECT_TRUE(TokenizeQuery(u" \u3000\t").empty());
}

// The rows come in pairs around the edges of the separator ranges, for example 0x2BFF inside and
// 0x2C00 outside. The class matters for scoring: FindTokenScore gives its higher start value to a
// match that follows such a character.
TEST(CharacterClassTest, Separators) {
  struct Case {
    char32_t c;
    bool separator;
  } cases[] = {
      {U'0', false},   {U'9', false},   {U'a', false},   {U'Z', false},
      {U' ', true},    {U'/', true},    {U'.', true},    {U'_', true},
      {0x7F, true},    {0x80, true},    {0xBF, true},    {0xC0, false},
      {0xD7, true},    {0xF7, true},    {0xFF, false},   {0x1FFF, false},
      {0x2000, true},  {0x2BFF, true},  {0x2C00, false}, {0x3000, true},
      {0x3001, true},  {0x303F, true},  {0x3040, false}, {0xFE10, true},
      {0xFE6F, true},  {0xFE70, false}, {0xFF00, true},  {0xFF0F, true},
      {0xFF10, false}, {0xFF1A, true},  {0xFF20, true},  {0xFF21, false},
      {0xFF3B, true},  {0xFF40, true},  {0xFF41, false}, {0xFF5B, true},
      {0xFF65, true},  {0xFF66, false}, {0x4E00, false}, {0x1F600, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMatchSeparator(c.c), c.separator)
        << std::hex << static_cast<uint32_t>(c.c);
  }
}

// Both ends of each ideograph block are checked together with a neighbor outside, such as 0x9FFF
// and 0xA000. Hiragana (0x3042) does not count, although it is written without spaces too.
TEST(CharacterClassTest, CjkIdeographs) {
  struct Case {
    char32_t c;
    bool ideograph;
  } cases[] = {
      {0x33FF, false},  {0x3400, true},   {0x4E00, true},  {0x9FFF, true},
      {0xA000, false},  {0xF8FF, false},  {0xF900, true},  {0xFAFF, true},
      {0xFB00, false},  {0x1FFFF, false}, {0x20000, true}, {0x323AF, true},
      {0x323B0, false}, {U'a', false},    {0x3042, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCjkIdeograph(c.c), c.ideograph)
        << std::hex << static_cast<uint32_t>(c.c);
  }
}

// Leading whitespace is skipped before the prefix is looked for, and three prefix characters are
// accepted. A prefix further inside, as in "a>b", does not make a command.
TEST(CommandQueryTest, PrefixesAndTrimming) {
  struct Case {
    // The rest is empty for plain text as well as for a bare ">", so only IsCommandQuery tells the
    // two apart.
    const char16_t* text;
    bool command;
    const char16_t* rest;
  } cases[] = {
      {u"  >word", true, u"word"}, {u" >  word ", true, u"word"},
      {u"》设置", true, u"设置"},  {u"＞tab", true, u"tab"},
      {u"\u3000>x", true, u"x"},   {u">", true, u""},
      {u"a>b", false, u""},        {u"word", false, u""},
      {u"", false, u""},           {u"  \u3000\t", false, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCommandQuery(c.text), c.command)
        << std::u16string(c.text).size();
    EXPECT_EQ(CommandQueryText(c.text), c.rest);
  }
  // Only the ends are trimmed; the space between "a" and "b" stays. Vertical tab and form feed
  // stay too, in line with the whitespace set of TokenizeQuery.
  EXPECT_EQ(TrimMatchWhitespace(u"\u00A0 a b\u200B\r\n"), u"a b");
  EXPECT_EQ(TrimMatchWhitespace(u"\u000Ba\u000C"), u"\u000Ba\u000C");
}

TEST(UrlTextTest, StripUrlPrefix) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"https://www.example.com/", u"example.com/"},
      {u"HTTP://WWW.Ex.com", u"Ex.com"},
      {u"httpS://a", u"a"},
      {u"http://x.org", u"x.org"},
      {u"http://", u""},
      {u"https:/", u"https:/"},
      {u"ftp://www.x.org", u"ftp://www.x.org"},
      {u"www.", u"www."},
      {u"www.a", u"a"},
      {u"https://www.", u"www."},
      {u"wwwa.com", u"wwwa.com"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripUrlPrefix(c.in), c.out) << std::u16string(c.in).size();
  }
}

// Two addresses with the same key count as one page when rows are merged. The prefix goes, the
// host is lowercased, and path and query keep their case. One slash at the very end is dropped, so
// "a.com//" becomes "a.com/", while the slash before "?Q=A" stays. A plain fragment is cut, but
// one holding "#/" or starting with "#!" stays, because it names a page of its own: "a.com/x#y/"
// gives "a.com/x", and "a.com/x#top#/y" is unchanged.
TEST(UrlTextTest, UrlKey) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"https://www.Example.COM/Path/?Q=A#frag", u"example.com/Path/?Q=A"},
      {u"http://a.com/", u"a.com"},
      {u"a.com//", u"a.com/"},
      {u"a.com/#/route", u"a.com/#/route"},
      {u"a.com/#!x", u"a.com/#!x"},
      {u"a.com/x#y/", u"a.com/x"},
      {u"a.com/x#top#/y", u"a.com/x#top#/y"},
      {u"A.COM?Q=B", u"a.com?Q=B"},
      {u"A.COM#Top", u"a.com"},
      {u"EXAMPLE.org/A/B?C#/D", u"example.org/A/B?C#/D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlKey(c.in), c.out) << std::u16string(c.in).size();
  }
}

// A token scores 1.0 at the start of the text, the start value after a separator, the inner value
// elsewhere and 0 if it is missing. The best occurrence counts, not the first: in "xabc abc" the
// first match is worth 0.5 and the second 0.85. An empty token scores 1.0 even in an empty text.
// The 0.7 for Han text needs an ideograph on both sides of the match's start, so "a大学" and "大a"
// keep 0.5, and it is a floor, so an inner value of 0.8 is not lowered.
TEST(FindTokenScoreTest, Positions) {
  struct Case {
    const char32_t* text;
    const char32_t* token;
    // Start and inner are the values for a match after a separator and for one inside a word. The
    // address rows of the MatchScore test below expect 0.75 and 0.4 in these places, the title
    // rows 0.85 and 0.5.
    double start;
    double inner;
    double expected;
  } cases[] = {
      {U"abc", U"abc", 0.85, 0.5, 1.0},
      {U"x abc", U"abc", 0.85, 0.5, 0.85},
      {U"xabc", U"abc", 0.85, 0.5, 0.5},
      {U"xabc abc", U"abc", 0.85, 0.5, 0.85},
      {U"xabc.abc", U"abc", 0.75, 0.4, 0.75},
      {U"abc abc", U"abc", 0.85, 0.5, 1.0},
      {U"abc", U"d", 0.85, 0.5, 0.0},
      {U"", U"a", 0.85, 0.5, 0.0},
      {U"abc", U"", 0.85, 0.5, 1.0},
      {U"", U"", 0.85, 0.5, 1.0},
      // Han text has no spaces: a match inside it still counts for 0.7.
      {U"北京大学", U"大学", 0.85, 0.5, 0.7},
      {U"北京大学", U"大学", 0.85, 0.8, 0.8},
      {U"北京、大学", U"大学", 0.85, 0.5, 0.85},
      {U"a大学", U"大学", 0.85, 0.5, 0.5},
      {U"大a", U"a", 0.85, 0.5, 0.5},
      // Occurrences overlap: the second "--" follows a "-".
      {U"x---", U"--", 0.85, 0.5, 0.85},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FindTokenScore(c.text, c.token, c.start, c.inner),
                     c.expected)
        << std::u32string(c.text).size() << " "
        << std::u32string(c.token).size();
  }
}

// Tokenizes the query the way a caller has to before MatchScore, which takes folded tokens but raw
// title and address. An empty optional means that some token matched nowhere.
std::optional<double> Score(std::u16string_view query,
                            std::u16string_view title,
                            std::u16string_view address = u"") {
  return MatchScore(TokenizeQuery(query), title, address);
}

// A score is the average token value times a coverage factor of 0.9 + 0.1 × the share of title
// code points covered. For "def" in "abc def" that is 0.85 × (0.9 + 0.1 × 3/7), about 0.801. A
// match found only in the address or through pinyin covers nothing in the title, so its factor is
// the bare 0.9: "path" gives 0.75 × 0.9 = 0.675. One token without a match, as in "abc zzz",
// rejects the whole row.
TEST(MatchScoreTest, TitleAndAddressWeights) {
  struct Case {
    const char16_t* query;
    const char16_t* title;
    const char16_t* address;
    double expected;  // negative: no match
  } cases[] = {
      {u"", u"anything", u"", 1.0},
      {u"abcd", u"abcd", u"", 1.0},
      {u"ABCD", u"abcd", u"", 1.0},
      {u"ＡＢＣＤ", u"abcd", u"", 1.0},
      {u"abcd", u"abcdefg", u"", 0.9571428571428572},
      {u"def", u"abc def", u"", 0.85 * (0.9 + (1 - 0.9) * 3.0 / 7.0)},
      {u"bcd", u"abcd", u"", 0.5 * (0.9 + (1 - 0.9) * 3.0 / 4.0)},
      {u"example", u"Docs", u"https://www.example.com/path", 0.9},
      {u"path", u"Docs", u"https://www.example.com/path/", 0.75 * 0.9},
      {u"xamp", u"Docs", u"https://www.example.com/", 0.4 * 0.9},
      // The larger of the title and the address value counts.
      {u"docs", u"Docs", u"docs.example.com", 1.0},
      {u"привет", u"Привет", u"", 1.0},
      {u"abc zzz", u"abc", u"", -1},
      {u"zzz", u"abc", u"a.com", -1},
      // Pinyin adds value but no coverage.
      {u"beijing", u"北京大学", u"", 0.9 * 0.9},
      {u"bj", u"北京大学", u"", 0.8 * 0.9},
      {u"beij", u"北京大学", u"", 0.8 * 0.9},
      {u"beiji", u"北京大学", u"", 0.9 * 0.9},
      {u"jing", u"在北京", u"", 0.75 * 0.9},
      {u"bj", u"在北京", u"", 0.6 * 0.9},
      {u"jz", u"在北京", u"", -1},
      {u"dx", u"北京 大学", u"", 0.8 * 0.9},
      {u"beijing", u"北京大学", u"x.com/beijing", 0.9 * 0.9},
      {u"b", u"北京", u"", -1},
      {u"bei1", u"北京", u"", -1},
      {u"bj", u"", u"bj.example", 0.9},
  };
  for (const Case& c : cases) {
    // The expected pinyin values depend on where the match begins: "bj" is worth 0.8 at the start
    // of "北京大学" but 0.6 from the second character of "在北京". Initials have to belong to neighboring
    // characters in order, so "jz" misses, and a single letter such as "b" is not enough.
    std::optional<double> score = Score(c.query, c.title, c.address);
    SCOPED_TRACE(testing::Message()
                 << "query size " << std::u16string(c.query).size()
                 << " title size " << std::u16string(c.title).size());
    if (c.expected < 0) {
      EXPECT_FALSE(score.has_value());
    } else {
      // ASSERT ends the test here, so an empty optional is not dereferenced on the next line.
      ASSERT_TRUE(score.has_value());
      EXPECT_DOUBLE_EQ(*score, c.expected);
    }
  }
}

// EXPECT_EQ compares the doubles exactly, whereas EXPECT_DOUBLE_EQ accepts a few units in the last
// place. Reordering the arithmetic in the score can therefore fail this test while the table above
// still passes.
TEST(MatchScoreTest, ExactValues) {
  EXPECT_EQ(Score(u"abcd", u"abcd"), 1.0);
  EXPECT_EQ(Score(u"abcd", u"abcdefg"), 0.9571428571428572);
}

// The coverage factor is applied once to the average and not to each token: 0.925 × 0.9857 is
// about 0.912.
TEST(MatchScoreTest, TwoTokensAverage) {
  // "new" at the start (1.0), "tab" after a space (0.85), all 6 of 7 code
  // points covered.
  EXPECT_DOUBLE_EQ(*Score(u"new tab", u"New Tab"),
                   (1.0 + 0.85) / 2 * (0.9 + (1 - 0.9) * 6.0 / 7.0));
}

// Builds a row whose title equals its address. A negative fixed score means that there is none and
// the score is computed, so tests that need exact ranks pass a value of 0 or more.
CommandBarCandidate Candidate(std::u16string url,
                              int32_t group = 3,
                              double fixed_score = -1) {
  CommandBarCandidate c;
  c.group = group;
  // The title is copied before the next line moves the string away; the other order would leave
  // the title with a moved-from value.
  c.title = url;
  c.url = std::move(url);
  c.fixed_score = fixed_score;
  return c;
}

// Reduces a ranking to positions in the list that was passed in, best first, so order and
// membership can be checked in one comparison.
std::vector<size_t> Indices(const std::vector<RankedCandidate>& ranked) {
  std::vector<size_t> out;
  for (const RankedCandidate& r : ranked) {
    out.push_back(r.index);
  }
  return out;
}

// With an empty query a row scores 0.6 + 0.4 × usage, times a group weight, times 0.95 if it is
// not preferred. Known usage adds 0.25 × recency and 0.15 × frequency to the 0.6; otherwise the
// prior stands in for it. The four rows come to 0.725, 0.874, 0.8 and 0.64, which gives the order
// 1, 2, 0, 3.
TEST(RankCandidatesTest, EmptyQueryOrdersByUsageGroupAndPreference) {
  std::vector<CommandBarCandidate> c(4);
  // Three days old (recency 0.5), never visited: 0.6 + 0.125.
  c[0] = Candidate(u"a.com", 0);
  c[0].age_seconds = 3 * 86400;
  c[0].visits = 0;
  // Just used, 32 visits (frequency 1), group 2, not preferred.
  c[1] = Candidate(u"b.com", 2);
  c[1].age_seconds = 0;
  c[1].visits = 32;
  c[1].preferred = false;
  // Prior above 1 counts as 1.
  c[2] = Candidate(u"c.com", 7);
  c[2].prior = 2;
  // Nothing known: prior 0.5; a prior that is not a number is unknown too.
  c[3] = Candidate(u"d.com", -1);
  // The unknown prior counts as 0.5: 0.6 + 0.4 × 0.5 = 0.8, times the 0.8 that group -1 gets.
  c[3].prior = std::numeric_limits<double>::quiet_NaN();
  std::vector<RankedCandidate> ranked = RankCandidates(u"", c, 10);
  ASSERT_EQ(Indices(ranked), (std::vector<size_t>{1, 2, 0, 3}));
  EXPECT_DOUBLE_EQ(ranked[0].score, 0.92 * 0.95);
  EXPECT_DOUBLE_EQ(ranked[1].score, 0.8);
  EXPECT_DOUBLE_EQ(ranked[2].score, 0.725);
  EXPECT_DOUBLE_EQ(ranked[3].score, 0.8 * 0.8);
}

// Groups 0, 1 and 2 have weights of their own, and the others tried here, including a negative
// one, share 0.8. Frequency is log2(1 + visits) / log2(33), capped at 1, so 32 and 1000 visits
// score the same. One visit adds 0.15 / 5.044, about 0.03, to the 0.85 of a row used just now.
TEST(RankCandidatesTest, GroupWeightsAndFrequency) {
  struct Case {
    int32_t group;
    int32_t visits;
    double expected;
  } cases[] = {
      {0, 32, 1.0},   {1, 32, 0.97},
      {2, 32, 0.92},  {3, 32, 0.8},
      {-5, 32, 0.8},  {0, 0, 0.85},
      {0, 1000, 1.0}, {0, 1, 0.85 + 0.15 * 1.0 / std::log2(33.0)},
  };
  for (const Case& test : cases) {
    CommandBarCandidate c = Candidate(u"a.com", test.group);
    // An age of 0 gives full recency, which leaves the group and the visits as the only things
    // that vary.
    c.age_seconds = 0;
    c.visits = test.visits;
    std::vector<RankedCandidate> ranked = RankCandidates(u"", {c}, 5);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_DOUBLE_EQ(ranked[0].score, test.expected) << test.group;
  }
}

// A fixed score of 0 is a real score and keeps its row even though "zzz" does not match it. A row
// with keep_unmatched survives a miss with a reduced score, here 0.45 for a group 0 row with full
// usage, and so ranks above the fixed 0.
TEST(RankCandidatesTest, FixedScoresAndUnmatchedRows) {
  std::vector<CommandBarCandidate> c = {
      Candidate(u"one.com", 3, 0),
      Candidate(u"two.com", 3, std::numeric_limits<double>::quiet_NaN()),
      Candidate(u"three.com", 3, -0.5),
      Candidate(u"four.com", 0),
  };
  c[3].keep_unmatched = true;
  c[3].age_seconds = 0;
  c[3].visits = 32;
  std::vector<RankedCandidate> ranked = RankCandidates(u"zzz", c, 10);
  // The not-a-number and negative fixed scores are computed and miss.
  ASSERT_EQ(Indices(ranked), (std::vector<size_t>{3, 0}));
  EXPECT_DOUBLE_EQ(ranked[0].score, 0.45);
  EXPECT_EQ(ranked[1].score, 0.0);
}

// Rows 0, 2 and 3 share the key "a.com" and score 0.8, 0.6 and 0.01. The merged row takes its
// index from row 2, the lowest group, and its score from row 0, so index and score can come from
// different rows. The two routing fragments stay separate pages.
TEST(RankCandidatesTest, MergesTheSameAddress) {
  std::vector<CommandBarCandidate> c = {
      Candidate(u"https://www.a.com/", 3),  // high usage
      Candidate(u"b.com", 3, 0.1),
      Candidate(u"A.COM#top", 0),  // lower group wins the index
      Candidate(u"http://a.com", 2, 0.01),
      Candidate(u"a.com/#/x", 3, 0.2),
      Candidate(u"a.com/#!x", 3, 0.3),
  };
  c[0].age_seconds = 0;
  c[0].visits = 32;
  // A known prior of 0 brings row 2 down to 0.6, below row 0, which proves that the group and not
  // the score picks the index.
  c[2].prior = 0;
  c[2].must_show = true;
  std::vector<RankedCandidate> ranked = RankCandidates(u"", c, 10);
  ASSERT_EQ(Indices(ranked), (std::vector<size_t>{2, 5, 4, 1}));
  EXPECT_DOUBLE_EQ(ranked[0].score, 0.8);  // the best of the merged scores
}

// Inside one group preference decides first and the score second. The merged row still carries the
// highest score of all, so index 1 appears with the 0.9 of row 0.
TEST(RankCandidatesTest, MergeInsideOneGroup) {
  // The preferred row wins over a better non-preferred one.
  std::vector<CommandBarCandidate> c = {Candidate(u"a.com", 3, 0.9),
                                        Candidate(u"a.com/", 3, 0.2)};
  c[0].preferred = false;
  std::vector<RankedCandidate> ranked = RankCandidates(u"", c, 10);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].index, 1u);
  EXPECT_EQ(ranked[0].score, 0.9);

  // With equal preference the higher score wins.
  c[0].preferred = true;
  ranked = RankCandidates(u"", c, 10);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].index, 0u);
  // Row 0 won before with 0.9 against 0.2. Lifting row 1 to 0.95 hands it the index, so list order
  // was not what decided.
  c[1].fixed_score = 0.95;
  ranked = RankCandidates(u"", c, 10);
  EXPECT_EQ(ranked[0].index, 1u);
  EXPECT_EQ(ranked[0].score, 0.95);
}

// Equal addresses in group 6 stay separate rows. Rows without an address do too, since an empty
// key says nothing about being the same page.
TEST(RankCandidatesTest, GroupSixAndEmptyAddressesNeverMerge) {
  std::vector<CommandBarCandidate> c = {
      Candidate(u"a.com", 6, 0.5), Candidate(u"a.com", 6, 0.4),
      Candidate(u"", 3, 0.3), Candidate(u"", 3, 0.2)};
  EXPECT_EQ(Indices(RankCandidates(u"", c, 10)),
            (std::vector<size_t>{0, 1, 2, 3}));
}

// The three rows at 0.5 have to come out as 0, 2, 3, so the sort must keep the list order of ties.
TEST(RankCandidatesTest, EqualScoresKeepListOrder) {
  std::vector<CommandBarCandidate> c = {
      Candidate(u"a.com", 3, 0.5), Candidate(u"b.com", 3, 0.7),
      Candidate(u"c.com", 3, 0.5), Candidate(u"d.com", 3, 0.5)};
  EXPECT_EQ(Indices(RankCandidates(u"", c, 10)),
            (std::vector<size_t>{1, 0, 2, 3}));
}

// Must-show rows take their places first and the best other rows fill what is left; the result
// stays in score order. With row 4 marked and a limit of 3, rows 0 and 1 fill up and row 4 comes
// last. The limit still holds for marked rows: three better ones push out a fourth, and a limit of
// 0 gives nothing.
TEST(RankCandidatesTest, RowLimitAndMustShow) {
  // Makes rows with distinct addresses, so nothing merges, and scores falling from 0.9 in steps of
  // 0.1, so an index is also a rank. Six rows, the longest case, end at 0.4, clear of the negative
  // values that would mean a computed score.
  auto make = [](std::vector<bool> must_show) {
    std::vector<CommandBarCandidate> c;
    for (size_t i = 0; i < must_show.size(); ++i) {
      c.push_back(Candidate(
          u"site" + std::u16string(1, static_cast<char16_t>(u'a' + i)) +
              u".com",
          3, 0.9 - 0.1 * static_cast<double>(i)));
      c.back().must_show = must_show[i];
    }
    return c;
  };
  struct Case {
    std::vector<bool> must_show;
    size_t limit;
    std::vector<size_t> expected;
  } cases[] = {
      {{false, false, false, false, true}, 3, {0, 1, 4}},
      {{true, true, true, false, true}, 3, {0, 1, 2}},
      {{false, false, false, false, true, true}, 3, {0, 4, 5}},
      {{false, true, false, true, true}, 3, {1, 3, 4}},
      {{false, false, true}, 5, {0, 1, 2}},
      {{true, false}, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Indices(RankCandidates(u"", make(c.must_show), c.limit)),
              c.expected)
        << c.must_show.size() << " rows, limit " << c.limit;
  }
}

// Every token has to match, so "lab" removes the GitHub row. For "git" both rows cover 3 of 6 code
// points and tie, and list order puts 0 before 1.
TEST(RankCandidatesTest, QueryFiltersRows) {
  std::vector<CommandBarCandidate> c = {Candidate(u"github.com"),
                                        Candidate(u"gitlab.com"),
                                        Candidate(u"example.com")};
  c[0].title = u"GitHub";
  c[1].title = u"GitLab";
  c[2].title = u"Example";
  EXPECT_EQ(Indices(RankCandidates(u"git", c, 10)),
            (std::vector<size_t>{0, 1}));
  EXPECT_EQ(Indices(RankCandidates(u"git lab", c, 10)),
            (std::vector<size_t>{1}));
}

// Feeds arbitrary text, including broken surrogates, and checks only what must hold for any input:
// no more rows than the limit, valid indices without repeats, and finite scores that are not
// negative.
TEST(RankCandidatesTest, ArbitraryTextKeepsInvariants) {
  const char16_t alphabet[] = {u'a',  u'B',  u'g',   u'i',   u't',   u' ',
                               u'/',  u'#',  u'.',   u'>',   0x3000, u'北',
                               u'京', u'哪', 0xFF21, 0xD83D, 0xDE00, 0xD800};
  uint32_t state = 7;
  // A small linear congruential generator whose unsigned arithmetic wraps by definition. The upper
  // 16 bits are returned because the low bits of such a generator repeat after short periods.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  // Gives a text of 0 to max - 1 units.
  auto text = [&](size_t max) {
    std::u16string t;
    for (size_t k = next() % max; k > 0; --k) {
      t.push_back(alphabet[next() % std::size(alphabet)]);
    }
    return t;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<CommandBarCandidate> candidates(next() % 30);
    for (CommandBarCandidate& c : candidates) {
      c.title = text(40);
      c.url = text(40);
      c.group = static_cast<int32_t>(next() % 8) - 1;
      c.must_show = next() % 4 == 0;
      c.keep_unmatched = next() % 3 == 0;
      // next() returns at most 65535, so ages run from -1000 to 64535 seconds. Negative ages and
      // visits are part of the test.
      c.age_seconds = static_cast<double>(next() % 1000000) - 1000;
      c.visits = static_cast<int32_t>(next() % 100) - 5;
    }
    const size_t limit = next() % 10;
    std::vector<RankedCandidate> ranked =
        RankCandidates(text(12), candidates, limit);
    EXPECT_LE(ranked.size(), limit);
    std::vector<bool> seen(candidates.size());
    for (const RankedCandidate& r : ranked) {
      // This has to be an ASSERT, because the index is used on `seen` right after.
      ASSERT_LT(r.index, candidates.size());
      EXPECT_FALSE(seen[r.index]);
      seen[r.index] = true;
      EXPECT_TRUE(std::isfinite(r.score));
      EXPECT_GE(r.score, 0);
    }
  }
}

// Each item is a list of alternative names. The item without names keeps its place, so the indices
// expected below count it.
const std::vector<std::vector<std::u16string>> kItems = {
    {u"New Tab", u"tab new"}, {u"Close Tab"},     {},
    {u"Settings", u"设置"},   {u"Open Settings"},
};

// An item scores as its best name. For "tab" item 0 uses "tab new", which starts with the token,
// and gets about 0.943; "Close Tab" gets 0.85 × 0.933, about 0.793. The empty query matches every
// name, yet item 2 is left out because it has none to match.
TEST(ScoreItemsTest, BestStringCountsAndOrder) {
  std::vector<RankedCandidate> scored = ScoreItems(u"tab", kItems);
  ASSERT_EQ(Indices(scored), (std::vector<size_t>{0, 1}));
  EXPECT_DOUBLE_EQ(scored[0].score, 0.9 + (1 - 0.9) * 3.0 / 7.0);
  EXPECT_DOUBLE_EQ(scored[1].score, 0.85 * (0.9 + (1 - 0.9) * 3.0 / 9.0));
  EXPECT_EQ(RankItems(u"settings", kItems), (std::vector<size_t>{3, 4}));
  EXPECT_EQ(RankItems(u"shezhi", kItems), (std::vector<size_t>{3}));
  EXPECT_EQ(RankItems(u"", kItems), (std::vector<size_t>{0, 1, 3, 4}));
  EXPECT_TRUE(RankItems(u"zzz", kItems).empty());
}

// One character, also with spaces around it, gives no commands, and neither does a query that
// already has a command prefix. "t a" passes although each of its tokens is a single letter, so
// the length of the whole query is what counts.
TEST(ScoreItemsTest, TopCommandMatches) {
  struct Case {
    const char16_t* query;
    std::vector<size_t> expected;
  } cases[] = {
      {u"t", {}},       {u"  t  ", {}},   {u">tab", {}},    {u"》tab", {}},
      {u"tab", {0, 1}}, {u"set", {3, 4}}, {u"t a", {0, 1}}, {u"zzz", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TopCommandMatches(c.query, kItems), c.expected)
        << std::u16string(c.query).size();
  }
}

// Random candidates: Latin and Chinese titles, addresses that merge with
// each other (www, scheme, trailing "/", plain and routing fragments), and
// every kind of row (fixed scores, rows kept unmatched, rows that must show,
// the group that never merges).
std::vector<CommandBarCandidate> RandomCandidates(std::mt19937& random,
                                                  size_t count) {
  // Many words are prefixes or variants of others, such as "new" and "news" or "git", "(git)" and
  // the full-width form. One more keystroke therefore drops some rows and keeps others.
  const std::u16string kWords[] = {
      u"git",    u"github", u"Gitee", u"news", u"new",  u"sports", u"open",
      u"source", u"北京",   u"新闻",  u"体育", u"中国", u"科技",   u"Ölbild",
      u"ＧＩＴ", u"x-y",    u"4k",    u"a2b",  u"(git)"};
  const std::u16string kHosts[] = {u"github.com", u"news.example.org",
                                   u"bj.example.cn", u"open.example.io"};
  const std::u16string kPaths[] = {u"",        u"/",           u"/a",
                                   u"/a/#top", u"/app#/inbox", u"/B?q=1"};
  auto pick = [&random](const auto& list) {
    return list[random() % std::size(list)];
  };
  std::vector<CommandBarCandidate> candidates;
  for (size_t i = 0; i < count; ++i) {
    CommandBarCandidate c;
    // One to three words, each followed by a space only half of the time, so matches also fall
    // inside words that run together.
    for (uint32_t w = 1 + random() % 3; w > 0; --w) {
      c.title += pick(kWords);
      if (random() % 2) {
        c.title += u' ';
      }
    }
    c.url = std::u16string(random() % 2 ? u"https://" : u"http://") +
            (random() % 2 ? u"www." : u"") + pick(kHosts) + pick(kPaths);
    c.group = static_cast<int32_t>(random() % 7);
    c.preferred = random() % 4 != 0;
    // About a third of the rows have -1 for the age, and likewise for the visits, so every mix of
    // known and unknown usage turns up.
    c.age_seconds = random() % 3 ? static_cast<double>(random() % 1000000) : -1;
    c.visits = random() % 3 ? static_cast<int32_t>(random() % 40) : -1;
    c.prior = random() % 2 ? (random() % 100) / 100.0 : -1;
    c.keep_unmatched = random() % 15 == 0;
    c.fixed_score = random() % 20 == 0 ? (random() % 100) / 100.0 : -1;
    c.must_show = random() % 12 == 0;
    candidates.push_back(std::move(c));
  }
  return candidates;
}

// Typing, deleting and retyping against one ranker gives, at every
// keystroke, what a fresh ranking of the same query gives.
TEST(CandidateRankerTest, TypingGivesTheResultsOfAFreshRanking) {
  // The seed is fixed and the sequence of mt19937 is laid down by the standard.
  std::mt19937 random(42);
  const char16_t kKeys[] = {u'g', u'i', u't',  u'h',  u'u',  u'b', u'n',
                            u'e', u'w', u's',  u' ',  u' ',  u'b', u'j',
                            u'x', u'o', u'北', u'京', u'新', u'G', u'I',
                            u'/', u'.', u'>',  u'4',  u'k',  u'2', u'('};
  for (int round = 0; round < 12; ++round) {
    const std::vector<CommandBarCandidate> candidates =
        RandomCandidates(random, 300);
    // The ranker lives through the whole round, so whatever it keeps from one query is carried
    // into the next.
    CandidateRanker ranker(candidates);
    std::u16string query;
    for (int step = 0; step < 60; ++step) {
      // Seven of ten steps type a key, two delete one and one clears the query. Deleting from an
      // empty query ends in the clear branch and changes nothing.
      const uint32_t action = random() % 10;
      if (action < 7) {
        query.push_back(kKeys[random() % std::size(kKeys)]);
      } else if (action < 9 && !query.empty()) {
        query.pop_back();
      } else {
        query.clear();
      }
      // The limit changes from step to step, so rows cut off under a limit of 1 have to be found
      // again under 50.
      const size_t limit = std::vector<size_t>{1, 3, 8, 50}[random() % 4];
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(step));
      const std::vector<RankedCandidate> fresh =
          RankCandidates(query, candidates, limit);
      // The same query again, as when later answers arrive for it.
      for (int again = 0; again < 2; ++again) {
        const std::vector<RankedCandidate> typed = ranker.Rank(query, limit);
        ASSERT_EQ(typed.size(), fresh.size());
        for (size_t i = 0; i < typed.size(); ++i) {
          EXPECT_EQ(typed[i].index, fresh[i].index);
          // The scores must be equal to the last bit, so work that the ranker reuses has to follow
          // the same arithmetic as a fresh ranking.
          EXPECT_EQ(typed[i].score, fresh[i].score);
        }
      }
    }
  }
}

// The command bar's list between keystrokes: rows whose usage or flags
// change, rows replaced at the end or in the middle, rows added and
// removed. At every keystroke the ranker, updated with the list, gives what
// a fresh ranking of that list gives.
TEST(CandidateRankerTest, UpdatedCandidatesGiveTheResultsOfAFreshRanking) {
  std::mt19937 random(7);
  const char16_t kKeys[] = {u'g', u'i', u't', u'n', u'e',  u'w',  u's', u' ',
                            u'o', u'p', u'b', u'j', u'北', u'新', u'.', u'/'};
  for (int round = 0; round < 8; ++round) {
    std::vector<CommandBarCandidate> candidates = RandomCandidates(random, 200);
    // Starts without candidates; the first UpdateCandidates call below fills it.
    CandidateRanker ranker;
    std::u16string query;
    for (int step = 0; step < 80; ++step) {
      // Action 9, or deleting from an empty query, leaves the query as it was, so the list also
      // changes under an unchanged query.
      const uint32_t action = random() % 10;
      if (action < 6) {
        query.push_back(kKeys[random() % std::size(kKeys)]);
      } else if (action < 8 && !query.empty()) {
        query.pop_back();
      } else if (action == 8) {
        query.clear();
      }
      switch (random() % 6) {
        case 0: {
          // Usage and flags of some rows.
          for (int n = 0; n < 5; ++n) {
            CommandBarCandidate& c = candidates[random() % candidates.size()];
            // A whole random row is drawn, but only usage and flags are copied. Title, address and
            // group stay, so the row's text is the same as before.
            const CommandBarCandidate other = RandomCandidates(random, 1)[0];
            c.age_seconds = other.age_seconds;
            c.visits = other.visits;
            c.prior = other.prior;
            c.preferred = other.preferred;
            c.keep_unmatched = other.keep_unmatched;
            c.fixed_score = other.fixed_score;
            c.must_show = other.must_show;
          }
          break;
        }
        case 1: {
          // The rows at the end, as the autocomplete answers.
          const size_t tail = random() % 12;
          // The rows taken off are replaced by as many new ones below. The list starts at 200 rows
          // and changes by at most one per step through the insert and erase case, so over 80
          // steps it cannot run empty; the modulo and this subtraction rely on that.
          candidates.resize(candidates.size() - std::min(tail, size_t{20}));
          for (CommandBarCandidate& c : RandomCandidates(random, tail)) {
            candidates.push_back(std::move(c));
          }
          break;
        }
        case 2:
          // A row in the middle renamed, or moved to another group.
          if (random() % 2) {
            candidates[random() % candidates.size()].title += u" x";
          } else {
            candidates[random() % candidates.size()].group =
                static_cast<int32_t>(random() % 7);
          }
          break;
        case 3:
          // Both branches shift all rows behind the chosen place, so a row's index cannot be taken
          // as its identity from one update to the next.
          if (random() % 2) {
            candidates.erase(
                candidates.begin() +
                static_cast<ptrdiff_t>(random() % candidates.size()));
          } else {
            candidates.insert(
                candidates.begin() +
                    static_cast<ptrdiff_t>(random() % candidates.size()),
                RandomCandidates(random, 1)[0]);
          }
          break;
        default:
          break;
      }
      const size_t limit = std::vector<size_t>{1, 3, 8, 50}[random() % 4];
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(step));
      // The ranker gets the complete list without a hint, so it has to find out by itself what
      // changed.
      ranker.UpdateCandidates(candidates);
      const std::vector<RankedCandidate> typed = ranker.Rank(query, limit);
      const std::vector<RankedCandidate> fresh =
          RankCandidates(query, candidates, limit);
      ASSERT_EQ(typed.size(), fresh.size());
      for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(typed[i].index, fresh[i].index);
        EXPECT_EQ(typed[i].score, fresh[i].score);
      }
    }
  }
}

// The command bar's list as the model hands it over: open tabs, then a large
// part that stays in place (the favorites, of which only the ones with an
// open tab change their usage), then the autocomplete's rows. The model
// names the part unchanged whenever the rows before it kept their number;
// the ranker then gives what a fresh ranking of the list gives.
TEST(CandidateRankerTest, UnchangedRangeGivesTheResultsOfAFreshRanking) {
  std::mt19937 random(19);
  const char16_t kKeys[] = {u'g', u'i', u't', u'n', u'e',  u'w',  u's', u' ',
                            u'o', u'p', u'b', u'j', u'北', u'新', u'.', u'/'};
  for (int round = 0; round < 8; ++round) {
    std::vector<CommandBarCandidate> tabs = RandomCandidates(random, 20);
    std::vector<CommandBarCandidate> favorites = RandomCandidates(random, 200);
    std::vector<CommandBarCandidate> answers = RandomCandidates(random, 10);
    CandidateRanker ranker;
    // The number of tabs in the list last given to the ranker. The favorites begin right behind
    // the tabs, so an equal number means that they are still at the same positions.
    size_t ranked_tabs = 0;
    bool ranked = false;
    std::u16string query;
    for (int step = 0; step < 80; ++step) {
      const uint32_t action = random() % 10;
      if (action < 6) {
        query.push_back(kKeys[random() % std::size(kKeys)]);
      } else if (action < 8 && !query.empty()) {
        query.pop_back();
      } else if (action == 8) {
        query.clear();
      }
      // Positions within `favorites` whose usage changed in this step. The same one may be drawn
      // twice, so the list can hold duplicates.
      std::vector<uint32_t> refreshed;
      bool favorites_changed = false;
      switch (random() % 5) {
        case 0:
          // A tab opens or closes.
          if (random() % 2 || tabs.empty()) {
            tabs.push_back(RandomCandidates(random, 1)[0]);
          } else {
            tabs.pop_back();
          }
          break;
        case 1:
          // Tabs' ages and favorites' open tabs.
          for (CommandBarCandidate& tab : tabs) {
            tab.age_seconds += 1;
          }
          for (int n = 0; n < 3; ++n) {
            const uint32_t favorite =
                static_cast<uint32_t>(random() % favorites.size());
            favorites[favorite].age_seconds =
                random() % 2 ? static_cast<double>(random() % 1000) : -1;
            refreshed.push_back(favorite);
          }
          break;
        case 2:
          // The favorites made again.
          favorites = RandomCandidates(random, 150 + random() % 100);
          // Other favorites are now in the range, so it must not be passed as unchanged even if
          // the tabs kept their number.
          favorites_changed = true;
          break;
        case 3:
          answers = RandomCandidates(random, random() % 12);
          break;
        default:
          break;
      }
      std::vector<CommandBarCandidate> candidates = tabs;
      candidates.insert(candidates.end(), favorites.begin(), favorites.end());
      candidates.insert(candidates.end(), answers.begin(), answers.end());
      CandidateRanker::UnchangedRange unchanged;
      // The range may be named only if an earlier list exists, the favorites are the same rows and
      // nothing before them moved. When a tab opens, 20 tabs become 21, every favorite shifts by
      // one and the default range is passed instead.
      if (ranked && !favorites_changed && ranked_tabs == tabs.size()) {
        unchanged.begin = tabs.size();
        unchanged.end = tabs.size() + favorites.size();
        for (uint32_t favorite : refreshed) {
          // Refreshed rows are given as positions in the whole list. With 20 tabs and 200
          // favorites the range is 20 to 220, and favorite 5 is listed as 25. A changed favorite
          // missing here would break the promise that the rest of the range is as before.
          unchanged.refreshed.push_back(
              static_cast<uint32_t>(tabs.size() + favorite));
        }
      }
      ranker.UpdateCandidates(candidates, unchanged);
      ranked = true;
      ranked_tabs = tabs.size();

      const size_t limit = std::vector<size_t>{1, 3, 8, 50}[random() % 4];
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(step));
      const std::vector<RankedCandidate> typed = ranker.Rank(query, limit);
      const std::vector<RankedCandidate> fresh =
          RankCandidates(query, candidates, limit);
      ASSERT_EQ(typed.size(), fresh.size());
      for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(typed[i].index, fresh[i].index);
        EXPECT_EQ(typed[i].score, fresh[i].score);
      }
    }
  }
}

// A row at the end that shares its page with a row kept from before merges
// into it; so do new rows whose page was that of a row gone.
TEST(CandidateRankerTest, UpdatedRowsMergeWithTheRowsKept) {
  std::vector<CommandBarCandidate> candidates(2);
  candidates[0].title = u"Mail";
  candidates[0].url = u"https://mail.example/";
  candidates[0].group = 2;
  candidates[1].title = u"Old";
  candidates[1].url = u"https://old.example/";
  CandidateRanker ranker(candidates);
  // Ranks once before the update, so the ranker has already worked on the old rows when the list
  // changes.
  ASSERT_EQ(ranker.Rank(u"mai", 8).size(), 1u);

  candidates[1].title = u"Mail suggestion";
  candidates[1].url = u"https://www.mail.example/";
  candidates[1].group = 3;
  // Row 2 starts as a copy of the suggestion, and its title, address and group are then
  // overwritten with those of the old page, which row 1 has just left.
  candidates.push_back(candidates[1]);
  candidates[2].title = u"Old";
  candidates[2].url = u"https://old.example/";
  candidates[2].group = 0;
  candidates.push_back(candidates[2]);
  candidates[3].url = u"http://www.old.example";
  candidates[3].group = 1;
  ranker.UpdateCandidates(candidates);
  std::vector<RankedCandidate> ranked = ranker.Rank(u"mail", 8);
  ASSERT_EQ(ranked.size(), 1u);
  // The favorite's row, group 2, wins over the suggestion of its page.
  EXPECT_EQ(ranked[0].index, 0u);
  ranked = ranker.Rank(u"old", 8);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].index, 2u);
}

// The ranker keeps an address only as compactly as it can give it back:
// a row added later with the same page merges into the kept row, and one
// whose address differs in any unit is not taken for it.
TEST(CandidateRankerTest, KeptAddressesGiveTheirPagesBack) {
  const std::u16string kUrls[] = {
      u"https://a.example/",
      u"http://www.a.example",
      u"HTTPS://a.example/x",
      u"https://a.example//",
      u"www.a.example/",
      u"a.example",
      u"https://www.A.example/",
      u"https://a.example/#top",
      u"https://b.example/B",
      u"https://北京.example/新闻",
      u"",
      u"https://www.",
  };
  for (const std::u16string& url : kUrls) {
    SCOPED_TRACE(base::UTF16ToUTF8(url));
    std::vector<CommandBarCandidate> candidates(1);
    candidates[0].title = u"Page";
    candidates[0].url = url;
    candidates[0].group = 2;
    CandidateRanker ranker(candidates);
    // The result is not needed; the call only makes the ranker work through the first list before
    // it is updated.
    ranker.Rank(u"", 8);
    // The same page again, from a later section.
    candidates.push_back(candidates[0]);
    // The higher group makes the copy lose, so the index of the kept row is expected after the
    // merge.
    candidates[1].group = 3;
    ranker.UpdateCandidates(candidates);
    const std::vector<RankedCandidate> ranked = ranker.Rank(u"", 8);
    const std::vector<RankedCandidate> fresh =
        RankCandidates(u"", candidates, 8);
    ASSERT_EQ(ranked.size(), fresh.size());
    EXPECT_EQ(ranked[0].index, fresh[0].index);
    // Both rows remain if the key is empty, since those do not merge; all other addresses leave
    // one row.
    EXPECT_EQ(ranked.size(), UrlKey(url).empty() ? 2u : 1u);

    // Each address differing from the kept one by a unit is a new row,
    // scored from its own text.
    for (const std::u16string& other : kUrls) {
      if (other == url) {
        continue;
      }
      candidates.resize(1);
      candidates[0].url = url;
      // Starts from the first address again for every pair, so the update below is compared with
      // `url` and not with the address tried before.
      ranker.SetCandidates(candidates);
      ranker.Rank(u"b", 8);
      // Only the address changes while title and group stay, so a ranker that mistook the row for
      // the kept one would go on scoring the old address.
      candidates[0].url = other;
      ranker.UpdateCandidates(candidates);
      for (const char16_t* query : {u"b", u"x", u"www", u"新闻", u"a.ex"}) {
        const std::vector<RankedCandidate> typed = ranker.Rank(query, 8);
        const std::vector<RankedCandidate> again =
            RankCandidates(query, candidates, 8);
        ASSERT_EQ(typed.size(), again.size()) << base::UTF16ToUTF8(other);
        for (size_t i = 0; i < typed.size(); ++i) {
          EXPECT_EQ(typed[i].score, again[i].score);
        }
      }
    }
  }
}

// New candidates replace the old ones and the narrowing starts over.
TEST(CandidateRankerTest, NewCandidatesStartOver) {
  std::vector<CommandBarCandidate> first(1);
  first[0].title = u"Alpha";
  first[0].url = u"https://a.example/";
  std::vector<CommandBarCandidate> second(2);
  second[0].title = u"Beta";
  second[0].url = u"https://b.example/";
  second[1].title = u"Alps";
  second[1].url = u"https://c.example/";
  CandidateRanker ranker(first);
  // Nothing in the first list contains "b", so the ranker is left with no rows for that query.
  ASSERT_EQ(ranker.Rank(u"b", 8).size(), 0u);
  ranker.SetCandidates(second);
  // "be" extends "b", which a ranker could answer from the rows that matched before. There were
  // none, so finding "Beta" proves that SetCandidates dropped that state.
  const std::vector<RankedCandidate> ranked = ranker.Rank(u"be", 8);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].index, 0u);
  // "alp" does not extend "be", so the search has to go back to all rows to find "Alps".
  EXPECT_EQ(ranker.Rank(u"alp", 8).size(), 1u);
}

}  // namespace
}  // namespace halvex
