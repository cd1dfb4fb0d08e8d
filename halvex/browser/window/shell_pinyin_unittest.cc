/*
 * Tests the pinyin data and the title matcher from the bottom up. The table tests check the shape
 * of the syllable rows and that the index built from them loses no pair; the reading tests look
 * characters up through that index. The matching tests then run tokens against titles, first as a
 * table of cases, then at the 25-character limit and on inputs with very many paths. Last, a
 * search without a memo recomputes the answers for a grid of titles and tokens, so that the memo
 * and the early exits are checked against plain recursion.
 */
#include "halvex/browser/window/shell_pinyin.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace halvex {
namespace {

// Copies the views into strings so that whole lists can be compared. The order is that of the
// index, by syllable number, and the rows are sorted, so expected lists must be written
// alphabetically.
std::vector<std::string> Readings(char32_t c) {
  std::vector<std::string> out;
  for (std::string_view s : PinyinReadings(c)) {
    out.emplace_back(s);
  }
  return out;
}

// A linear scan that does not use the index. An unknown syllable gives a text that equals no real
// row, so a comparison with expected characters fails instead of crashing.
std::u16string RowOf(std::string_view syllable) {
  for (const PinyinSyllable& row : kPinyinSyllables) {
    if (row.syllable == syllable) {
      return std::u16string(row.characters);
    }
  }
  return u"<missing>";
}

TEST(PinyinTableTest, RowsAreSortedNonEmptyAndInRange) {
  std::set<char16_t> characters;
  size_t pairs = 0;
  for (size_t i = 0; i < kPinyinSyllableCount; ++i) {
    const PinyinSyllable& row = kPinyinSyllables[i];
    SCOPED_TRACE(std::string(row.syllable));
    ASSERT_GE(row.syllable.size(), 1u);
    ASSERT_LE(row.syllable.size(), 6u);
    EXPECT_TRUE(std::all_of(row.syllable.begin(), row.syllable.end(),
                            [](char c) { return c >= 'a' && c <= 'z'; }));
    if (i > 0) {
      // Strictly less, so no syllable appears twice. This order also makes a character's readings
      // come out alphabetically.
      EXPECT_LT(kPinyinSyllables[i - 1].syllable, row.syllable);
    }
    ASSERT_FALSE(row.characters.empty());
    // is_sorted asks whether a later element goes before an earlier one. With `<=` an equal
    // neighbour also counts as out of order, so a character repeated in a row fails here. The pair
    // count below would not notice it, because the index keeps duplicates.
    EXPECT_TRUE(std::is_sorted(row.characters.begin(), row.characters.end(),
                               [](char16_t a, char16_t b) { return a <= b; }))
        << "characters must be strictly ascending";
    // These bounds lie inside the range that the index covers. A character outside that range
    // would be dropped from the index without any error.
    for (char16_t c : row.characters) {
      EXPECT_GE(c, 0x4E00);
      EXPECT_LE(c, 0x9FA0);
      characters.insert(c);
    }
    pairs += row.characters.size();
  }
  // Every pair is found again through the index, and no character has more
  // than 7 readings.
  size_t indexed = 0;
  // The set visits each character once, and one lookup returns all its readings. 行 adds three to
  // `pairs` from three rows, and three to `indexed` from a single lookup.
  for (char16_t c : characters) {
    PinyinReadingList list = PinyinReadings(c);
    EXPECT_GE(list.size(), 1u);
    EXPECT_LE(list.size(), 7u);
    indexed += list.size();
  }
  EXPECT_EQ(pairs, indexed);
}

// The index stores row numbers, not spellings. Adding or removing a row shifts each row after it,
// and these samples from start to end show where a shift begins.
TEST(PinyinTableTest, SyllablesAtFixedPlaces) {
  struct Case {
    size_t index;
    const char* syllable;
  } cases[] = {{0, "a"},   {1, "ai"},     {119, "hng"}, {190, "lve"},
               {191, "m"}, {211, "n"},    {221, "ng"},  {237, "nve"},
               {238, "o"}, {393, "zhei"}, {414, "zuo"}};
  for (const Case& c : cases) {
    EXPECT_EQ(kPinyinSyllables[c.index].syllable, c.syllable) << c.index;
  }
}

TEST(PinyinTableTest, TellingRows) {
  EXPECT_EQ(RowOf("a"), u"吖呵啊嗄腌锕阿");
  EXPECT_EQ(RowOf("nv"), u"女恧狃絮胬衄钕");
  EXPECT_EQ(RowOf("zhei"), u"这這");
  EXPECT_EQ(RowOf("m"), u"呒唔");
  // Both spellings of lüe reach the same characters.
  EXPECT_EQ(RowOf("lue"), RowOf("lve"));
  // Two missing rows would also compare equal above; this line proves that the row exists.
  EXPECT_NE(RowOf("lve").find(u'略'), std::u16string::npos);
}

TEST(PinyinReadingsTest, CharactersWithSeveralReadings) {
  EXPECT_EQ(Readings(U'行'),
            (std::vector<std::string>{"hang", "heng", "xing"}));
  EXPECT_EQ(Readings(U'长'), (std::vector<std::string>{"chang", "zhang"}));
  EXPECT_EQ(Readings(U'重'),
            (std::vector<std::string>{"chong", "tong", "zhong"}));
  EXPECT_EQ(Readings(U'北'), (std::vector<std::string>{"bei"}));
}

// U+33FF and U+A000 are the neighbours of the indexed range, while U+3400 is its first slot and
// has an empty run. U+20000 would become 0 if it were cut to 16 bits before the range check.
TEST(PinyinReadingsTest, NothingOutsideTheTable) {
  for (char32_t c :
       {U'a', U' ', U'ア', U'\u33FF', U'\uA000', U'\U00020000', U'\u3400'}) {
    EXPECT_TRUE(PinyinReadings(c).empty()) << static_cast<uint32_t>(c);
  }
}

struct MatchCase {
  const char32_t* title;
  size_t start;
  const char32_t* token;
  PinyinMatch expected;
};

// Names each case after its token, its start and its index, so that a
// failing case can be found and names stay the same between builds.
std::string MatchCaseName(const testing::TestParamInfo<MatchCase>& info) {
  // gtest accepts only ASCII letters, digits and underscores in these names. The 0x80 test comes
  // first because isalnum is undefined for values that do not fit an unsigned char.
  std::string name;
  for (const char32_t* c = info.param.token; *c; ++c) {
    name += (*c < 0x80 && std::isalnum(static_cast<int>(*c)))
                ? static_cast<char>(*c)
                : '_';
  }
  // The index keeps names unique when token and start repeat: "beijing" gives both beijing_at0_0
  // and beijing_at0_13.
  return name + "_at" + std::to_string(info.param.start) + "_" +
         std::to_string(info.index);
}

class MatchPinyinTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchPinyinTest, Matches) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchPinyin(c.title, c.start, c.token), c.expected);
}

