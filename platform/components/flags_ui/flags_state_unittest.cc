/*
 * Checks FlagsState against a small fixed table of entries, with a real PrefServiceFlagsStorage
 * over a preference service made for tests. Each test changes or seeds the stored names, calls the
 * state and compares its output or the names read back. Some names are put straight into the
 * preference, since SetFeatureEntryEnabled would refuse them. The expected results hold where the
 * current system counts as kOsMac, as three of the entries are limited to it.
 */
#include "components/flags_ui/flags_state.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/values.h"
#include "components/flags_ui/feature_entry.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"

namespace flags_ui {
namespace {

// The position in this array is the option's index, so multi@2 is Large and adds the switch size
// with the value large. The first choice has no switch; it is the default and is stored as no name
// at all.
constexpr FeatureEntryChoice kSizeChoices[] = {
    {"Default", "", ""},
    {"Small", "size", "small"},
    {"Large", "size", "large"},
};

// A plain entry, one whose name starts with another's, a multi-valued one,
// a feature and one that does not apply to this system.
constexpr FeatureEntry kEntries[] = {
    {"plain", "Plain", "A plain switch.", kOsMac, FeatureEntry::SINGLE_VALUE,
     "plain-switch"},
    {"plain-more", "Plain more", "Starts like plain.", kOsMac | kOsLinux,
     FeatureEntry::SINGLE_VALUE, "more-switch", "3"},
    {"multi", "Multi", "Three sizes.", kOsMac, FeatureEntry::MULTI_VALUE, "",
     "", "", kSizeChoices},
    {"feat", "Feature", "A feature.", kOsMac, FeatureEntry::FEATURE_VALUE, "",
     "", "FeatOne"},
    {"elsewhere", "Elsewhere", "Windows only.", kOsWin,
     FeatureEntry::SINGLE_VALUE, "elsewhere-switch"},
};

// Gives each test its own empty preference list. Members are built in the order they are declared,
// and the storage keeps a pointer to prefs_, so prefs_ has to stay above it.
class FlagsStateTest : public testing::Test {
 protected:
  FlagsStateTest() {
    // The storage already exists at this point but has only kept the pointer, so registering here
    // still comes before the first read.
    PrefServiceFlagsStorage::RegisterPrefs(prefs_.registry());
  }

  std::set<std::string> Stored() const { return storage_.GetFlags(); }

