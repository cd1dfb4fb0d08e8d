/*
 * Checks which preferences get registered, in what order and with what defaults, and how values
 * stored under former names are migrated. ExpectedLocalState and ExpectedProfile build the
 * reference tables, and ExpectRegistered compares a filled registry with one of them. The
 * migration tests register first, then plant user values and run a migration on the same service;
 * the last test goes through a profile folder on disk instead. Registering local state also sets a
 * crash key and a localized string override, which belong to the whole process, so the tests that
 * read them clear them first.
 */
#include "halvex/browser/core/halvex_prefs.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "components/content_settings/core/browser/website_settings_registry.h"
#include "components/crash/core/common/crash_key.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/sync_preferences/test/testing_pref_service_syncable.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/resource_string_override.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {
namespace {

// Kept in one place because several tests single this preference out: one takes its row out of the
// expected table, others check that a user's value for it is cleared.
constexpr char kAutoPipDefault[] =
    "profile.default_content_setting_values.auto_picture_in_picture";

// One row of an expected table. base::Value can be moved but not copied, and so can a row; the
// tables therefore grow by push_back of temporaries, since a std::initializer_list would have to
// copy its elements.
struct ExpectedPref {
  std::string name;
  base::Value default_value;
};

// Short forms for container values. Without an argument the container is empty, which is the
// default that the profile table expects for its lists and dictionaries.
base::Value List() {
  return base::Value(base::Value::List());
}
base::Value Dict() {
  return base::Value(base::Value::Dict());
}
base::Value List(const char* item) {
  base::Value::List list;
  list.Append(item);
  return base::Value(std::move(list));
}

// The rows stand in registration order, because ExpectRegistered compares the sequence of names as
// well as the values. A local-state preference that is added, dropped or moved in the registration
// code needs the same change here.
std::vector<ExpectedPref> ExpectedLocalState() {
  std::vector<ExpectedPref> prefs;
  prefs.push_back({"browser.first_run_finished", base::Value(true)});
  prefs.push_back({"internal_only_uis_enabled", base::Value(false)});
  prefs.push_back({"browser.confirm_to_quit", base::Value(false)});
  // An integer, not a boolean: base::Value compares the type along with the content, so
  // base::Value(true) would not match here.
  prefs.push_back(
      {"performance_tuning.high_efficiency_mode.state", base::Value(2)});
  prefs.push_back({"dns_over_https.mode", base::Value("automatic")});
  prefs.push_back({"profile.info_cache", base::Value(base::Value::Dict())});
  prefs.push_back({"profile.picker_availability_on_startup", base::Value(0)});
  prefs.push_back({"profile.show_picker_on_startup", base::Value(true)});
  prefs.push_back(
      {"on_device_translation.translate_kit_binary_path", base::Value("")});
  prefs.push_back(
      {"browser.enabled_labs_experiments", base::Value(base::Value::List())});
  prefs.push_back({"halvex.window_frame.enabled", base::Value(true)});
  prefs.push_back({"halvex.window_frame.style", base::Value("hull_rivets")});
  prefs.push_back({"halvex.window_frame.width", base::Value(8)});
  prefs.push_back({"halvex.app_icon.icon", base::Value("")});
  prefs.push_back({"halvex.app_icon.follow_system", base::Value(false)});
  prefs.push_back({"halvex.app_icon.light", base::Value("")});
  prefs.push_back({"halvex.app_icon.dark", base::Value("")});
  prefs.push_back({"halvex.app_icon.applied", base::Value("")});
  prefs.push_back({"halvex.welcome.state", base::Value(0)});
  prefs.push_back({"halvex.update.last_version", base::Value("")});
  prefs.push_back({"halvex.dock_spaces", base::Value(true)});
  return prefs;
}

// The same rule of order holds for a profile's preferences. The rows with the product's own names,
// and the former names after them, close the table.
std::vector<ExpectedPref> ExpectedProfile() {
  std::vector<ExpectedPref> prefs;
  // The platform's, with Halvex's defaults.
  prefs.push_back({"session.restore_on_startup", base::Value(1)});
  prefs.push_back({"profile.exit_type", base::Value("")});
  prefs.push_back(
      {"browser.window_placement", base::Value(base::Value::Dict())});
  prefs.push_back({"incognito.mode_availability", base::Value(0)});
  prefs.push_back({"history.saving_disabled", base::Value(false)});
  prefs.push_back({"newtab_page_location", base::Value("")});
  prefs.push_back({"settings.a11y.caretbrowsing.enabled", base::Value(false)});
  prefs.push_back({"settings.a11y.focus_highlight", base::Value(false)});
  prefs.push_back(
      {"accessibility.captions.live_caption_enabled", base::Value(false)});
  prefs.push_back({"webkit.webprefs.minimum_font_size", base::Value(0)});
  prefs.push_back({"https_only_mode_enabled", base::Value(false)});
  prefs.push_back({"net.network_prediction_options", base::Value(1)});
  prefs.push_back({"enable_do_not_track", base::Value(false)});
  prefs.push_back({"extensions.pinned_by_default", base::Value(false)});
  prefs.push_back({"extensions.pinned_extensions", List()});
  prefs.push_back({"extensions.settings", Dict()});
  prefs.push_back({"extensions.ui.developer_mode", base::Value(false)});
  prefs.push_back({"extensions.commands", Dict()});
  prefs.push_back({"credentials_enable_service", base::Value(false)});
  prefs.push_back({"credentials_enable_autosignin", base::Value(false)});
  prefs.push_back({"credentials_enable_passkeys", base::Value(false)});
  prefs.push_back(
      {"profile.password_manager_leak_detection", base::Value(false)});
  prefs.push_back({"autofill.profile_enabled", base::Value(false)});
  prefs.push_back({"autofill.credit_card_enabled", base::Value(false)});
  prefs.push_back({"safebrowsing.enabled", base::Value(false)});
  prefs.push_back({"download.prompt_for_download", base::Value(false)});
  prefs.push_back({"download.default_directory", base::Value("")});
  prefs.push_back({"savefile.default_directory", base::Value("")});
  // The decimal point matters: base::Value(0.0) holds a double and base::Value(0) an integer, and
  // the two do not compare equal.
  prefs.push_back({"partition.default_zoom_level", base::Value(0.0)});
  prefs.push_back({"partition.per_host_zoom_levels", Dict()});
  prefs.push_back({"search_engines.engines", List()});
  // Held as text, so the expected default is the string "1" and not the number.
  prefs.push_back({"search_engines.next_id", base::Value("1")});
  // Each registered per-site setting's default, in registration order.
  for (const auto& [name, value] :
       std::vector<std::pair<const char*, int>>{{"cookies", 1},
                                                {"popups", 2},
                                                {"geolocation", 3},
                                                {"notifications", 3},
                                                {"media_stream_mic", 3},
                                                {"media_stream_camera", 3},
                                                {"automatic_downloads", 3},
                                                {"midi_sysex", 3},
                                                {"sound", 1},
                                                {"usb_guard", 3},
                                                {"clipboard", 3}}) {
    prefs.push_back(
        {std::string("profile.default_content_setting_values.") + name,
         base::Value(value)});
  }
  // WithoutThePictureInPictureEntry finds this row by its name and erases it.
  prefs.push_back({kAutoPipDefault, base::Value(1)});
  prefs.push_back(
      {"profile.default_content_setting_values.automatic_fullscreen",
       base::Value(3)});
  prefs.push_back({"profile.content_settings.exceptions", Dict()});
  prefs.push_back({"profile.cookie_controls_mode", base::Value(0)});
  prefs.push_back({"safety_hub.unused_site_permissions_revocation.enabled",
                   base::Value(true)});
  prefs.push_back({"protocol_handler.allowed_origin_protocol_pairs", Dict()});
  prefs.push_back({"external_protocol_dialog.show_always_open_checkbox",
                   base::Value(true)});
  prefs.push_back({"intl.accept_languages", base::Value("en-US")});
  prefs.push_back({"intl.selected_languages", base::Value("")});
  prefs.push_back({"translate.enabled", base::Value(true)});
  prefs.push_back({"translate_recent_target", base::Value("")});
  prefs.push_back({"translate_recent_targets", List()});
  prefs.push_back({"translate_allowlists", Dict()});
  prefs.push_back({"translate_blocked_languages", List()});
  prefs.push_back({"translate_site_blocklist_with_time", Dict()});
  prefs.push_back({"translate_denied_count", Dict()});
  // Halvex's own.
  prefs.push_back({"halvex.translate.backend", base::Value("on_device")});
  prefs.push_back({"halvex.translate.openai.endpoint", base::Value("")});
  prefs.push_back({"halvex.translate.openai.model", base::Value("")});
  prefs.push_back({"halvex.translate.openai.key", base::Value("")});
  prefs.push_back({"halvex.translate.openai.key_hint", base::Value("")});
  prefs.push_back({"halvex.translate.openai.batch_chars", base::Value(3000)});
  prefs.push_back({"halvex.translate.openai.concurrency", base::Value(2)});
  prefs.push_back({"halvex.command_bar.choices", Dict()});
  prefs.push_back({"halvex.tips", Dict()});
  prefs.push_back({"halvex.import.last", Dict()});
  prefs.push_back({"halvex.footprints.hidden", List()});
  prefs.push_back({"halvex.footprints.excluded", List()});
  prefs.push_back({"halvex.footprints.orphans", List()});
  // The former names stay registered beside the current ones, with the same empty defaults. A list
  // stored under one of them is expected to move to the "halvex." name with the same suffix.
  prefs.push_back({"norvik.footprints.hidden", List()});
  prefs.push_back({"norvik.footprints.excluded", List()});
  prefs.push_back({"norvik.footprints.orphans", List()});
  return prefs;
}

// Looks up each expected name and its default, then compares the collected names with the
// registry's own order. The second comparison catches what the lookups cannot: a preference that
// is registered but has no row here, or one that is registered in another place.
void ExpectRegistered(const PrefRegistry& registry,
                      const std::vector<ExpectedPref>& expected) {
  std::vector<std::string> names;
  for (const ExpectedPref& pref : expected) {
    SCOPED_TRACE(pref.name);
    names.push_back(pref.name);
    const base::Value* value = registry.GetDefaultValue(pref.name);
    // Keeps the next line from dereferencing null. A fatal failure returns from this helper only,
    // so the order check is skipped while the calling test carries on.
    ASSERT_TRUE(value);
    EXPECT_EQ(pref.default_value, *value);
    // The product's own names, current and former, must carry no registration flags; a flag is how
    // a preference would be marked for sync, for instance.
    if (std::string_view(pref.name).starts_with("halvex.") ||
        std::string_view(pref.name).starts_with("norvik.")) {
      EXPECT_EQ(0u, registry.GetRegistrationFlags(pref.name));
    }
  }
  EXPECT_EQ(names, registry.registration_order());
}

// Puts process-wide state back after each test. One test unregisters an entry of the settings
// registry, and RegisterLocalState installs a string override; either would otherwise reach later
// tests in the same process.
class HalvexPrefsTest : public testing::Test {
 protected:
  void TearDown() override {
    content_settings::WebsiteSettingsRegistry::GetInstance()->ResetForTest();
    ui::ResourceBundle::SetLocalizedStringOverride(nullptr);
  }
};

TEST_F(HalvexPrefsTest, LocalStateRegistrationInOrder) {
  // The crash keys and the override are cleared first, so that the values found below come from
  // this RegisterLocalState call and not from an earlier test.
  crash_reporter::ResetCrashKeysForTesting();
  ui::ResourceBundle::SetLocalizedStringOverride(nullptr);
  TestingPrefServiceSimple local_state;
  RegisterLocalState(local_state.registry());
  ExpectRegistered(*local_state.registry(), ExpectedLocalState());
  EXPECT_EQ("0.1.0", crash_reporter::GetCrashKeyValue("halvex-version"));
  // Compares function addresses, so it passes only if this very function was installed.
  EXPECT_EQ(&OverrideResourceString,
            ui::ResourceBundle::GetLocalizedStringOverride());
  // A fresh installation: first run done, memory saving on.
  EXPECT_TRUE(local_state.GetBoolean("browser.first_run_finished"));
  EXPECT_EQ(2, local_state.GetInteger(
                   "performance_tuning.high_efficiency_mode.state"));
}

// The comparison looks at the registry; the last read goes through the service, which has no user
// value here and so gives the registered default.
TEST_F(HalvexPrefsTest, ProfileRegistrationInOrder) {
  sync_preferences::TestingPrefServiceSyncable prefs;
  RegisterProfilePrefs(prefs.registry(), "en-US");
  ExpectRegistered(*prefs.registry(), ExpectedProfile());
  EXPECT_EQ(1, prefs.GetInteger("session.restore_on_startup"));
}

// Expects the same tables, crash key, override and migration with the feature off. If registration
// depended on the feature, a name, a default or the order would differ here.
TEST_F(HalvexPrefsTest, RegistrationIgnoresTheFeature) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  // Confirms that the feature is really off; otherwise the rest could pass without testing
  // anything new.
  ASSERT_FALSE(IsOneWindowEnabled());
  crash_reporter::ResetCrashKeysForTesting();
  ui::ResourceBundle::SetLocalizedStringOverride(nullptr);

