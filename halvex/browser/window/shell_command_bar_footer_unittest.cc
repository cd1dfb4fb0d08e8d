/*
 * Checks the footer's hints in both UI languages and the fitting of the joined line. The item
 * tests switch the locale and compare whole lists for a mode, state and key form. The fitting
 * tests replace the view's text measure with a count of UTF-16 units, so widths can be worked out
 * by hand and placed exactly at, or one below, a line's length. The last test runs both steps
 * together, from mode and state to the finished line.
 */
#include "halvex/browser/window/shell_command_bar_footer.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_command_bar_state.h"

namespace halvex {
namespace {

using Hints = std::vector<std::u16string>;

// One UTF-16 unit is one unit of width.
CommandBarFooterMeasure UnitMeasure() {
  // Chinese characters and the key glyphs used here take one UTF-16 unit each, like a Latin
  // letter: "⌘↩ New Tab" is 10 wide and "⌘↩ 新标签页" is 7.
  return base::BindRepeating(
      [](const std::u16string& text) { return static_cast<int>(text.size()); });
}

// The hints the Mac bar shows in state 0 of mode 0.
const Hints kResultsSymbolEn = {
    u"↩ Open (go to it if open)", u"⌘↩ New Tab", u"⌥↩ Right Split",
    u"⇧↩ Temporary Box",          u"→ More",     u"> Commands"};
// The first hint has full-width parentheses with no space before them, which is the other cut that
// the fitting has to find.
const Hints kResultsSymbolZh = {u"↩ 打开（已有的直接过去）",
                                u"⌘↩ 新标签页",
                                u"⌥↩ 右侧分屏",
                                u"⇧↩ 临时浮层",
                                u"→ 更多",
                                u"> 命令"};

class ShellCommandBarFooterTest : public testing::Test {
 protected:
  // Call this before building hints: the language is chosen while a hint is made, so a list built
  // earlier keeps its old one.
  void SetUiLocale(const std::string& locale) { ui_locale_.Use(locale); }

  test::ScopedUiLocale ui_locale_;
};

TEST_F(ShellCommandBarFooterTest, ItemsByModeStateAndKeyForm) {
  struct Case {
    int mode;
    int state;
    bool symbol_forms;
    Hints english;
    Hints chinese;
  };
  // In the results state the mode decides whether the last two hints appear. In the other states
  // it changes nothing, as the rows that repeat a state under another mode show.
  const Case kCases[] = {
      {kCommandBarModeSearch, kCommandBarStateResults, true, kResultsSymbolEn,
       kResultsSymbolZh},
      {kCommandBarModeEditAddress, kCommandBarStateResults, true,
       kResultsSymbolEn, kResultsSymbolZh},
      {kCommandBarModeSearch,
       kCommandBarStateResults,
       false,
       {u"↩ Open (go to it if open)", u"Ctrl+↩ New Tab", u"Alt+↩ Right Split",
        u"Shift+↩ Temporary Box", u"→ More", u"> Commands"},
       {u"↩ 打开（已有的直接过去）", u"Ctrl+↩ 新标签页", u"Alt+↩ 右侧分屏",
        u"Shift+↩ 临时浮层", u"→ 更多", u"> 命令"}},
      // A new pane offers no commands and no row actions: the line ends with
      // the third target.
      {kCommandBarModeNewTab,
       kCommandBarStateResults,
       true,
       {u"↩ Open (go to it if open)", u"⌘↩ New Tab", u"⌥↩ Right Split",
        u"⇧↩ Temporary Box"},
       {u"↩ 打开（已有的直接过去）", u"⌘↩ 新标签页", u"⌥↩ 右侧分屏",
        u"⇧↩ 临时浮层"}},
      {kCommandBarModeNewTab,
       kCommandBarStateResults,
       false,
       {u"↩ Open (go to it if open)", u"Ctrl+↩ New Tab", u"Alt+↩ Right Split",
        u"Shift+↩ Temporary Box"},
       {u"↩ 打开（已有的直接过去）", u"Ctrl+↩ 新标签页", u"Alt+↩ 右侧分屏",
        u"Shift+↩ 临时浮层"}},
      {kCommandBarModeSearch,
       kCommandBarStateCommands,
       true,
       {u"↩ Run", u"esc Close"},
       {u"↩ 执行", u"esc 关闭"}},
      {kCommandBarModeNewTab,
       kCommandBarStateCommands,
       false,
       {u"↩ Run", u"esc Close"},
       {u"↩ 执行", u"esc 关闭"}},
      {kCommandBarModeSearch,
       kCommandBarStateSiteSearch,
       true,
       {u"↩ Search", u"⌘↩ New Tab", u"⌥↩ Right Split", u"⇧↩ Temporary Box",
        u"esc Leave Site Search"},
       {u"↩ 搜索", u"⌘↩ 新标签页", u"⌥↩ 右侧分屏", u"⇧↩ 临时浮层",
        u"esc 退出网站内搜索"}},
      {kCommandBarModeNewTab,
       kCommandBarStateSiteSearch,
       false,
       {u"↩ Search", u"Ctrl+↩ New Tab", u"Alt+↩ Right Split",
        u"Shift+↩ Temporary Box", u"esc Leave Site Search"},
       {u"↩ 搜索", u"Ctrl+↩ 新标签页", u"Alt+↩ 右侧分屏", u"Shift+↩ 临时浮层",
        u"esc 退出网站内搜索"}},
      {kCommandBarModeSearch,
       kCommandBarStateRowActions,
       true,
       {u"↩ Run", u"← Back"},
       {u"↩ 执行", u"← 返回"}},
      {kCommandBarModeEditAddress,
       kCommandBarStateRowActions,
       false,
       {u"↩ Run", u"← Back"},
       {u"↩ 执行", u"← 返回"}},
      // States the bar does not know have no hints.
      {kCommandBarModeSearch, 4, true, {}, {}},
      {kCommandBarModeSearch, -1, false, {}, {}},
  };
  for (bool chinese : {false, true}) {
    SetUiLocale(chinese ? "zh-CN" : "en-US");
    // Without this check a locale that did not take effect would look like a list of wrong hints.
    ASSERT_EQ(chinese, IsUiLanguageChinese());
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << c.mode << " state " << c.state
                   << (c.symbol_forms ? " symbols" : " words")
                   << (chinese ? " zh" : " en"));
      EXPECT_EQ(chinese ? c.chinese : c.english,
                CommandBarFooterItems(c.mode, c.state, c.symbol_forms));
    }
  }
}