constexpr PinyinMatch kFull = PinyinMatch::kFull;
constexpr PinyinMatch kAbbr = PinyinMatch::kAbbreviated;
constexpr PinyinMatch kNone = PinyinMatch::kNone;

// A final partial syllable needs two letters to count as full. "beiji" is "bei" plus "ji", a
// prefix of "jing", so nothing is abbreviated; in "beij" the lone "j" is an initial, so one
// character is. "beijingx" fails because no third character is left for the "x". A space or Latin
// letter has no readings and is not skipped, so it ends the match.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MatchPinyinTest,
    testing::Values(
        MatchCase{U"北京", 0, U"beijing", kFull},
        MatchCase{U"北京", 0, U"bj", kAbbr},
        MatchCase{U"北京", 0, U"bjing", kAbbr},
        MatchCase{U"北京", 0, U"beij", kAbbr},
        MatchCase{U"北京", 0, U"beiji", kFull},
        MatchCase{U"北京", 0, U"bei", kFull},
        MatchCase{U"北京", 0, U"be", kFull},
        MatchCase{U"北京", 0, U"beijingx", kNone},
        MatchCase{U"北京", 0, U"b", kNone},
        MatchCase{U"北京", 0, U"be1", kNone},
        MatchCase{U"北京", 0, U"Beijing", kNone},
        MatchCase{U"北京", 1, U"jing", kFull},
        MatchCase{U"北京", 2, U"jing", kNone},
        MatchCase{U"北 京", 0, U"beijing", kNone},
        MatchCase{U"北a京", 0, U"beijing", kNone},
        MatchCase{U"行", 0, U"xing", kFull},
        MatchCase{U"行", 0, U"hang", kFull},
        MatchCase{U"行", 0, U"heng", kFull},
        MatchCase{U"银行", 0, U"yinhang", kFull},
        MatchCase{U"银行", 0, U"yh", kAbbr},
        MatchCase{U"银行", 0, U"yx", kAbbr},
        MatchCase{U"中国", 0, U"zhongguo", kFull},
        MatchCase{U"中国", 0, U"zhg", kAbbr},
        MatchCase{U"中国", 0, U"zg", kAbbr},
        MatchCase{U"中国", 0, U"zhguo", kAbbr},
        MatchCase{U"中国", 0, U"zhonggu", kFull},
        // A later full reading is preferred to an earlier abbreviated one.
        MatchCase{U"长城", 0, U"changcheng", kFull},
        MatchCase{U"长城", 0, U"zc", kAbbr},
        MatchCase{U"a北京", 0, U"beijing", kNone}),
    MatchCaseName);

