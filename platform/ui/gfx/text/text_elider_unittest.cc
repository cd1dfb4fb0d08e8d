#include "ui/gfx/text/text_elider.h"

#include <string>

#include "gtest/gtest.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_utils.h"

namespace gfx {
namespace {

TEST(TextEliderTest, TruncateStringKeepsCharactersWhole) {
  struct Case {
    std::u16string text;
    size_t length;
    std::u16string out;
  } cases[] = {
      {u"short", 32, u"short"},
      {u"abcdef", 4, u"abc\u2026"},
      {u"abcdef", 1, u"\u2026"},
      {u"abcdef", 0, u""},
      // The pair at units 2-3 would be split: it goes whole.
      {u"ab\U0001F600cd", 4, u"ab\u2026"},
      {u"ab\U0001F600cd", 5, u"ab\U0001F600\u2026"},
      // A base with its combining mark stays together.
      {u"abe\u0301f", 4, u"ab\u2026"},
  };
  for (const Case& test : cases) {
    std::u16string out =
        TruncateString(test.text, test.length, CHARACTER_BREAK);
    EXPECT_EQ(out, test.out);
    EXPECT_LE(out.size(), test.length);
  }
}

TEST(TextEliderTest, TextsAreMeasuredWithRealFonts) {
  const FontList font_list;
  const float narrow = GetStringWidthF(u"iiii", font_list);
  const float wide = GetStringWidthF(u"WWWW", font_list);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow);
  // Chinese text has glyphs of its own font, about a square each.
  const float chinese = GetStringWidthF(u"隐私模式", font_list);
  EXPECT_GT(chinese, 3 * FontList::kDefaultPixelSize);
  // A larger size is wider; a line break measures as a space.
  EXPECT_GT(GetStringWidthF(u"WWWW", FontList(font_list.families(), 26, false)),
            wide);
  EXPECT_EQ(GetStringWidthF(u"a\nb", font_list),
            GetStringWidthF(u"a b", font_list));
  EXPECT_EQ(GetStringWidthF(u"", font_list), 0);
}

TEST(TextEliderTest, ElideTextFitsAndEndsWithAnEllipsis) {
  const FontList font_list;
  const std::u16string long_title =
      u"A rather long page title that cannot fit in the menu "
      u"😀😀 éé 隐私模式 and more words after it";
  for (float width : {420.0f, 200.0f, 60.0f, 20.0f}) {
    SCOPED_TRACE(width);
    const std::u16string out =
        ElideText(long_title, font_list, width, ELIDE_TAIL);
    ASSERT_FALSE(out.empty());
    EXPECT_LE(GetStringWidthF(out, font_list), width);
    EXPECT_EQ(out.back(), u'\u2026');
    const std::u16string start = out.substr(0, out.size() - 1);
    EXPECT_TRUE(long_title.starts_with(start));
    // Never a lone half of a pair, never a mark without its base.
    if (!start.empty()) {
      EXPECT_NE(start.back() & 0xFC00, 0xD800);
      EXPECT_NE(long_title[start.size()], u'\u0301');
    }
  }
  // What fits stays whole; nothing fits in no room.
  EXPECT_EQ(ElideText(u"Short", font_list, 420, ELIDE_TAIL), u"Short");
  EXPECT_EQ(ElideText(long_title, font_list, 1, ELIDE_TAIL), u"");
  EXPECT_EQ(ElideText(long_title, font_list, 0, ELIDE_TAIL), u"");
}

TEST(TextEliderTest, ElideTextOfAVeryLongTitleMeasuresOnlyItsStart) {
  const FontList font_list;
  const std::u16string huge(1 << 20, u'x');
  const std::u16string out = ElideText(huge, font_list, 420, ELIDE_TAIL);
  EXPECT_LE(GetStringWidthF(out, font_list), 420);
  EXPECT_GT(out.size(), 20u);
  EXPECT_EQ(out.back(), u'\u2026');
}

}  // namespace
}  // namespace gfx
