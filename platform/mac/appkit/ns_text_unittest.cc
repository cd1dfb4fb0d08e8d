/*
 * Checks text layout with the real fonts: where each truncating mode puts its ellipsis, that cuts
 * keep clusters and surrogate pairs whole, how bad or very long text is shown, and how wrapping,
 * caching, font fallback and line heights behave. One helper builds the attributes for the layout
 * tests at 12 points, and results are compared with the input text, with a measured size or with
 * an uncached layout. The expected family names need DejaVu Sans and WenQuanYi Zen Hei to be
 * installed.
 */
#include "mac/appkit/ns_text.h"

#include <cmath>
#include <string>

#include "gtest/gtest.h"

namespace {

// A `max_lines` of 0 sets no line limit: the same long text below gives over 100 lines with it,
// and exactly 3 with a limit of 3.
NSTextAttributes Attributes(NSLineBreakMode mode, int max_lines = 0) {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(12);
  attributes.lineBreak = mode;
  attributes.maximumNumberOfLines = max_lines;
  return attributes;
}

TEST(NSTextTest, FitsOrTruncatesAtTheRequestedEnd) {
  const std::u16string text = u"The quick brown fox jumps over the lazy dog";
  const NSSize full = mac::SizeOfText(text, NSFont::systemFontOfSize(12));
  EXPECT_GT(full.width, 100);
  struct Case {
    NSLineBreakMode mode;
    bool starts_with_ellipsis;
    bool ends_with_ellipsis;
  } cases[] = {
      {NSLineBreakByTruncatingTail, false, true},
      {NSLineBreakByTruncatingHead, true, false},
      {NSLineBreakByTruncatingMiddle, false, false},
  };
  for (const Case& c : cases) {
    // One point more than the measured width leaves room for rounding, so the text must come back
    // unchanged; the 100 points used next are less than the full width checked above, so there it
    // must be cut.
    const mac::TextLayout fits =
        mac::LayoutText(text, Attributes(c.mode), full.width + 1);
    EXPECT_EQ(text, fits.shown);
    const mac::TextLayout cut = mac::LayoutText(text, Attributes(c.mode), 100);
    EXPECT_LE(cut.size.width, 100);
    // Both flags of the middle mode are false, so for that mode this search is what proves there
    // is an ellipsis at all.
    EXPECT_NE(std::u16string::npos, cut.shown.find(u'\u2026'));
    EXPECT_EQ(c.starts_with_ellipsis, cut.shown.front() == u'\u2026');
    EXPECT_EQ(c.ends_with_ellipsis, cut.shown.back() == u'\u2026');
  }
}

TEST(NSTextTest, TruncationKeepsGraphemesAndSurrogatePairs) {
  // An emoji with a skin tone (two surrogate pairs) and a combining accent.
  std::u16string text;
  for (int i = 0; i < 20; ++i) {
    // Each round adds 6 UTF-16 units, two pairs and two single ones, which is why the kept text is
    // checked in steps of 6.
    text += u"\U0001F44D\U0001F3FDe\u0301";
  }
  const mac::TextLayout cut =
      mac::LayoutText(text, Attributes(NSLineBreakByTruncatingTail), 80);
  ASSERT_EQ(u'\u2026', cut.shown.back());
  // The ellipsis is one UTF-16 unit, so dropping one unit leaves just the text kept from the
  // input.
  const std::u16string kept = cut.shown.substr(0, cut.shown.size() - 1);
  ASSERT_EQ(0u, kept.size() % 6) << "whole clusters only";
  EXPECT_EQ(text.substr(0, kept.size()), kept);
}

TEST(NSTextTest, BadTextIsShownSafely) {
  std::u16string text = u"a";
  text.push_back(0xD800);  // a lone surrogate
  text.push_back(0);
  text += u"b\U0001F600";
  // A width of 0 sets no bound, so nothing is cut here, and the valid pair must survive next to
  // the replaced units.
  const mac::TextLayout layout =
      mac::LayoutText(text, Attributes(NSLineBreakByClipping), 0);
  EXPECT_EQ(u"a\uFFFD\uFFFDb\U0001F600", layout.shown);
  // A megabyte of text is shown up to a bound, and wraps without trouble.
  const std::u16string big(1 << 19, u'x');
  // 1 << 19 is 524,288 units of two bytes each. The text has no space to wrap at, so reaching 3
  // lines shows that a word wider than the line is broken inside.
  const mac::TextLayout limited =
      mac::LayoutText(big, Attributes(NSLineBreakByWordWrapping, 3), 200);
  EXPECT_EQ(3, limited.lines);
  EXPECT_EQ(u'\u2026', limited.shown.back());
  const mac::TextLayout all =
      mac::LayoutText(big, Attributes(NSLineBreakByWordWrapping), 200);
  EXPECT_GT(all.lines, 100);
  EXPECT_LT(all.shown.size(), 20000u);
  // No line limit applies here, so this ellipsis comes from the bound on the text's length alone.
  EXPECT_EQ(u'\u2026', all.shown.back());
  // A surrogate pair across the cut is left out whole.
  const std::u16string split =
      std::u16string(16383, u'x') + u"\U0001F600" + std::u16string(100, u'y');
  // The pair takes the units at 16383 and 16384, so a cut after 16384 units would keep only its
  // first half.
  const mac::TextLayout cut =
      mac::LayoutText(split, Attributes(NSLineBreakByClipping), 0);
  EXPECT_EQ(std::u16string(16383, u'x') + u"\u2026", cut.shown);
}

TEST(NSTextTest, WrapsToMoreLinesWhenNarrower) {
  const std::u16string text =
      u"A page dialog body that is long enough to wrap over several lines.";
  const mac::TextLayout wide =
      mac::LayoutText(text, Attributes(NSLineBreakByWordWrapping), 600);
  const mac::TextLayout narrow =
      mac::LayoutText(text, Attributes(NSLineBreakByWordWrapping), 120);
  EXPECT_EQ(1, wide.lines);
  EXPECT_GT(narrow.lines, 2);
  EXPECT_GT(narrow.size.height, wide.size.height * 2);
  EXPECT_LE(narrow.size.width, 120);
  // Cached and bare measuring agree.
  const mac::TextLayout bare =
      mac::LayoutTextUncached(text, Attributes(NSLineBreakByWordWrapping), 120);
  EXPECT_EQ(narrow.size, bare.size);
}

TEST(NSTextTest, LongTextsAtManyWidthsKeepTheCacheSmall) {
  // A megabyte of dialog text, laid out as a window is resized.
  std::u16string big;
  while (big.size() < (1u << 19)) {
    big += u"Ein langer Dialogtext, der umbricht. ";
  }
  const NSTextAttributes attributes =
      Attributes(NSLineBreakByWordWrapping, /*max_lines=*/3);
  // Entries that each kept a whole copy of the text, just over 1 MiB, would pass the 8 MiB limit
  // at the eighth width.
  for (int width = 100; width < 400; ++width) {
    const mac::TextLayout cached = mac::LayoutText(big, attributes, width);
    if (width % 50 == 0) {
      const mac::TextLayout bare =
          mac::LayoutTextUncached(big, attributes, width);
      EXPECT_EQ(bare.shown, cached.shown) << width;
      EXPECT_EQ(bare.size, cached.size) << width;
      EXPECT_EQ(bare.lines, cached.lines) << width;
    }
    ASSERT_LE(mac::TextLayoutCacheBytesForTesting(), 8u << 20) << width;
  }
  // Hits give the same layout as laying out again.
  for (int width : {100, 250, 399}) {
    const mac::TextLayout bare =
        mac::LayoutTextUncached(big, attributes, width);
    const mac::TextLayout cached = mac::LayoutText(big, attributes, width);
    EXPECT_EQ(bare.shown, cached.shown) << width;
    EXPECT_EQ(bare.size, cached.size) << width;
    EXPECT_EQ(3, cached.lines) << width;
  }
}

TEST(NSTextTest, ChineseFallsBackToTheCjkFont) {
  EXPECT_EQ("DejaVu Sans",
            mac::FontFamilyForText(u"Allow", NSFont::systemFontOfSize(12)));
  EXPECT_EQ("WenQuanYi Zen Hei",
            mac::FontFamilyForText(u"允许", NSFont::systemFontOfSize(12)));
}

TEST(NSTextTest, FontLineMetricsGrowWithTheSize) {
  const NSFont small = NSFont::systemFontOfSize(11);
  const NSFont large = NSFont::systemFontOfSize(22);
  EXPECT_GT(small.ascender(), 0);
  EXPECT_LT(small.descender(), 0);
  EXPECT_GE(small.leading(), 0);
  // Ascender and descender together are about the line of one text.
  const double line = small.ascender() - small.descender() + small.leading();
  EXPECT_NEAR(line, mac::SizeOfText(u"Xg", small).height, 2);
  EXPECT_NEAR(large.ascender(), 2 * small.ascender(), 1);
  EXPECT_NEAR(large.descender(), 2 * small.descender(), 1);
}

}  // namespace

namespace {

TEST(DefaultLineHeightTest, IsOneLineOfTheFontAndGrowsWithIt) {
  const NSFont font = NSFont::systemFontOfSize(13);
  const double line = mac::DefaultLineHeightForFont(font);
  EXPECT_GT(line, 13);
  EXPECT_LT(line, 20);
  EXPECT_EQ(mac::DefaultLineHeightForFont(font), line);
  EXPECT_GT(mac::DefaultLineHeightForFont(NSFont::systemFontOfSize(26)),
            line * 1.8);
  // Three wrapped lines measure three line heights (within rounding).
  NSTextAttributes attributes;
  attributes.font = font;
  attributes.lineBreak = NSLineBreakByWordWrapping;
  const mac::TextLayout three =
      mac::LayoutText(u"one two three four five six", attributes, 40);
  ASSERT_GE(three.lines, 3);
  // A layout's height is rounded up to whole points but the line height is not, so the product is
  // rounded up first: three lines of 15.1 make 45.3, compared as 46.
  EXPECT_NEAR(three.size.height, std::ceil(three.lines * line), 1.0);
}

}  // namespace
