/*
 * Tests the zoom preferences together with the real host zoom map, in both directions and across
 * restarts. Most checks set a level on one side and read it on the other, with a counter or a list
 * of changes to catch echoes between the two. The restart tests open a ProfileImpl twice on one
 * temporary directory, and the first must be destroyed and its tasks run before the second starts.
 */
#include "chrome/browser/ui/zoom/chrome_zoom_level_prefs.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace {

using content::HostZoomMap;

class ChromeZoomLevelPrefsTest : public testing::Test {
 protected:
  // Runs the tasks the profiles post; the restart tests drain it between two runs.
  base::test::TaskEnvironment task_environment_;
};

// The map starts from the stored level; a change of the map is stored, a
// change of the preference reaches the map, and each change runs the
// subscribers once.
TEST_F(ChromeZoomLevelPrefsTest, MapAndPreferenceFollowEachOther) {
  TestingProfile profile;
  PrefService* prefs = profile.GetPrefs();
  // Stored before the test first asks for the map, so the 1.0 expected there can only come from
  // the preference.
  prefs->SetDouble(prefs::kPartitionDefaultZoomLevel, 1.0);
  ASSERT_TRUE(profile.GetZoomLevelPrefs());
  HostZoomMap* map = HostZoomMap::GetDefaultForBrowserContext(&profile);
  EXPECT_EQ(map, HostZoomMap::GetDefaultForBrowserContext(&profile));
  EXPECT_DOUBLE_EQ(1.0, map->GetDefaultZoomLevel());
  int changes = 0;
  base::CallbackListSubscription subscription =
      map->AddDefaultZoomLevelChangedCallback(
          base::BindRepeating([](int* count) { ++*count; }, &changes));

  // From map to preference. The write comes back to the map through OnPrefChanged with the same
  // -1.5, and a count of 1 instead of 2 shows that this echo is not reported.
  map->SetDefaultZoomLevel(-1.5);
  EXPECT_DOUBLE_EQ(-1.5, prefs->GetDouble(prefs::kPartitionDefaultZoomLevel));
  EXPECT_EQ(1, changes);
  // From preference to map. The map's own callback then writes 2.0 to the preference again, which
  // again must not count twice.
  prefs->SetDouble(prefs::kPartitionDefaultZoomLevel, 2.0);
  EXPECT_DOUBLE_EQ(2.0, map->GetDefaultZoomLevel());
  EXPECT_EQ(2, changes);
  profile.GetZoomLevelPrefs()->SetDefaultZoomLevelPref(0.5);
  EXPECT_DOUBLE_EQ(0.5, prefs->GetDouble(prefs::kPartitionDefaultZoomLevel));
  EXPECT_EQ(3, changes);
  // The same level again is no change.
  map->SetDefaultZoomLevel(0.5);
  EXPECT_EQ(3, changes);
  // Assigning an empty subscription destroys the old one and so ends the callback: the count stays
  // 3 although the level moves from 0.5 to 0.
  subscription = {};
  map->SetDefaultZoomLevel(0);
  EXPECT_EQ(3, changes);
}

// A stored level that is no finite number, or a value of another type,
// reads as 100%; a non-finite level set on the map changes nothing.
TEST_F(ChromeZoomLevelPrefsTest, BadLevelsAreIgnored) {
  const struct {
    const char* name;
    base::Value stored;
  } kCases[] = {
      {"nan", base::Value(std::numeric_limits<double>::quiet_NaN())},
      {"infinite", base::Value(std::numeric_limits<double>::infinity())},
      {"text", base::Value("1.5")},
      {"list", base::Value(base::Value::List())},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestingProfile profile;
    // SetDouble could not store text or a list, so the raw value is put in place through the
    // testing service. A base::Value can't be copied implicitly, hence the Clone.
    profile.GetTestingPrefService()->SetUserPref(
        prefs::kPartitionDefaultZoomLevel, c.stored.Clone());
    EXPECT_DOUBLE_EQ(0, profile.GetZoomLevelPrefs()->GetDefaultZoomLevelPref());
    HostZoomMap* map = HostZoomMap::GetDefaultForBrowserContext(&profile);
    EXPECT_DOUBLE_EQ(0, map->GetDefaultZoomLevel());
    // A finite level other than 0 goes in first, so that a rejected level can be told from one
    // that resets the map to 0.
    map->SetDefaultZoomLevel(1);
    map->SetDefaultZoomLevel(std::numeric_limits<double>::quiet_NaN());
    map->SetDefaultZoomLevel(-std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(1, map->GetDefaultZoomLevel());
    EXPECT_DOUBLE_EQ(
        1, profile.GetPrefs()->GetDouble(prefs::kPartitionDefaultZoomLevel));
  }
}

// Off the record, and in a context without preferences, the map keeps its
// level only in memory.
TEST_F(ChromeZoomLevelPrefsTest, NothingKeepsTheLevelOffTheRecord) {
  TestingProfile profile;
  Profile* otr = profile.GetPrimaryOTRProfile(true);
  EXPECT_FALSE(otr->GetZoomLevelPrefs());
  // The 3 differs from the 0 expected of the parent profile, so a level leaking into its
  // preference or its map would show.
  HostZoomMap::GetDefaultForBrowserContext(otr)->SetDefaultZoomLevel(3);
  EXPECT_DOUBLE_EQ(
      0, profile.GetPrefs()->GetDouble(prefs::kPartitionDefaultZoomLevel));
  EXPECT_DOUBLE_EQ(0, HostZoomMap::GetDefaultForBrowserContext(&profile)
                          ->GetDefaultZoomLevel());

  content::TestBrowserContext context;
  HostZoomMap* map = HostZoomMap::GetDefaultForBrowserContext(&context);
  // Without a delegate nothing loads or stores levels for this map, yet setting one still works.
  EXPECT_FALSE(map->zoom_level_delegate());
  map->SetDefaultZoomLevel(1);
  EXPECT_DOUBLE_EQ(1, map->GetDefaultZoomLevel());
  // A level is an exponent of 1.2: level 0 is 100% and level 1 is 120%.
  EXPECT_DOUBLE_EQ(1.2, HostZoomMap::ZoomLevelToZoomFactor(1));
}

// The level set in one run is the default of the next.
TEST_F(ChromeZoomLevelPrefsTest, LevelSurvivesARestart) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  {
    // The inner block destroys this profile before the second one opens the same directory.
    ProfileImpl profile(dir.GetPath(), "en-US");
    // The level for 150% is the logarithm of 1.5 to the base 1.2, about 2.224. The check below
    // converts it back to a factor and allows for rounding.
    HostZoomMap::GetDefaultForBrowserContext(&profile)->SetDefaultZoomLevel(
        std::log(1.5) / std::log(1.2));
  }
  // Lets work still queued by the first profile finish, so that the second one reads the directory
  // only afterwards.
  task_environment_.RunUntilIdle();
  ProfileImpl profile(dir.GetPath(), "en-US");
  EXPECT_NEAR(1.5,
              HostZoomMap::ZoomLevelToZoomFactor(
                  HostZoomMap::GetDefaultForBrowserContext(&profile)
                      ->GetDefaultZoomLevel()),
              1e-9);
}