  TestingPrefServiceSimple local_state;
  RegisterLocalState(local_state.registry());
  ExpectRegistered(*local_state.registry(), ExpectedLocalState());
  EXPECT_EQ("0.1.0", crash_reporter::GetCrashKeyValue("halvex-version"));
  EXPECT_EQ(&OverrideResourceString,
            ui::ResourceBundle::GetLocalizedStringOverride());

  sync_preferences::TestingPrefServiceSyncable prefs;
  RegisterProfilePrefs(prefs.registry(), "en-US");
  ExpectRegistered(*prefs.registry(), ExpectedProfile());
  // The planted list has to end up under the current name, with nothing stored under the former
  // one. An empty profile path is enough for this migration.
  prefs.SetUserPref("norvik.footprints.excluded", List("a.com"));
  MigrateObsoleteProfilePrefs(&prefs, base::FilePath());
  EXPECT_EQ(List("a.com"), prefs.GetValue("halvex.footprints.excluded"));
  EXPECT_FALSE(prefs.HasPrefPath("norvik.footprints.excluded"));
}

// The entry has to leave the settings registry before the profile's preferences are registered,
// because the test expects registration to skip the default of an entry that is not there.
TEST_F(HalvexPrefsTest, WithoutThePictureInPictureEntry) {
  content_settings::WebsiteSettingsRegistry::GetInstance()->UnRegister(
      ContentSettingsType::AUTO_PICTURE_IN_PICTURE);
  sync_preferences::TestingPrefServiceSyncable prefs;
  RegisterProfilePrefs(prefs.registry(), "en-US");
  EXPECT_FALSE(prefs.registry()->IsRegistered(kAutoPipDefault));
  std::vector<ExpectedPref> expected = ExpectedProfile();
  // The other rows keep their places, so the comparison shows that one name is absent and that
  // nothing else has shifted.
  std::erase_if(expected, [](const ExpectedPref& pref) {
    return std::string_view(pref.name) == kAutoPipDefault;
  });
  ExpectRegistered(*prefs.registry(), expected);
  // The migration normally clears a user's value for the picture-in-picture default. Here the
  // service does not know that name, and the footprints list must still be moved.
  prefs.SetUserPref("norvik.footprints.hidden", List("1"));
  MigrateObsoleteProfilePrefs(&prefs, base::FilePath());
  EXPECT_EQ(List("1"), prefs.GetValue("halvex.footprints.hidden"));
}

