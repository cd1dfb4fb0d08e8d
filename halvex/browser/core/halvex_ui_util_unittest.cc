/*
 * Exercises the interface helpers, largely through tables of named cases, and the defaults and
 * copying of the row and menu structures. Tests that depend on the UI language use a fixture and
 * start a browser process with a chosen locale. Because the language answer is kept once given, a
 * test that switches language has to delete that process and reset the answer before it starts the
 * next one. The remaining tests need neither.
 */
#include "halvex/browser/core/halvex_ui_util.h"

#include <string>
#include <vector>

#include "chrome/test/base/testing_browser_process.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// Each test starts without a browser process and without a kept answer.
class HalvexUiUtilTest : public testing::Test {
 protected:
  test::ScopedUiLocale no_ui_locale_;

  // The locale must be set before the first language question, because that question fixes the
  // answer.
  void StartBrowserProcess(const std::string& locale) {
    TestingBrowserProcess::CreateInstance();
    TestingBrowserProcess::GetGlobal()->SetApplicationLocale(locale);
  }
};

// If the first false had been remembered, the second question would still give false after the
// zh-CN process has started.
TEST_F(HalvexUiUtilTest, UiLanguageIsFalseAndNotKeptBeforeTheBrowserProcess) {
  EXPECT_FALSE(IsUiLanguageChinese());
  StartBrowserProcess("zh-CN");
  EXPECT_TRUE(IsUiLanguageChinese());
}

// The locale has to match in full and in case, so "zh-cn" and "zh-Hans-CN" both count as not
// Chinese. Deleting the process and resetting the answer after each case keeps the true of the
// first row from deciding the others.
TEST_F(HalvexUiUtilTest, UiLanguageIsChineseOnlyForExactlyZhCN) {
  const struct {
    const char* locale;
    bool chinese;
  } kCases[] = {
      {"zh-CN", true},  {"en-US", false},      {"zh-TW", false}, {"zh", false},
      {"zh-cn", false}, {"zh-Hans-CN", false}, {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    StartBrowserProcess(c.locale);
    EXPECT_EQ(c.chinese, IsUiLanguageChinese());
    TestingBrowserProcess::DeleteInstance();
    ResetUiLanguageForTesting();
  }
}

// The switch to zh-CN comes after the answer was given and so has no effect. The last question is
// answered from the kept value too, before the browser process is looked at.
TEST_F(HalvexUiUtilTest, UiLanguageAnswerIsKeptForTheProcess) {
  StartBrowserProcess("en-US");
  EXPECT_FALSE(IsUiLanguageChinese());
  TestingBrowserProcess::GetGlobal()->SetApplicationLocale("zh-CN");
  EXPECT_FALSE(IsUiLanguageChinese());
  TestingBrowserProcess::DeleteInstance();
  EXPECT_FALSE(IsUiLanguageChinese());
}

// Without the reset in the middle, the second half would still get the Chinese text.
TEST_F(HalvexUiUtilTest, LocalizedPicksTheUiLanguage) {
  StartBrowserProcess("zh-CN");
  EXPECT_EQ(u"标签页", Localized(u"Tab", u"标签页"));
  TestingBrowserProcess::DeleteInstance();
  ResetUiLanguageForTesting();
  StartBrowserProcess("en-US");
  EXPECT_EQ(u"Tab", Localized(u"Tab", u"标签页"));
}

TEST(FormatTitleWithShortUrlTest, Table) {
  // 72 units once "https://" is removed, and one unit more.
  const std::u16string k72 = u"example.com/" + std::u16string(60, u'a');
  // "example.com/" has 12 units and 60 letters follow, which makes 72; the added "b" is the first
  // unit over the limit. The cut form joins units 1 to 48, the ellipsis and the tail from index
  // 50, and so is 72 units long again.
  const std::u16string k73 = k72 + u"b";
  const std::u16string k73Short =
      k73.substr(0, 48) + u"\u2026" + k73.substr(73 - 23);
  const struct {
    const char* name;
    std::u16string title;
    std::u16string url;
    std::u16string expected;
  } kCases[] = {
      {"title and https", u"News", u"https://example.com/a",
       u"News\nexample.com/a"},
      {"http", u"News", u"http://example.com/", u"News\nexample.com/"},
      {"other scheme kept", u"Files", u"ftp://example.com/",
       u"Files\nftp://example.com/"},
      {"capital scheme kept", u"News", u"HTTPS://example.com/",
       u"News\nHTTPS://example.com/"},
      {"empty title", u"", u"https://example.com/a", u"example.com/a"},
      {"title equals url", u"https://example.com/a", u"https://example.com/a",
       u"example.com/a"},
      {"empty url", u"News", u"", u"News"},
      {"url is only the scheme", u"News", u"https://", u"News"},
      {"both empty", u"", u"", u""},
      {"72 units kept", u"T", u"https://" + k72, u"T\n" + k72},
      {"73 units cut", u"T", u"https://" + k73, u"T\n" + k73Short},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, FormatTitleWithShortUrl(c.title, c.url));
  }
  EXPECT_EQ(72u, k73Short.size());
}

