/*
 * Checks the tip rules against a testing profile and the help addresses against fixed strings. The
 * fixture reads and writes the tips dictionary directly, so the tests can tell what was stored
 * from what the methods answer. Two things can refuse a tip, the run flag and the stored entry,
 * and the tests start a new run to separate them.
 */
#include "halvex/browser/window/shell_tips.h"

#include <climits>
#include <string>

#include "base/values.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

class ShellTipsTest : public testing::Test {
 protected:
  // The run flag outlives a test because it belongs to the process, so it is cleared on both sides
  // of each test; a tip taken in one test would otherwise block the next.
  ShellTipsTest() { ShellTips::StartNewRunForTesting(); }
  ~ShellTipsTest() override { ShellTips::StartNewRunForTesting(); }

  const base::Value::Dict& Tips() {
    return profile_.GetPrefs()->GetDict(prefs::kTips);
  }
  void SetTips(base::Value::Dict tips) {
    profile_.GetPrefs()->SetDict(prefs::kTips, std::move(tips));
  }

  test::ScopedUiLocale ui_locale_{"en-US"};
  TestingProfile profile_;
};

TEST_F(ShellTipsTest, OneTipPerRunAndEachTipOnce) {
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipUnpin));
  // Two tips due in one run: only the first shows.
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, kTipSpaces));
  // Nothing is stored for this tip yet, so the refusal comes from the run flag alone.
  EXPECT_FALSE(ShellTips::IsPending(&profile_, kTipSpaces));

  // The next run: the shown tip stays shown, the other one is due.
  ShellTips::StartNewRunForTesting();
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, kTipUnpin));
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipSpaces));
  EXPECT_EQ(2, ShellTips::CountShown(&profile_));
  EXPECT_EQ(std::optional<bool>(true), Tips().FindBool("unpin"));
  EXPECT_EQ(std::optional<bool>(true), Tips().FindBool("spaces"));
}

TEST_F(ShellTipsTest, TipNumbersOutsideTheTableShareTheEmptyKey) {
  // 6 is the first number past the table, whose last index is 5.
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, 6));
  EXPECT_EQ(std::optional<bool>(true), Tips().FindBool(""));
  ShellTips::StartNewRunForTesting();
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, -1));
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, INT_MAX));
  // The two refused calls did not set the run flag, so a tip from the table can still be taken in
  // this run.
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipCtrlTab));
}

TEST_F(ShellTipsTest, OnlyTrueBoolsCountAsShown) {
  base::Value::Dict tips;
  tips.Set("unpin", true);
  tips.Set("spaces", false);
  tips.Set("box", "yes");
  tips.Set("favorite", 1);
  tips.Set("command_bar", base::Value::Dict());
  // The counter's own key, with a value that must not add to the number of shown tips.
  tips.Set("new_tabs", 3);
  SetTips(std::move(tips));

  EXPECT_EQ(1, ShellTips::CountShown(&profile_));
  EXPECT_FALSE(ShellTips::IsPending(&profile_, kTipUnpin));
  // IsPending changes nothing, so several tips can be asked about in one run.
  for (int tip : {kTipSpaces, kTipBox, kTipFavorite, kTipCommandBar}) {
    EXPECT_TRUE(ShellTips::IsPending(&profile_, tip)) << tip;
  }
  // A value of the wrong type is replaced when the tip shows.
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipBox));
  EXPECT_EQ(std::optional<bool>(true), Tips().FindBool("box"));
}

TEST_F(ShellTipsTest, ResetForgetsTipsAndCounterAndAllowsATipThisRun) {
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipUnpin));
  ShellTips::CountNewTabsUse(&profile_);
  ShellTips::Reset(&profile_);
  EXPECT_EQ(0, ShellTips::CountShown(&profile_));
  // CountShown ignores the counter, so only the empty dictionary proves that the counter went too.
  EXPECT_TRUE(Tips().empty());
  // No new run was started here: Reset itself has to clear the run flag.
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipUnpin));
}