TEST_F(ShellCommandBarFooterTest, TargetsAppendAfterExistingHints) {
  for (bool chinese : {false, true}) {
    SetUiLocale(chinese ? "zh-CN" : "en-US");
    SCOPED_TRACE(chinese ? "zh" : "en");
    Hints list = {u"first"};
    // Made-up prefixes show that the function adds them as given and puts nothing of its own
    // between prefix and label.
    CommandBarFooterTargets(list, u"A ", u"B ", u"C ");
    const Hints expected =
        chinese ? Hints{u"first", u"A 新标签页", u"B 右侧分屏", u"C 临时浮层"}
                : Hints{u"first", u"A New Tab", u"B Right Split",
                        u"C Temporary Box"};
    EXPECT_EQ(expected, list);
  }
}

TEST_F(ShellCommandBarFooterTest, FitShortensFirstHintThenDropsFromTheEnd) {
  const std::u16string kSeparator = u"    ";
  struct Case {
    const char* name;
    const Hints* items;
    int width;
    std::u16string expected;
  };
  // The English hints are 25, 10, 14, 16, 6 and 10 wide; with five separators of 4 that makes 101.
  // Without its parenthesis the first hint is 6 wide, so the line falls to 82. At width 57 the
  // line shrinks from 82 to 68, 58 and then 38, which drops three hints. The Chinese hints take
  // 13, 7, 7, 7, 4 and 4, so 62 in all, and 53 once the first is cut to 4.
  const Case kCases[] = {
      {"en fits exactly", &kResultsSymbolEn, 101,
       u"↩ Open (go to it if open)    ⌘↩ New Tab    ⌥↩ Right Split    "
       u"⇧↩ Temporary Box    → More    > Commands"},
      {"en one too narrow loses the parenthesis only", &kResultsSymbolEn, 100,
       u"↩ Open    ⌘↩ New Tab    ⌥↩ Right Split    ⇧↩ Temporary Box    "
       u"→ More    > Commands"},
      {"en shortened line fits exactly", &kResultsSymbolEn, 82,
       u"↩ Open    ⌘↩ New Tab    ⌥↩ Right Split    ⇧↩ Temporary Box    "
       u"→ More    > Commands"},
      {"en drops the last hint", &kResultsSymbolEn, 81,
       u"↩ Open    ⌘↩ New Tab    ⌥↩ Right Split    ⇧↩ Temporary Box    "
       u"→ More"},
      {"en drops three hints", &kResultsSymbolEn, 57,
       u"↩ Open    ⌘↩ New Tab    ⌥↩ Right Split"},
      {"en keeps two", &kResultsSymbolEn, 20, u"↩ Open    ⌘↩ New Tab"},
      {"en first hint alone", &kResultsSymbolEn, 19, u"↩ Open"},
      {"en first hint stays even when too wide", &kResultsSymbolEn, 0,
       u"↩ Open"},
      {"zh fits exactly", &kResultsSymbolZh, 62,
       u"↩ 打开（已有的直接过去）    ⌘↩ 新标签页    ⌥↩ 右侧分屏    "
       u"⇧↩ 临时浮层    → 更多    > 命令"},
      {"zh cuts at the full-width parenthesis", &kResultsSymbolZh, 61,
       u"↩ 打开    ⌘↩ 新标签页    ⌥↩ 右侧分屏    ⇧↩ 临时浮层    "
       u"→ 更多    > 命令"},
      {"zh drops from the end", &kResultsSymbolZh, 36,
       u"↩ 打开    ⌘↩ 新标签页    ⌥↩ 右侧分屏"},
      {"zh first hint alone", &kResultsSymbolZh, 3, u"↩ 打开"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, FitCommandBarFooter(*c.items, kSeparator, c.width,
                                              UnitMeasure()));
  }
}