  TestingPrefServiceSimple prefs_;
  PrefServiceFlagsStorage storage_{&prefs_};
  FlagsState state_{kEntries};
};

TEST_F(FlagsStateTest, SettingEntriesAndOptions) {
  // The steps run in order on one storage: each starts from what the one before left, and stored
  // is the full set expected afterwards.
  struct Step {
    const char* name;
    bool enable;
    bool accepted;
    std::set<std::string> stored;
  };
  // Turning off multi@1 while multi@2 is selected is accepted but changes nothing; turning off the
  // selected option clears it. Refused steps repeat the set of the step before.
  const Step kSteps[] = {
      {"plain", true, true, {"plain"}},
      {"multi@2", true, true, {"multi@2", "plain"}},
      // Another option replaces the selected one.
      {"multi@1", true, true, {"multi@1", "plain"}},
      // The default option is stored as none.
      {"multi@0", true, true, {"plain"}},
      {"multi@2", true, true, {"multi@2", "plain"}},
      {"multi@1", false, true, {"multi@2", "plain"}},
      {"multi@2", false, true, {"plain"}},
      {"plain", false, true, {}},
      {"feat", true, true, {"feat"}},
      // Refused: no such option, no plain decimal index, names of no entry,
      // options of plain entries, whole multi-valued entries, capitals.
      {"multi@3", true, false, {"feat"}},
      {"multi@99", true, false, {"feat"}},
      {"multi@-1", true, false, {"feat"}},
      {"multi@01", true, false, {"feat"}},
      {"multi@+1", true, false, {"feat"}},
      {"multi@", true, false, {"feat"}},
      {"multi", true, false, {"feat"}},
      {"x@", true, false, {"feat"}},
      {"plain@1", true, false, {"feat"}},
      {"Plain", true, false, {"feat"}},
      {"pla", true, false, {"feat"}},
      {"", true, false, {"feat"}},
      // Entries of other systems cannot be turned on.
      {"elsewhere", true, false, {"feat"}},
  };
  for (const Step& step : kSteps) {
    // Names the step in a failure message, as all steps share the same two checks.
    SCOPED_TRACE(std::string(step.name) + (step.enable ? " on" : " off"));
    EXPECT_EQ(step.accepted,
              state_.SetFeatureEntryEnabled(&storage_, step.name, step.enable));
    EXPECT_EQ(step.stored, Stored());
  }
  // A name and an index of 1048576 characters (1 << 20) must be refused like other unknown names,
  // leaving the stored set as it was.
  const std::string huge(1 << 20, 'a');
  EXPECT_FALSE(state_.SetFeatureEntryEnabled(&storage_, huge, true));
  EXPECT_FALSE(state_.SetFeatureEntryEnabled(&storage_, "multi@" + huge, true));
  EXPECT_EQ(std::set<std::string>{"feat"}, Stored());
}

TEST_F(FlagsStateTest, EntryDictionariesSplitBySystemInTableOrder) {
  // Turning on plain-more but not plain shows that names are compared whole: plain still has to
  // read as off below.
  ASSERT_TRUE(state_.SetFeatureEntryEnabled(&storage_, "plain-more", true));
  ASSERT_TRUE(state_.SetFeatureEntryEnabled(&storage_, "multi@2", true));
  base::Value::List supported;
  base::Value::List unsupported;
  state_.GetFlagFeatureEntries(&storage_, supported, unsupported);

  std::vector<std::string> names;
  for (const base::Value& entry : supported) {
    names.push_back(*entry.GetDict().FindString("internal_name"));
  }
  EXPECT_EQ((std::vector<std::string>{"plain", "plain-more", "multi", "feat"}),
            names);
  ASSERT_EQ(1u, unsupported.size());
  EXPECT_EQ("elsewhere", *unsupported[0].GetDict().FindString("internal_name"));

  const base::Value::Dict& plain = supported[0].GetDict();
  EXPECT_EQ("Plain", *plain.FindString("name"));
  EXPECT_EQ("A plain switch.", *plain.FindString("description"));
  // FindBool gives an optional, so a missing key fails here just as a wrong value does.
  EXPECT_EQ(false, plain.FindBool("enabled"));
  EXPECT_EQ(true, plain.FindBool("is_default"));
  EXPECT_EQ(nullptr, plain.FindList("options"));
  const base::Value::Dict& more = supported[1].GetDict();
  EXPECT_EQ(true, more.FindBool("enabled"));
  EXPECT_EQ(false, more.FindBool("is_default"));

  const base::Value::List* options = supported[2].GetDict().FindList("options");
  ASSERT_TRUE(options);
  ASSERT_EQ(3u, options->size());
  const char* kOptionNames[] = {"multi@0", "multi@1", "multi@2"};
  const char* kLabels[] = {"Default", "Small", "Large"};
  for (size_t i = 0; i < 3; ++i) {
    const base::Value::Dict& option = (*options)[i].GetDict();
    EXPECT_EQ(kOptionNames[i], *option.FindString("internal_name"));
    EXPECT_EQ(kLabels[i], *option.FindString("description"));
    // The stored multi@2 selects index 2, and the other two options have to say false rather than
    // leave the key out.
    EXPECT_EQ(i == 2, option.FindBool("selected"));
  }
}

TEST_F(FlagsStateTest, StoredEntriesBecomeSwitchesAndFeatures) {
  base::CommandLine command_line(
      base::CommandLine::StringVector{"halvex", "--enable-features=Given"});
  // Names a later version might have stored, or that were damaged, are
  // skipped but kept.
  base::Value::List stored;
  // The last four are names that SetFeatureEntryEnabled refuses: an entry of another system, no
  // entry, an index past the options and an option of a plain entry.
  for (const char* name : {"plain", "plain-more", "multi@2", "feat",
                           "elsewhere", "gone", "multi@7", "plain@1"}) {
    stored.Append(name);
  }
  // This item is no text, so GetFlags skips it and the set expected below does not have it.
  stored.Append(5);
  prefs_.SetList(prefs::kAboutFlagsEntries, std::move(stored));

  state_.ConvertFlagsToSwitches(&storage_, &command_line);
  EXPECT_TRUE(command_line.HasSwitch(kFlagSwitchesBegin));
  EXPECT_TRUE(command_line.HasSwitch(kFlagSwitchesEnd));
  EXPECT_TRUE(command_line.HasSwitch("plain-switch"));
  EXPECT_EQ("3", command_line.GetSwitchValueASCII("more-switch"));
  EXPECT_EQ("large", command_line.GetSwitchValueASCII("size"));
  // The feature joins the list already given on the command line instead of replacing it.
  EXPECT_EQ("Given,FeatOne",
            command_line.GetSwitchValueASCII("enable-features"));
  EXPECT_FALSE(command_line.HasSwitch("elsewhere-switch"));
  EXPECT_EQ(
      (std::set<std::string>{"elsewhere", "feat", "gone", "multi@2", "multi@7",
                             "plain", "plain-more", "plain@1"}),
      Stored());

  // Nothing stored adds nothing, not even the markers.
  state_.ResetAllFlags(&storage_);
  base::CommandLine plain(base::CommandLine::StringVector{"halvex"});
  state_.ConvertFlagsToSwitches(&storage_, &plain);
  EXPECT_EQ("halvex", plain.GetCommandLineString());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(FlagsStateTest, SettingKeepsStoredNamesOfNoEntry) {
  base::Value::List stored;
  // Setting one entry must carry over stored names that the table does not know.
  stored.Append("from-later-version");
  prefs_.SetList(prefs::kAboutFlagsEntries, std::move(stored));
  ASSERT_TRUE(state_.SetFeatureEntryEnabled(&storage_, "plain", true));
  EXPECT_EQ((std::set<std::string>{"from-later-version", "plain"}), Stored());
}

}  // namespace
}  // namespace flags_ui