std::u32string Repeat(char32_t c, size_t n) {
  return std::u32string(n, c);
}

TEST(MatchPinyinTest, AtMostTwentyFiveCharacters) {
  std::u32string title = Repeat(U'啊', 30);
  // Each 啊 takes one "a" as a whole syllable, so letters and characters pair off. The 26th letter
  // would need a 26th character, which the limit refuses although the title has 30.
  EXPECT_EQ(MatchPinyin(title, 0, Repeat(U'a', 25)), kFull);
  EXPECT_EQ(MatchPinyin(title, 0, Repeat(U'a', 26)), kNone);
  EXPECT_EQ(MatchPinyin(title, 5, Repeat(U'a', 25)), kFull);
  // The limit counts from the start position, not from the title's start.
  EXPECT_EQ(MatchPinyin(Repeat(U'啊', 25), 1, Repeat(U'a', 25)), kNone);
}

// Each 哪 can take an "n" through any of its six readings, each 啊 its "a" as
// a whole syllable or as an initial, each 行 its "h" through two readings: a
// search that does not remember the states it has explored tries every
// combination of a long token that fails at its end.
TEST(MatchPinyinTest, RepeatedCharactersWithFailingTokenFinish) {
  // Tokens this long also exercise the heap memo: 25 positions times 26 offsets is 650 states,
  // more than the 512 of the inline array.
  std::u32string na = Repeat(U'哪', 25);
  EXPECT_EQ(MatchPinyin(na, 0, Repeat(U'n', 24) + U"x"), kNone);
  EXPECT_EQ(MatchPinyin(na, 0, Repeat(U'n', 26)), kNone);
  EXPECT_EQ(MatchPinyin(na, 0, Repeat(U'n', 25)), kAbbr);
  EXPECT_EQ(MatchPinyin(na, 0, Repeat(U'n', 24) + U"nuo"), kAbbr);

  std::u32string title = Repeat(U'啊', 25);
  EXPECT_EQ(MatchPinyin(title, 0, Repeat(U'a', 24) + U"x"), kNone);
  EXPECT_EQ(MatchPinyin(title, 0, Repeat(U'a', 40)), kNone);

  std::u32string hang = Repeat(U'行', 25);
  EXPECT_EQ(MatchPinyin(hang, 0, Repeat(U'h', 24) + U"q"), kNone);
  EXPECT_EQ(MatchPinyin(hang, 0, Repeat(U'h', 25)), kAbbr);
  EXPECT_EQ(MatchPinyin(hang, 0, U"hangxinghengh"), kAbbr);

  std::u32string zhong = Repeat(U'中', 25);
  std::u32string zh;
  for (int i = 0; i < 24; ++i) {
    zh += U"zh";
  }
  // The last 中 can take only the "z", which leaves "x" with no character to go to.
  EXPECT_EQ(MatchPinyin(zhong, 0, zh + U"zx"), kNone);
  EXPECT_EQ(MatchPinyin(zhong, 0, zh), kAbbr);
}