// A stored 2 hides the default of 1 until the migration removes it. Afterwards HasPrefPath is
// false while GetInteger gives 1, so the 1 comes from the default and was not written as a user
// value.
TEST_F(HalvexPrefsTest, UsersPictureInPictureDefaultIsClearedOnEveryStart) {
  sync_preferences::TestingPrefServiceSyncable prefs;
  RegisterProfilePrefs(prefs.registry(), "en-US");
  prefs.SetInteger(kAutoPipDefault, 2);  // block
  EXPECT_EQ(2, prefs.GetInteger(kAutoPipDefault));
  MigrateObsoleteProfilePrefs(&prefs, base::FilePath());
  EXPECT_FALSE(prefs.HasPrefPath(kAutoPipDefault));
  EXPECT_EQ(1, prefs.GetInteger(kAutoPipDefault));
}

TEST_F(HalvexPrefsTest, FootprintsMigrationTable) {
  // Each row gives the user values before the migration, std::nullopt meaning none, and the state
  // after it. A list under the current name wins and the former one is dropped. A former value
  // that is not a list stays where it is. A current value of the wrong type counts as unset, so 5
  // gives way to "a.com".
  const struct {
    const char* name;
    std::optional<base::Value> legacy;
    std::optional<base::Value> current;
    base::Value expected_current;
    // Tells a migrated empty list from the empty default: "empty legacy list" and "neither" both
    // read back as an empty list, but only the first leaves a user value.
    bool current_has_user_value;
    bool legacy_kept;
  } kCases[] = {
      {"legacy only", List("a.com"), std::nullopt, List("a.com"), true, false},
      {"both set", List("a.com"), List("b.com"), List("b.com"), true, false},
      {"current only", std::nullopt, List("b.com"), List("b.com"), true, false},
      {"neither", std::nullopt, std::nullopt, List(), false, false},
      {"empty legacy list", List(), std::nullopt, List(), true, false},
      {"legacy of another type", base::Value("a.com"), std::nullopt, List(),
       false, true},
      {"current of another type", List("a.com"), base::Value(5), List("a.com"),
       true, false},
  };
  // Three suffixes times seven cases make 21 runs, each with its own service, so no stored value
  // reaches the next run.
  for (const char* suffix : {"hidden", "excluded", "orphans"}) {
    const std::string legacy_name = std::string("norvik.footprints.") + suffix;
    const std::string current_name = std::string("halvex.footprints.") + suffix;
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(suffix) + ": " + c.name);
      sync_preferences::TestingPrefServiceSyncable prefs;
      RegisterProfilePrefs(prefs.registry(), "en-US");
      if (c.legacy) {
        // SetUserPref writes straight to the user store, which lets a case plant a string or a
        // number under a list preference. The value is cloned because the table is const and each
        // case runs again for the other suffixes.
        prefs.SetUserPref(legacy_name, c.legacy->Clone());
      }
      if (c.current) {
        prefs.SetUserPref(current_name, c.current->Clone());
      }
      MigrateProductProfilePrefs(&prefs);
      EXPECT_EQ(c.expected_current, prefs.GetValue(current_name));
      EXPECT_EQ(c.current_has_user_value,
                !prefs.FindPreference(current_name)->IsDefaultValue());
      EXPECT_EQ(c.legacy_kept, prefs.HasPrefPath(legacy_name));
      // The other two names are untouched.
      for (const char* other : {"hidden", "excluded", "orphans"}) {
        // The string_view makes this a comparison of text; two plain pointers would be compared by
        // address.
        if (std::string_view(other) != suffix) {
          EXPECT_FALSE(
              prefs.HasPrefPath(std::string("halvex.footprints.") + other));
        }
      }
    }
  }
}