// The address has 47 + 2 + 40 = 89 units and no scheme to remove. The first 48 units end with the
// high surrogate at index 47, the ellipsis follows at index 48, and the last 23 units are all "y",
// so the low surrogate is dropped.
TEST(FormatTitleWithShortUrlTest, CutCountsUnitsAndMaySplitASurrogatePair) {
  // 47 letters, then U+1F600 as a pair, so unit 48 is the high surrogate.
  std::u16string url =
      std::u16string(47, u'x') + u"\U0001F600" + std::u16string(40, u'y');
  std::u16string result = FormatTitleWithShortUrl(u"", url);
  ASSERT_EQ(72u, result.size());
  EXPECT_EQ(char16_t{0xD83D}, result[47]);
  EXPECT_EQ(u'\u2026', result[48]);
}

// Only spaces and tabs are skipped, so a line break or a no-break space is itself the letter. Only
// "a" to "z" change case, which leaves the a-umlaut as it is. A high surrogate with no unit after
// it is returned alone.
TEST(GetIconLetterTest, Table) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string expected;
  } kCases[] = {
      {"spaces and tab before g", u"  \tgithub", u"G"},
      {"upper case kept", u"Halvex", u"H"},
      {"digit", u"9gag", u"9"},
      {"a-umlaut stays lower", u"\u00e4pfel", u"\u00e4"},
      {"line break counts", u"\nabc", u"\n"},
      {"no-break space counts", u"\u00a0abc", u"\u00a0"},
      {"empty", u"", u""},
      {"spaces only", u"  \t ", u""},
      {"surrogate pair taken whole", u" \U0001F600x", u"\U0001F600"},
      {"lone high surrogate at end", u" \xD83D", u"\xD83D"},
      {"chinese", u"百度", u"百"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, GetIconLetter(c.text));
  }
}

// With nothing to hash, the starting value 0x811C9DC5 stays, and its low three bits give 5,
// violet. For "中文" those bits can be followed by hand: the units end in 5 and 7 and the prime in
// 3, so (5 ^ 5) * 3 is 0, then (0 ^ 7) * 3 is 21, and 21 & 7 is 5, violet again.
TEST(GetIconColorTest, Table) {
  // Expected colours from 32-bit FNV-1a over the UTF-16 units, index & 7.
  const struct {
    const char* name;
    std::u16string fallback;
    std::u16string url;
    ArgbColor expected;
  } kCases[] = {
      {"empty host and fallback", u"", u"", 0xFF7C3AED},
      {"no scheme hashes fallback", u"Fallback", u"example.com/x", 0xFF16A34A},
      {"host only", u"Fallback", u"https://example.com/a/b?c", 0xFFDB2777},
      {"host to end", u"", u"ftp://github.com", 0xFF0891B2},
      {"port is part of host", u"", u"http://localhost:8080/", 0xFFD97706},
      {"www host differs", u"", u"https://www.example.com/", 0xFF16A34A},
      {"empty host falls back", u"Fallback", u"file:///tmp/a", 0xFF16A34A},
      {"chinese fallback", u"中文", u"", 0xFF7C3AED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, GetIconColor(c.fallback, c.url));
  }
}

