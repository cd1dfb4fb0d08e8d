/*
 * Checks the launch decision of the profile picker against a fixed set of three profiles.
 * ShouldShow writes the preferences, builds a command line and sets the one-window feature for a
 * single call, so that a test states only the inputs it varies. Two tests work without that
 * helper: one needs a storage with a single profile, the other checks the defaults in a local
 * state filled by the browser's own registration.
 */
#include "chrome/browser/ui/profiles/profile_picker.h"

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/test/metrics_histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"

namespace {

class ProfilePickerTest : public testing::Test {
 protected:
  ProfilePickerTest() {
    ProfilePicker::RegisterLocalStatePrefs(local_state_.registry());
    for (const char* name : {"Default", "Profile 1", "Profile 2"}) {
      storage_.AddProfile(base::FilePath("/data").AppendASCII(name), u"Person",
                          true);
    }
    storage_
        .GetProfileAttributesWithPath(
            base::FilePath("/data").AppendASCII("Profile 1"))
        ->SetAuthInfo(u"me@example.com");
  }

  bool ShouldShow(int availability,
                  bool feature_on,
                  const std::string& email = std::string(),
                  bool create_if_missing = false) {
    local_state_.SetInteger(prefs::kBrowserProfilePickerAvailabilityOnStartup,
                            availability);
    // Set to true on each call, so a false result comes from one of the checks ahead of this
    // preference.
    local_state_.SetBoolean(prefs::kBrowserShowProfilePickerOnStartup, true);
    base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
    if (!email.empty()) {
      command_line.AppendSwitchASCII(kProfileEmailSwitch, email);
    }
    if (create_if_missing) {
      command_line.AppendSwitch(kCreateProfileEmailIfNotExistsSwitch);
    }
    // Lives until the function returns, so the feature state covers the call below and does not
    // leak into the next case.
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(halvex::kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(halvex::kHalvexOneWindow);
    }
    return ProfilePicker::ShouldShowAtLaunch(local_state_, storage_,
                                             command_line);
  }

  TestingPrefServiceSimple local_state_;
  ProfileAttributesStorage storage_;
};

// Availability 0 with the feature off passes all the checks and reaches the preference, which
// gives true and one sample. Availability 2 with the feature on still shows, because kForced
// returns ahead of the feature check, and leaves no sample.
TEST_F(ProfilePickerTest, AvailabilityWithThreeProfiles) {
  struct Case {
    int availability;
    bool feature_on;
    bool shows;
    int histogram_samples;
  } cases[] = {
      {0, false, true, 1}, {0, true, false, 0}, {1, false, false, 0},
      {1, true, false, 0}, {2, false, true, 0}, {2, true, true, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.availability << " feature " << test.feature_on);
    // A new tester for each case counts only the samples recorded since it was made, so earlier
    // cases do not add up.
    base::HistogramTester histograms;
    EXPECT_EQ(ShouldShow(test.availability, test.feature_on), test.shows);
    EXPECT_EQ(histograms.GetBucketCount(kProfilePickerAskOnStartupHistogram, 1),
              test.histogram_samples);
  }
}

TEST_F(ProfilePickerTest, ProfileEmailSwitch) {
  // With three profiles and the preference on, the picker would show; the known email alone turns
  // the answer to false.
  EXPECT_FALSE(ShouldShow(0, false, "me@example.com"));
  // The create switch is looked at before the feature, so true is expected although one window is
  // enabled.
  EXPECT_TRUE(ShouldShow(0, true, "new@example.com", true));
  // An unknown address without the create switch goes on as without it.
  EXPECT_FALSE(ShouldShow(0, true, "new@example.com"));
  EXPECT_TRUE(ShouldShow(0, false, "new@example.com"));
}

TEST_F(ProfilePickerTest, OneProfileNeverAsks) {
  ProfileAttributesStorage single;
  single.AddProfile(base::FilePath("/data/Default"), u"Person", true);
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(halvex::kHalvexOneWindow);
  // The feature is off and the preference keeps its registered default of true, which leaves the
  // profile count as the reason for false.
  EXPECT_FALSE(ProfilePicker::ShouldShowAtLaunch(
      local_state_, single, base::CommandLine(base::CommandLine::NO_PROGRAM)));
}

}  // namespace

// The browser's local state carries the picker's two preferences, with the
// picker enabled and shown at start-up by default.
TEST(ProfilePickerPrefsTest, RegisteredInTheBrowsersLocalState) {
  TestingPrefServiceSimple local_state;
  // Uses the browser-wide registration instead of ProfilePicker's own method, so the test fails if
  // the former stops including the picker's preferences.
  RegisterLocalState(local_state.registry());
  EXPECT_EQ(
      local_state.GetInteger(prefs::kBrowserProfilePickerAvailabilityOnStartup),
      static_cast<int>(ProfilePicker::AvailabilityOnStartup::kEnabled));
  EXPECT_TRUE(
      local_state.GetBoolean(prefs::kBrowserShowProfilePickerOnStartup));
}