TEST_F(ShellTipsTest, NewTabsCounterStopsAtThree) {
  EXPECT_EQ(1, ShellTips::CountNewTabsUse(&profile_));
  EXPECT_EQ(2, ShellTips::CountNewTabsUse(&profile_));
  EXPECT_EQ(3, ShellTips::CountNewTabsUse(&profile_));
  EXPECT_EQ(std::optional<int>(3), Tips().FindInt("new_tabs"));
  EXPECT_EQ(4, ShellTips::CountNewTabsUse(&profile_));
  EXPECT_EQ(4, ShellTips::CountNewTabsUse(&profile_));
  // The fourth and fifth calls returned 4 without writing, so the stored value is still 3.
  EXPECT_EQ(std::optional<int>(3), Tips().FindInt("new_tabs"));
  EXPECT_EQ(0, ShellTips::CountShown(&profile_));
}

TEST_F(ShellTipsTest, NewTabsCounterReadsHandEditedValues) {
  struct Case {
    base::Value stored;
    int expected;
  };
  Case cases[] = {
      {base::Value("2"), 1},     // not an int: counts from the start
      {base::Value(2.5), 1},     // not an int
      {base::Value(2), 3},       // one short of the limit
      {base::Value(INT_MAX), 4}  // far past the limit: no overflow
  };
  for (Case& c : cases) {
    base::Value::Dict tips;
    // Each case replaces the whole dictionary, so the count written by the case before does not
    // carry over.
    tips.Set("new_tabs", c.stored.Clone());
    SetTips(std::move(tips));
    EXPECT_EQ(c.expected, ShellTips::CountNewTabsUse(&profile_))
        << c.stored.DebugString();
  }
}

TEST_F(ShellTipsTest, PrivateAndMissingProfilesHaveNoTips) {
  profile_.set_off_the_record(true);
  EXPECT_FALSE(ShellTips::IsPending(&profile_, kTipUnpin));
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, kTipUnpin));
  EXPECT_EQ(0, ShellTips::CountNewTabsUse(&profile_));
  EXPECT_EQ(0, ShellTips::CountShown(nullptr));
  EXPECT_FALSE(ShellTips::TakeTip(nullptr, kTipUnpin));

  // Marking still ends the run's tips, but writes nothing.
  ShellTips::MarkShown(&profile_, kTipUnpin);
  EXPECT_TRUE(Tips().empty());
  profile_.set_off_the_record(false);
  // The profile is regular again and has no stored tips; what refuses the tip is the run flag set
  // by MarkShown.
  EXPECT_FALSE(ShellTips::TakeTip(&profile_, kTipUnpin));
  // A null profile has no preference to clear, but the run flag is cleared all the same.
  ShellTips::Reset(nullptr);
  EXPECT_TRUE(ShellTips::TakeTip(&profile_, kTipUnpin));
}

TEST(ShellHelpPageUrlTest, AddressesInBothLanguages) {
  struct Case {
    const char* locale;
    std::string_view topic;
    const char* expected;
  };
  // Chinese has no language part in the path while English adds /en, and the empty topic leaves no
  // doubled slash before the query.
  const Case cases[] = {
      {"en-US", "sidebar-and-spaces",
       "https://halvex.app/en/help/sidebar-and-spaces/?v=0.1.0&os=mac"},
      {"zh-CN", "sidebar-and-spaces",
       "https://halvex.app/help/sidebar-and-spaces/?v=0.1.0&os=mac"},
      {"en-US", "", "https://halvex.app/en/help/?v=0.1.0&os=mac"},
      {"zh-CN", "temporary-box",
       "https://halvex.app/help/temporary-box/?v=0.1.0&os=mac"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case builds its address under its own locale.
    test::ScopedUiLocale ui_locale(c.locale);
    const GURL url = GetHelpPageUrl(c.topic);
    EXPECT_TRUE(url.is_valid());
    EXPECT_EQ(c.expected, url.spec()) << c.locale << " " << c.topic;
  }
}

}  // namespace
}  // namespace halvex
