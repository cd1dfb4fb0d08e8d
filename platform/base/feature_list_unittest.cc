/*
 * Checks how feature defaults, the process's FeatureList and nested ScopedFeatureLists combine.
 * The fixture removes the installed list before a test and puts it back afterwards, so a test
 * starts with no list and may install its own. Two features with opposite defaults serve
 * throughout, so that an override in either direction shows as a change.
 */
#include "base/feature_list.h"

#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Features cannot be copied, so the tests refer to these two objects, while the lists know them by
// their name strings.
BASE_FEATURE(kOnByDefault, "OnByDefault", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kOffByDefault, "OffByDefault", FEATURE_DISABLED_BY_DEFAULT);

// Takes the process's feature list away for the test, and puts it back.
class FeatureListTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = FeatureList::ClearInstanceForTesting(); }
  // Clearing comes first, because restoring a list while another is installed fails a CHECK. The
  // result of the clear is dropped, which frees any list the test left installed.
  void TearDown() override {
    FeatureList::ClearInstanceForTesting();
    FeatureList::RestoreInstanceForTesting(std::move(saved_));
  }

  // Owns the process's list while a test runs; null when there was none.
  std::unique_ptr<FeatureList> saved_;
};

TEST_F(FeatureListTest, DefaultsWithoutAnInstance) {
  ASSERT_EQ(FeatureList::GetInstance(), nullptr);
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_EQ(FeatureList::GetStateIfOverridden(kOnByDefault), std::nullopt);
}

TEST_F(FeatureListTest, SwitchValues) {
  // The two bools are the expected states of kOnByDefault and kOffByDefault, in that order; {true,
  // false} means that neither was overridden.
  struct Case {
    const char* enable;
    const char* disable;
    bool on_by_default;
    bool off_by_default;
  } cases[] = {
      {"", "", true, false},
      {"OffByDefault", "", true, true},
      {"", "OnByDefault", false, false},
      {"OffByDefault", "OnByDefault", false, true},
      // Field trials and parameters behind the name are dropped.
      {"OffByDefault<Study.Group", "OnByDefault<Study", false, true},
      {"OffByDefault:mode/fast/size/2", "OnByDefault:x/y", false, true},
      {"OffByDefault<Study.Group:mode/fast", "", true, true},
      // Spaces and empty entries are ignored; names are whole and exact.
      {" Other , OffByDefault ,", ",,", true, true},
      {"OffByDefaultX,XOffByDefault,offbydefault", "OnByDefaultSuffix", true,
       false},
      // A name in both lists ends up disabled.
      {"OnByDefault,OffByDefault", "OffByDefault,OnByDefault", false, false},
      {"OffByDefault", "OffByDefault<Study", true, false},
      {"Unknown", "AlsoUnknown", true, false},
  };
  for (const Case& c : cases) {
    // The loop runs many cases through the same expectations, so a failure needs the two lists
    // printed to tell which case it was.
    SCOPED_TRACE(testing::Message() << "enable \"" << c.enable
                                    << "\", disable \"" << c.disable << "\"");
    auto list = std::make_unique<FeatureList>();
    // The list has to be filled before SetInstance, which closes it to further overrides.
    list->InitFromCommandLine(c.enable, c.disable);
    FeatureList::SetInstance(std::move(list));
    EXPECT_EQ(FeatureList::IsEnabled(kOnByDefault), c.on_by_default);
    EXPECT_EQ(FeatureList::IsEnabled(kOffByDefault), c.off_by_default);
    // Frees this case's list and makes room for the next one, as SetInstance accepts a list only
    // when none is installed.
    FeatureList::ClearInstanceForTesting();
  }
}

TEST_F(FeatureListTest, OverridesAreReportedOnlyWhenSet) {
  ASSERT_TRUE(FeatureList::InitInstance("OffByDefault,Unknown", "OnByDefault"));
  EXPECT_EQ(FeatureList::GetStateIfOverridden(kOffByDefault), true);
  // An empty optional does not equal false, so this tells "overridden to off" from "not
  // overridden".
  EXPECT_EQ(FeatureList::GetStateIfOverridden(kOnByDefault), false);
  // A name that matches no feature is still recorded.
  EXPECT_TRUE(FeatureList::GetInstance()->IsFeatureOverridden("Unknown"));
  EXPECT_FALSE(FeatureList::GetInstance()->IsFeatureOverridden("Other"));

  // A second InitInstance changes nothing.
  EXPECT_FALSE(FeatureList::InitInstance("OnByDefault", "OffByDefault"));
  // Had the second call taken effect, both of these states would be the other way round.
  EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
}

TEST_F(FeatureListTest, InitFromTheProcessSwitches) {
  // A local command line is enough, since the list is built from the one passed in. The "<Trial"
  // part is cut off before the name is recorded.
  const CommandLine command_line(CommandLine::StringVector{
      "halvex", "--enable-features=OffByDefault<Trial",
      "--disable-features=OnByDefault"});
  ASSERT_TRUE(FeatureList::InitInstanceFromCommandLine(command_line));
  EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
}

TEST_F(FeatureListTest, ScopedFeatureListsNestAndRestore) {
  ASSERT_TRUE(FeatureList::InitInstance("", "OnByDefault"));
  // Kept to check at the end that the very same object is installed again, not just one with equal
  // overrides.
  FeatureList* const process_list = FeatureList::GetInstance();
  {
    test::ScopedFeatureList outer;
    outer.InitAndEnableFeature(kOffByDefault);
    EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
    // The process's own overrides stay unless named again.
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
    {
      test::ScopedFeatureList inner;
      // The first list enables and the second disables. Both settings go against what is in force
      // outside: the process disabled kOnByDefault and |outer| enabled kOffByDefault.
      inner.InitWithFeatures({kOnByDefault}, {kOffByDefault});
      EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
      EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
    }
    // The end of |inner| brings back the state of |outer|, not that of the process.
    EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
  }
  EXPECT_EQ(FeatureList::GetInstance(), process_list);
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));

  {
    test::ScopedFeatureList both;
    // A feature named in both lists ends up disabled, as with the switches.
    both.InitWithFeatures({kOffByDefault}, {kOffByDefault});
    EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  }
  {
    test::ScopedFeatureList parsed;
    parsed.InitFromCommandLine("OnByDefault<Trial", "");
    EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
    // Reset() ends the override before the object goes out of scope, so the process's disabling of
    // kOnByDefault shows again.
    parsed.Reset();
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
  }
}

TEST_F(FeatureListTest, ScopedFeatureListWithoutAProcessList) {
  {
    // Passing a feature to the constructor enables it; other features keep their defaults.
    test::ScopedFeatureList features(kOffByDefault);
    EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
    EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  }
  // With no list to return to, the scoped one leaves null behind.
  EXPECT_EQ(FeatureList::GetInstance(), nullptr);
  {
    test::ScopedFeatureList disabled;
    disabled.InitAndDisableFeature(kOnByDefault);
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
  }
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
}

TEST_F(FeatureListTest, OnlyOneInstance) {
  FeatureList::SetInstance(std::make_unique<FeatureList>());
  // Both death statements run in child processes, so the list installed above stays in place for
  // the second check, and TearDown() removes it.
  EXPECT_DEATH(FeatureList::SetInstance(std::make_unique<FeatureList>()),
               "installed already");
  // SetInstance marked the list as installed, and that mark is what stops this call, even for a
  // list that had no overrides.
  EXPECT_DEATH(FeatureList::GetInstance()->InitFromCommandLine("A", ""),
               "installed already");
}

}  // namespace
}  // namespace base