// Host levels are kept across runs; levels of a scheme and host and
// temporary levels are not. A level equal to the default removes the
// host's own, and a damaged stored entry is skipped and kept.
TEST_F(ChromeZoomLevelPrefsTest, HostLevelsSurviveARestart) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  {
    ProfileImpl profile(dir.GetPath(), "en-US");
    HostZoomMap* map = HostZoomMap::GetDefaultForBrowserContext(&profile);
    std::vector<std::string> changes;
    base::CallbackListSubscription subscription =
        map->AddZoomLevelChangedCallback(base::BindRepeating(
            [](std::vector<std::string>* changes,
               const HostZoomMap::ZoomLevelChange& change) {
              changes->push_back(std::to_string(change.mode) + " " +
                                 change.scheme + "/" + change.host);
            },
            &changes));
    // Seven calls give the five changes expected below. The repeated 1 for "a.test" and the empty
    // host report nothing, while "b.test" reports twice: once when it gets 2 and once when the
    // default level removes its entry.
    map->SetZoomLevelForHost("a.test", 1);
    map->SetZoomLevelForHost("a.test", 1);
    map->SetZoomLevelForHost("b.test", 2);
    map->SetZoomLevelForHost("b.test", map->GetDefaultZoomLevel());
    map->SetZoomLevelForHost("", 3);
    map->SetZoomLevelForHostAndScheme("https", "c.test", -1);
    map->SetTemporaryZoomLevel(7, "d.test", 2);
    // Each entry is the mode, then scheme and host around a slash; the scheme is empty for plain
    // host and temporary changes.
    EXPECT_EQ((std::vector<std::string>{"0 /a.test", "0 /b.test", "0 /b.test",
                                        "1 https/c.test", "2 /d.test"}),
              changes);
    EXPECT_DOUBLE_EQ(-1, map->GetZoomLevelForHostAndScheme("https", "c.test"));
    // The level of "c.test" belongs to https, so http falls back to the default of 0. The plain
    // host level of "a.test" also answers for http.
    EXPECT_DOUBLE_EQ(0, map->GetZoomLevelForHostAndScheme("http", "c.test"));
    EXPECT_DOUBLE_EQ(1, map->GetZoomLevelForHostAndScheme("http", "a.test"));
    const HostZoomMap::ZoomLevelVector all = map->GetAllZoomLevels();
    // The three are "a.test", "c.test" and "d.test"; "b.test" left the map when it was set to the
    // default.
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ(HostZoomMap::ZOOM_CHANGED_FOR_HOST, all[0].mode);
    EXPECT_EQ("a.test", all[0].host);
    EXPECT_EQ(HostZoomMap::ZOOM_CHANGED_FOR_SCHEME_AND_HOST, all[1].mode);
    EXPECT_EQ("https", all[1].scheme);
    EXPECT_EQ(HostZoomMap::ZOOM_CHANGED_TEMPORARY_ZOOM, all[2].mode);
    EXPECT_EQ("d.test", all[2].host);
    // Written straight to the preference after this map has loaded, so it is the next run that
    // meets the text where a number belongs. The temporary update object ends with the statement
    // and reports the change then.
    ScopedDictPrefUpdate(profile.GetPrefs(), prefs::kPartitionPerHostZoomLevels)
        ->Set("damaged.test", "big");
  }
  task_environment_.RunUntilIdle();
  ProfileImpl profile(dir.GetPath(), "en-US");
  HostZoomMap* map = HostZoomMap::GetDefaultForBrowserContext(&profile);
  const HostZoomMap::ZoomLevelVector all = map->GetAllZoomLevels();
  // Only "a.test" returns: "b.test" was removed, "c.test" and "d.test" were not stored, and
  // "damaged.test" is skipped on loading.
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ("a.test", all[0].host);
  EXPECT_DOUBLE_EQ(1, all[0].zoom_level);
  EXPECT_EQ("big", *profile.GetPrefs()
                        ->GetDict(prefs::kPartitionPerHostZoomLevels)
                        .FindString("damaged.test"));
  // A factor below 1 has a negative level, here about -7.6, and must survive the way there and
  // back.
  EXPECT_NEAR(0.25,
              HostZoomMap::ZoomLevelToZoomFactor(
                  HostZoomMap::ZoomFactorToZoomLevel(0.25)),
              1e-12);
}

}  // namespace