TEST_F(ShellCommandBarFooterTest, FitShorteningRules) {
  struct Case {
    const char* name;
    Hints items;
    std::u16string separator;
    int width;
    std::u16string expected;
  };
  // Three rows by number: "abc-de-fg" is 9 wide and loses its last item to fit 6. "a (b) c (d)" is
  // 11 wide, and cutting the first item alone gives exactly 7. An item cut at its very start stays
  // in the list as an empty one, so its separator remains and "+b" fits 2.
  const Case kCases[] = {
      {"empty list", {}, u"    ", 10, u""},
      {"empty list at a negative width", {}, u"    ", -5, u""},
      {"nothing before the first item", {u"a", u"b"}, u" | ", 5, u"a | b"},
      // The full-width parenthesis wins over an earlier " (".
      {"full-width parenthesis first",
       {u"x (y)（z）", u"b"},
       u" ",
       1,
       u"x (y)"},
      {"first \" (\" only", {u"x (y) (z)", u"b"}, u" ", 1, u"x"},
      // "(" without a space before it is no cut.
      {"no cut without the space", {u"x(y)", u"b"}, u" ", 5, u"x(y)"},
      {"no parenthesis: drop from the end",
       {u"abc", u"de", u"fg"},
       u"-",
       6,
       u"abc-de"},
      // Only the first item is shortened; later ones are dropped whole.
      {"later parentheses stay", {u"a (b)", u"c (d)"}, u" ", 7, u"a c (d)"},
      {"single item too wide",
       {u"↩ Open (go to it if open)"},
       u"    ",
       2,
       u"↩ Open"},
      {"cut at the start leaves an empty first item",
       {u" (x)", u"b"},
       u"+",
       2,
       u"+b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, FitCommandBarFooter(c.items, c.separator, c.width,
                                              UnitMeasure()));
  }
}

TEST_F(ShellCommandBarFooterTest, FitMeasuresTheJoinedLine) {
  // A measure that counts only what it is given: the separator must be
  // part of the measured line.
  std::vector<std::u16string> measured;
  // Holds a raw pointer to `measured`, so the callback must not run after that vector is gone.
  CommandBarFooterMeasure recording = base::BindRepeating(
      [](std::vector<std::u16string>* seen, const std::u16string& text) {
        seen->push_back(text);
        return static_cast<int>(text.size());
      },
      &measured);
  // 5 + 2 + 1 is 8, an exact fit, so the full line is measured once and no shorter one is tried.
  EXPECT_EQ(u"a (b)--c",
            FitCommandBarFooter({u"a (b)", u"c"}, u"--", 8, recording));
  EXPECT_EQ(std::vector<std::u16string>{u"a (b)--c"}, measured);

  measured.clear();
  EXPECT_EQ(u"a", FitCommandBarFooter({u"a (b)", u"c"}, u"--", 3, recording));
  // "a--c" is 4 wide and still too long for 3. Dropping "c" leaves one item, and the loop ends
  // without measuring it, so "a" is missing from the list.
  EXPECT_EQ((std::vector<std::u16string>{u"a (b)--c", u"a--c"}), measured);
}

TEST_F(ShellCommandBarFooterTest, MacFooterInBothLanguages) {
  // What the Mac bar builds: glyph hints joined by four spaces.
  for (bool chinese : {false, true}) {
    SetUiLocale(chinese ? "zh-CN" : "en-US");
    SCOPED_TRACE(chinese ? "zh" : "en");
    const Hints items = CommandBarFooterItems(
        kCommandBarModeNewTab, kCommandBarStateResults, /*symbol_forms=*/true);
    // Each width is exactly the length of the expected line: 4 + 4 + 7 in Chinese and 6 + 4 + 10
    // in English. A third hint would bring them to 26 and 38.
    EXPECT_EQ(
        chinese ? u"↩ 打开    ⌘↩ 新标签页" : u"↩ Open    ⌘↩ New Tab",
        FitCommandBarFooter(items, u"    ", chinese ? 15 : 20, UnitMeasure()));
  }
}

}  // namespace
}  // namespace halvex