// A plain depth-first search without memo, written from the rules, to check
// that memoising changes no answer.
int ReferenceSearch(std::u32string_view t,
                    size_t start,
                    size_t pos,
                    std::u32string_view q) {
  // Larger than any real count, which is at most 25, one for each character.
  constexpr int kNo = 1000;
  if (pos >= t.size() || pos - start >= 25) {
    return kNo;
  }
  auto starts = [](std::u32string_view s, std::string_view p) {
    if (s.size() < p.size()) {
      return false;
    }
    for (size_t i = 0; i < p.size(); ++i) {
      if (s[i] != static_cast<char32_t>(p[i])) {
        return false;
      }
    }
    return true;
  };
  int best = kNo;
  // Passes on the remaining letters instead of an offset, so nothing is shared between calls. A
  // failure is returned as it is, without adding to it.
  auto go = [&](size_t used, int abbr) {
    if (used == q.size()) {
      return abbr;
    }
    int r = ReferenceSearch(t, start, pos + 1, q.substr(used));
    return r == kNo ? kNo : r + abbr;
  };
  for (std::string_view y : PinyinReadings(t[pos])) {
    if (starts(q, y)) {
      best = std::min(best, go(y.size(), 0));
    }
    if (q.size() >= 2 && q.size() < y.size() &&
        starts(q, y.substr(0, q.size()))) {
      best = 0;
    }
    if (best == 0) {
      return 0;
    }
    if (y.size() >= 2 && y[1] == 'h' && q.size() >= 2 &&
        q[0] == static_cast<char32_t>(y[0]) && q[1] == U'h') {
      best = std::min(best, go(2, 1));
    }
    if (!q.empty() && q[0] == static_cast<char32_t>(y[0])) {
      best = std::min(best, go(1, 1));
    }
  }
  return best;
}

// ReferenceSearch lacks MatchPinyin's checks of the token and start, so the inputs must pass them:
// each token has at least two lower-case letters and each start is inside its title. Both sides
// read the same table, so this compares the searches and not the data.
TEST(MatchPinyinTest, SameAnswersAsPlainSearch) {
  const std::u32string titles[] = {U"中华人民共和国", U"长城行重",
                                   U"北京大学",       U"银行行长",
                                   U"啊呵阿嗄",       U"上海市长宁区"};
  const std::u32string tokens[] = {
      U"zh",        U"zhhrmghg",     U"zhrmghg",     U"zhonghua", U"zhonghuar",
      U"chang",     U"changc",       U"zcxz",        U"zhchhz",   U"beijingd",
      U"bjdx",      U"beijingdaxue", U"yhhz",        U"yinhangh", U"hhzz",
      U"aaaa",      U"ahas",         U"shanghaishi", U"shhsczq",  U"shsczn",
      U"xingzhong", U"hangchongtong"};
  for (const std::u32string& title : titles) {
    for (size_t start = 0; start < title.size(); ++start) {
      for (const std::u32string& token : tokens) {
        int ref = ReferenceSearch(title, start, start, token);
        // Turns the count into the enum. "zcxz" on 长城行重 from 0 uses four initials, so ref is 4 and
        // the answer is kAbbreviated.
        PinyinMatch expected = ref >= 1000 ? kNone : (ref == 0 ? kFull : kAbbr);
        EXPECT_EQ(MatchPinyin(title, start, token), expected)
            << "start " << start << " token size " << token.size();
      }
    }
  }
}

}  // namespace
}  // namespace halvex