// Pins the order of the table as well as its colours. A key that differs by a capital or a
// trailing space counts as no colour: index 8, and 0 for both appearances.
TEST(SpaceColorTest, IndexAndArgbTable) {
  const struct {
    const char* key;
    int index;
    ArgbColor light;
    ArgbColor dark;
  } kCases[] = {
      {"amber", 0, 0xFFD97706, 0xFFD97706},
      {"cyan", 1, 0xFF0891B2, 0xFF0C98BA},
      {"blue", 2, 0xFF3D7BE0, 0xFF4B8BF0},
      {"green", 3, 0xFF16A34A, 0xFF16A34A},
      {"red", 4, 0xFFDC2626, 0xFFE5484D},
      {"violet", 5, 0xFF7C3AED, 0xFF8B5CF6},
      {"pink", 6, 0xFFDB2777, 0xFFE64A8B},
      {"teal", 7, 0xFF0D9488, 0xFF0F9B8E},
      {"Red", 8, 0, 0},
      {"", 8, 0, 0},
      {"purple", 8, 0, 0},
      {"red ", 8, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.index, GetSpaceColorIndex(c.key));
    EXPECT_EQ(c.light, GetSpaceColorArgb(c.key, false));
    EXPECT_EQ(c.dark, GetSpaceColorArgb(c.key, true));
  }
}

// The same table is checked once per language, with a new browser process and a reset in between.
// The last two keys match no colour and get the label for "Default".
TEST_F(HalvexUiUtilTest, SpaceColorLabelsInBothLanguages) {
  const struct {
    const char* key;
    std::u16string english;
    std::u16string chinese;
  } kCases[] = {
      {"amber", u"Amber", u"琥珀色"}, {"cyan", u"Cyan", u"青色"},
      {"blue", u"Blue", u"蓝色"},     {"green", u"Green", u"绿色"},
      {"red", u"Red", u"红色"},       {"violet", u"Violet", u"紫色"},
      {"pink", u"Pink", u"粉色"},     {"teal", u"Teal", u"蓝绿色"},
      {"AMBER", u"Default", u"默认"}, {"", u"Default", u"默认"},
  };
  StartBrowserProcess("en-US");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.english, GetSpaceColorLabel(c.key));
  }
  TestingBrowserProcess::DeleteInstance();
  ResetUiLanguageForTesting();
  StartBrowserProcess("zh-CN");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.chinese, GetSpaceColorLabel(c.key));
  }
}

// Builds a row from just the fields that the counting reads. A split_tab_id of 0 means that the
// row is not a split cell, and children nest to make folders.
ShellRow Row(bool active,
             int32_t split_tab_id = 0,
             std::vector<ShellRow> children = {}) {
  ShellRow row;
  row.active = active;
  row.split_tab_id = split_tab_id;
  row.children = std::move(children);
  return row;
}

// The counting relies on these defaults: a row that nobody filled in is neither active nor a split
// cell.
TEST(ShellRowTest, ANewRowIsNotASplitCell) {
  ShellRow row;
  EXPECT_FALSE(row.active);
  EXPECT_EQ(0, row.split_tab_id);
  EXPECT_TRUE(row.children.empty());
}