// The whole path: a profile folder whose Preferences file carries the
// former name's keys is loaded, migrated and written back.
TEST_F(HalvexPrefsTest, ProfileFileIsMigratedOnLoad) {
  // Declared before the profile so that it outlives it; file-backed preferences need its task
  // runners for their work.
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  base::FilePath profile_dir = temp_dir.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(profile_dir));
  // Covers three situations at once: "excluded" exists under the former name only, "hidden" under
  // both names with different items, and the picture-in-picture default holds a user's 2.
  ASSERT_TRUE(base::WriteFile(
      profile_dir.Append("Preferences"),
      R"({"norvik":{"footprints":{"excluded":["a.com"],"hidden":["x"]}},)"
      R"("halvex":{"footprints":{"hidden":["y"]}},)"
      R"("profile":{"default_content_setting_values":)"
      R"({"auto_picture_in_picture":2}}})"));
  {
    // Constructing the profile is enough to load and migrate the file. The enclosing block
    // destroys the profile before the file is read back, so the text below is what remains on disk
    // after its end.
    ProfileImpl profile(profile_dir, "en-US");
    PrefService* prefs = profile.GetPrefs();
    EXPECT_EQ(List("a.com"), prefs->GetValue("halvex.footprints.excluded"));
    EXPECT_EQ(List("y"), prefs->GetValue("halvex.footprints.hidden"));
    EXPECT_EQ(1, prefs->GetInteger(kAutoPipDefault));
  }
  std::string contents;
  ASSERT_TRUE(
      base::ReadFileToString(profile_dir.Append("Preferences"), &contents));
  // An exact match of the text: "x" is gone because "y" won, and neither "norvik" nor "profile"
  // stays behind as an empty dictionary. Preferences that merely have their default must not
  // appear.
  EXPECT_EQ(
      R"({"halvex":{"footprints":{"excluded":["a.com"],"hidden":["y"]}}})",
      contents);
}

}  // namespace
}  // namespace halvex
