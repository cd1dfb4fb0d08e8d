/*
 * Pins down where the feature-list checks and the command-line check agree and where they part.
 * The tests replace the process command line and the feature list within a scope, so no setting
 * leaks into the next test or table row.
 */
#include "halvex/browser/core/halvex_features.h"

#include <string>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(HalvexFeaturesTest, EnabledByDefault) {
  EXPECT_STREQ("HalvexOneWindow", kHalvexOneWindow.name);
  EXPECT_EQ(base::FEATURE_ENABLED_BY_DEFAULT, kHalvexOneWindow.default_state);
  base::test::ScopedCommandLine command_line;
  base::test::ScopedFeatureList features;
  features.Init();
  EXPECT_TRUE(IsOneWindowEnabled());
  EXPECT_TRUE(IsOneWindowEnabledForTabs());
  EXPECT_TRUE(IsOneWindowEnabledInContent());
}

// The browser-layer checks follow the feature list (whole names); the
// content-layer check looks for the text in --disable-features only.
TEST(HalvexFeaturesTest, CommandLineTable) {
  // Disabling wins when both switches name the feature. "HalvexOneWindowExtra" is a different
  // feature to the list, yet contains the searched text, so only the content answer turns false.
  // Both routes are case-sensitive.
  const struct {
    const char* enable;
    const char* disable;
    bool browser;
    bool content;
  } kCases[] = {
      {"", "", true, true},
      {"", "HalvexOneWindow", false, false},
      {"", "Foo,HalvexOneWindow,Bar", false, false},
      {"", "HalvexOneWindowExtra", true, false},
      {"", "MyHalvexOneWindow", true, false},
      {"HalvexOneWindow", "HalvexOneWindow", false, false},
      {"HalvexOneWindow", "", true, true},
      {"", "halvexonewindow", true, true},
      {"", "Foo", true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.enable) + " / " + c.disable);
    base::test::ScopedCommandLine scoped_command_line;
    base::CommandLine* command_line =
        scoped_command_line.GetProcessCommandLine();
    // An empty string means the switch is left off altogether, not passed with an empty value.
    if (*c.enable) {
      command_line->AppendSwitchASCII(switches::kEnableFeatures, c.enable);
    }
    if (*c.disable) {
      command_line->AppendSwitchASCII(switches::kDisableFeatures, c.disable);
    }
    base::test::ScopedFeatureList features;
    // The list is built from these strings and the content check reads the command line, so both
    // must get the same values.
    features.InitFromCommandLine(c.enable, c.disable);
    EXPECT_EQ(c.browser, IsOneWindowEnabled());
    EXPECT_EQ(c.browser, IsOneWindowEnabledForTabs());
    EXPECT_EQ(c.content, IsOneWindowEnabledInContent());
  }
}

// Disabling through the list alone leaves --disable-features untouched, so the two routes
// disagree.
TEST(HalvexFeaturesTest, ContentCheckIgnoresTheFeatureList) {
  base::test::ScopedCommandLine command_line;
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(IsOneWindowEnabled());
  EXPECT_TRUE(IsOneWindowEnabledInContent());
}

}  // namespace
}  // namespace halvex
