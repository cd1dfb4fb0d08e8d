#include "halvex/browser/ui/mac/shell_notices_mac.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

ShellNotices Notices(int count, bool expanded) {
  ShellNotices notices;
  for (int i = 0; i < count; ++i) {
    ShellNotice notice;
    notice.id = "n" + base::NumberToString(i);
    notice.text = u"Text " + base::NumberToString16(i);
    notices.items.push_back(notice);
  }
  notices.expanded = expanded;
  return notices;
}

// The height the stack takes for its notices and the room it may use: the
// cards' height held between 24 and the room less 4 (less 32 with the more
// line), plus those 4 or 32.
TEST(NoticesStackTest, HeightLimits) {
  struct Case {
    int count;
    bool expanded;
    double max_height;
    size_t cards;
    bool more;
    double height;
  } cases[] = {
      {0, false, 500, 0, false, 0},     {1, false, 500, 1, false, 36},
      {2, false, 500, 2, false, 72},    {3, false, 500, 2, true, 100},
      {3, true, 500, 3, true, 136},     {2, false, 20, 2, false, 28},
      {3, false, 20, 2, true, 56},      {10, true, 240, 10, true, 240},
      {10, true, 10000, 10, true, 388}, {2, false, 0, 2, false, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.max_height);
    mac::Strong<HalvexNoticesStack> stack = mac::Make<HalvexNoticesStack>();
    stack->setNotices(Notices(c.count, c.expanded));
    EXPECT_EQ(c.count > 0, stack->hasNotices());
    EXPECT_EQ(c.count == 0, stack->isHidden());
    EXPECT_EQ(c.cards, stack->cards().size());
    EXPECT_EQ(c.more, stack->moreButton() != nullptr);
    EXPECT_EQ(c.height, stack->layoutForWidth(280, c.max_height));
    if (c.cards) {
      EXPECT_EQ(NSMakeRect(10, 0, 260, 32), stack->cards()[0]->frame());
    }
  }
}

TEST(NoticesStackTest, MoreLineTextsAndUnchangedRecords) {
  struct Case {
    const char* locale;
    int count;
    bool expanded;
    std::u16string text;
  } cases[] = {
      {"en-US", 3, false, u"1 more notice"},
      {"en-US", 5, false, u"3 more notices"},
      {"en-US", 5, true, u"Show less"},
      {"zh-CN", 3, false, u"还有 1 条提醒"},
      {"zh-CN", 12, false, u"还有 10 条提醒"},
      {"zh-CN", 3, true, u"收起"},
  };
  for (const Case& c : cases) {
    test::ScopedUiLocale locale(c.locale);
    mac::Strong<HalvexNoticesStack> stack = mac::Make<HalvexNoticesStack>();
    stack->setNotices(Notices(c.count, c.expanded));
    ASSERT_TRUE(stack->moreButton());
    EXPECT_EQ(c.text, stack->moreButton()->title());
  }
  mac::Strong<HalvexNoticesStack> stack = mac::Make<HalvexNoticesStack>();
  stack->setNotices(Notices(2, false));
  NSTextField* first = stack->cards()[0].get();
  stack->setNotices(Notices(2, false));
  EXPECT_EQ(first, stack->cards()[0].get()) << "an equal record is skipped";
  // A notice of a megabyte is one line like any other.
  ShellNotices big = Notices(1, false);
  big.items[0].text = std::u16string(1 << 20, u'n');
  stack->setNotices(big);
  EXPECT_EQ(36, stack->layoutForWidth(280, 500));
}

}  // namespace
}  // namespace halvex