// Each case gives two lists and the totals over both. `single` needs a count of exactly 1 and no
// split, so one active split cell still gives false. An inactive row adds nothing itself, whatever
// its split id, but its children are still searched, at any depth.
TEST(CountActiveRowsTest, Table) {
  const struct {
    const char* name;
    std::vector<ShellRow> first;
    std::vector<ShellRow> second;
    int count;
    bool split;
    bool single;
  } kCases[] = {
      {"none", {Row(false), Row(false)}, {Row(false)}, 0, false, false},
      {"empty lists", {}, {}, 0, false, false},
      {"one in first", {Row(false), Row(true)}, {}, 1, false, true},
      {"one in second", {}, {Row(false), Row(true)}, 1, false, true},
      {"one in each", {Row(true)}, {Row(true)}, 2, false, false},
      {"nested under inactive folder",
       {Row(false, 0, {Row(false), Row(true)})},
       {},
       1,
       false,
       true},
      {"active folder and active child",
       {Row(true, 0, {Row(true)})},
       {},
       2,
       false,
       false},
      {"one active split cell", {Row(true, 7)}, {}, 1, true, false},
      {"inactive split cell ignored",
       {Row(false, 7), Row(true)},
       {},
       1,
       false,
       true},
      {"deeply nested split",
       {Row(false, 0, {Row(false, 0, {Row(true, 3)})})},
       {},
       1,
       true,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    bool split = false;
    // Both calls add to the same variables, so "one in each" comes to 2.
    CountActiveRows(c.first, count, split);
    CountActiveRows(c.second, count, split);
    EXPECT_EQ(c.count, count);
    EXPECT_EQ(c.split, split);
    EXPECT_EQ(c.single, IsSingleActiveRowWithoutSplit(c.first, c.second));
  }
}

// One active row takes the count from 5 to 6. That row is not a split cell, yet the flag stays
// true, because it is only ever set. Callers must therefore start from 0 and false themselves.
TEST(CountActiveRowsTest, NeverResetsCountOrFlag) {
  int count = 5;
  bool split = true;
  CountActiveRows({Row(true)}, count, split);
  EXPECT_EQ(6, count);
  EXPECT_TRUE(split);
}

// Checks a new entry's defaults first, then that copying an entry copies the whole tree below it,
// down to the separator on the third level.
TEST(ShellMenuEntryTest, DefaultsAndDeepCopy) {
  ShellMenuEntry entry;
  EXPECT_EQ(ShellMenuEntry::kItem, entry.kind);
  EXPECT_TRUE(entry.enabled);
  EXPECT_FALSE(entry.checked);
  EXPECT_FALSE(entry.alternate);
  EXPECT_EQ(0, entry.command_id);
  EXPECT_EQ(ui::VKEY_UNKNOWN, entry.accelerator.key_code());
  EXPECT_EQ(0, entry.mnemonic);
  EXPECT_TRUE(entry.sheet_title.empty());

  entry.title = u"Spaces";
  ShellMenuEntry child;
  child.title = u"Work";
  child.id = "dock.space";
  child.argument = "space-1";
  child.accelerator = ui::Accelerator(ui::VKEY_1, ui::EF_COMMAND_DOWN);
  child.icon = u"W";
  child.color = "teal";
  ShellMenuEntry grandchild;
  grandchild.kind = ShellMenuEntry::kSeparator;
  child.children.push_back(grandchild);
  entry.children.push_back(child);

  ShellMenuEntry copy = entry;
  // The original is changed only after the copy was made. If the two shared their children, the
  // copy would now show "Changed" and have lost its separator.
  entry.children[0].title = u"Changed";
  entry.children[0].children.clear();
  ASSERT_EQ(1u, copy.children.size());
  const ShellMenuEntry& copied = copy.children[0];
  EXPECT_EQ(u"Work", copied.title);
  EXPECT_EQ("dock.space", copied.id);
  EXPECT_EQ("space-1", copied.argument);
  EXPECT_EQ(ui::Accelerator(ui::VKEY_1, ui::EF_COMMAND_DOWN),
            copied.accelerator);
  EXPECT_EQ(u"W", copied.icon);
  EXPECT_EQ("teal", copied.color);
  ASSERT_EQ(1u, copied.children.size());
  EXPECT_EQ(ShellMenuEntry::kSeparator, copied.children[0].kind);
}

}  // namespace
}  // namespace halvex
