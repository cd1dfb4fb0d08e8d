/*
 * Exercises PrefService through TestingPrefServiceSimple, whose extra calls can place user values
 * of the wrong type and set policy values. The fixture registers one preference for each value
 * type, and the tests then check layer by layer which value applies. Others count notifications
 * through PrefChangeRegistrar, including removal during a callback and edits made in place by
 * scoped updates.
 */
#include "components/prefs/pref_service.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

// GoogleTest builds a new fixture for each test, so user values, policy values and observers do
// not carry over. The order of registration in SetUp is itself checked by RegistrationOrderIsKept.
class PrefServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    PrefRegistrySimple* registry = prefs_.registry();
    registry->RegisterBooleanPref("b", true);
    registry->RegisterIntegerPref("i", 5);
    registry->RegisterDoublePref("d", 1.5);
    registry->RegisterStringPref("s", "text");
    registry->RegisterFilePathPref("f", base::FilePath("/tmp/a"));
    registry->RegisterListPref("l");
    base::Value::Dict dict;
    // A default with content lets the scoped update test tell a copy of the default from an empty
    // dictionary.
    dict.Set("k", 1);
    registry->RegisterDictionaryPref("a.dict", std::move(dict));
    // 2^40 does not fit in 32 bits, so a narrowing step on the way to or from storage would show.
    registry->RegisterInt64Pref("big", int64_t{1} << 40);
    registry->RegisterTimePref("t", base::Time());
  }

  TestingPrefServiceSimple prefs_;
};

TEST_F(PrefServiceTest, DefaultsThenUserValues) {
  EXPECT_TRUE(prefs_.GetBoolean("b"));
  EXPECT_EQ(5, prefs_.GetInteger("i"));
  EXPECT_EQ(1.5, prefs_.GetDouble("d"));
  EXPECT_EQ("text", prefs_.GetString("s"));
  EXPECT_EQ(base::FilePath("/tmp/a"), prefs_.GetFilePath("f"));
  EXPECT_TRUE(prefs_.GetList("l").empty());
  EXPECT_EQ(1, prefs_.GetDict("a.dict").FindInt("k"));
  EXPECT_EQ(int64_t{1} << 40, prefs_.GetInt64("big"));
  EXPECT_TRUE(prefs_.GetTime("t").is_null());

  // Each new value differs from its default, so a write that was lost would leave the old value
  // and fail below.
  prefs_.SetBoolean("b", false);
  prefs_.SetInteger("i", -3);
  prefs_.SetDouble("d", 2.25);
  prefs_.SetString("s", "other");
  prefs_.SetFilePath("f", base::FilePath("/x/y"));
  base::Value::List list;
  list.Append("one");
  prefs_.SetList("l", std::move(list));
  prefs_.SetInt64("big", -(int64_t{1} << 50));
  // The odd 123 milliseconds show that the stored form keeps fractions of a second.
  base::Time time = base::Time::FromMillisecondsSinceUnixEpoch(1700000000123);
  prefs_.SetTime("t", time);

  EXPECT_FALSE(prefs_.GetBoolean("b"));
  EXPECT_EQ(-3, prefs_.GetInteger("i"));
  EXPECT_EQ(2.25, prefs_.GetDouble("d"));
  EXPECT_EQ("other", prefs_.GetString("s"));
  EXPECT_EQ(base::FilePath("/x/y"), prefs_.GetFilePath("f"));
  ASSERT_EQ(1u, prefs_.GetList("l").size());
  EXPECT_EQ(-(int64_t{1} << 50), prefs_.GetInt64("big"));
  EXPECT_EQ(time, prefs_.GetTime("t"));
}

TEST_F(PrefServiceTest, TimeIsMicrosecondsSince1601) {
  prefs_.SetTime("t", base::Time::UnixEpoch() + base::Seconds(1));
  // The Unix epoch lies 11644473600 seconds after the start of 1601; one more second, times
  // 1000000, gives the expected string. The raw user value is compared because GetTime would hide
  // the stored form.
  EXPECT_EQ(base::Value("11644473601000000"), *prefs_.GetUserPref("t"));
  prefs_.SetInt64("big", 12);
  EXPECT_EQ(base::Value("12"), *prefs_.GetUserPref("big"));
}

TEST_F(PrefServiceTest, UserValueOfAnotherTypeIsIgnored) {
  // SetUserPref puts the string in place where SetInteger or Set could not, since SetUserPrefValue
  // accepts only the registered type.
  prefs_.SetUserPref("i", base::Value("not a number"));
  EXPECT_EQ(5, prefs_.GetInteger("i"));
  // The two answers differ on purpose: HasPrefPath counts a value of any type, IsDefaultValue only
  // one of the registered type.
  EXPECT_TRUE(prefs_.HasPrefPath("i"));
  EXPECT_TRUE(prefs_.FindPreference("i")->IsDefaultValue());

  std::vector<std::string> errors;
  // Installed only now because the GetInteger call above logs its own warning about the same
  // value, which would spoil the count of one.
  auto old_handler = logging::SetLogMessageHandler(
      [&errors](logging::LogSeverity severity, const std::string& message) {
        errors.push_back(message);
      });
  EXPECT_EQ(nullptr, prefs_.GetUserPrefValue("i"));
  // Put back before the assertions, since the handler refers to the local vector and a failing
  // ASSERT leaves the test at once.
  logging::SetLogMessageHandler(old_handler);
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos,
            errors[0].find("Pref value type doesn't match registered type."));
}

TEST_F(PrefServiceTest, SettingAValueOfAnotherTypeChangesNothing) {
  prefs_.Set("i", base::Value("text"));
  EXPECT_FALSE(prefs_.HasPrefPath("i"));
  // An unregistered path has no default, so the write stops before the store.
  prefs_.Set("unregistered", base::Value(1));
  EXPECT_FALSE(prefs_.HasPrefPath("unregistered"));
  EXPECT_EQ(nullptr, prefs_.FindPreference("unregistered"));
}

TEST_F(PrefServiceTest, ClearPrefAndDefaultState) {
  const PrefService::Preference* pref = prefs_.FindPreference("i");
  ASSERT_TRUE(pref);
  EXPECT_EQ(base::Value::Type::INTEGER, pref->GetType());
  EXPECT_TRUE(pref->IsDefaultValue());
  // Writes the default's own value, 5. It still counts as a user setting, which shows that the
  // state depends on presence and not on equality.
  prefs_.SetInteger("i", 5);
  EXPECT_FALSE(pref->IsDefaultValue());
  EXPECT_TRUE(prefs_.HasPrefPath("i"));
  prefs_.ClearPref("i");
  // The same Preference pointer reports the new state, as it keeps no value of its own.
  EXPECT_TRUE(pref->IsDefaultValue());
  EXPECT_FALSE(prefs_.HasPrefPath("i"));
}

TEST_F(PrefServiceTest, ChangedDefaultApplies) {
  // Replaces the 5 given at registration; with no user value, reads follow the new default at
  // once.
  prefs_.registry()->SetDefaultPrefValue("i", base::Value(8));
  EXPECT_EQ(8, prefs_.GetInteger("i"));
  EXPECT_TRUE(prefs_.FindPreference("i")->IsDefaultValue());
  prefs_.SetInteger("i", 1);
  EXPECT_EQ(1, prefs_.GetInteger("i"));
  EXPECT_EQ(base::Value(8), *prefs_.GetDefaultPrefValue("i"));
}

TEST_F(PrefServiceTest, RegistrationOrderIsKept) {
  // The extra parentheses keep the commas in the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ((std::vector<std::string>{"b", "i", "d", "s", "f", "l", "a.dict",
                                      "big", "t"}),
            prefs_.registry()->registration_order());
}

TEST_F(PrefServiceTest, RegistrarSeesChanges) {
  std::vector<std::string> changes;
  int closure_runs = 0;
  PrefChangeRegistrar registrar;
  registrar.Init(&prefs_);
  registrar.Add(
      "i", base::BindRepeating(
               [](std::vector<std::string>* changes, const std::string& name) {
                 changes->push_back(name);
               },
               &changes));
  // This callback takes no arguments, whereas the one above receives the name of the preference.
  registrar.Add("s",
                base::BindRepeating([](int* runs) { ++*runs; }, &closure_runs));
  EXPECT_TRUE(registrar.IsObserved("i"));

  // Of the four calls on "i", only the first write and the first clear change anything, which
  // makes the two entries expected below.
  prefs_.SetInteger("i", 6);
  prefs_.SetInteger("i", 6);  // same value: no change
  prefs_.SetString("s", "x");
  prefs_.ClearPref("i");
  prefs_.ClearPref("i");          // nothing to clear
  prefs_.SetBoolean("b", false);  // not observed
  EXPECT_EQ((std::vector<std::string>{"i", "i"}), changes);
  EXPECT_EQ(1, closure_runs);

  registrar.Remove("i");
  // Removing one path leaves the other observed: the count for "i" stays at 2, while "s" is
  // dropped only by RemoveAll.
  prefs_.SetInteger("i", 7);
  EXPECT_EQ(2u, changes.size());
  registrar.RemoveAll();
  prefs_.SetString("s", "y");
  EXPECT_EQ(1, closure_runs);
  EXPECT_TRUE(registrar.IsEmpty());
}

TEST_F(PrefServiceTest, ObserverMayRemoveItselfWhileTold) {
  PrefChangeRegistrar first;
  PrefChangeRegistrar second;
  first.Init(&prefs_);
  second.Init(&prefs_);
  int first_runs = 0;
  int second_runs = 0;
  // Has to be added before the second registrar, because observers are called in the order they
  // were added and this one must run first.
  first.Add("i", base::BindRepeating(
                     [](PrefChangeRegistrar* self, PrefChangeRegistrar* other,
                        int* runs) {
                       ++*runs;
                       self->RemoveAll();
                       other->RemoveAll();
                     },
                     &first, &second, &first_runs));
  second.Add("i",
             base::BindRepeating([](int* runs) { ++*runs; }, &second_runs));
  prefs_.SetInteger("i", 1);
  // By now nobody observes "i", so neither counter moves. The second registrar stays at 0 although
  // it was listed when the first change began.
  prefs_.SetInteger("i", 2);
  EXPECT_EQ(1, first_runs);
  EXPECT_EQ(0, second_runs);
}

TEST_F(PrefServiceTest, ScopedUpdatesStartFromTheDefaultAndNotify) {
  int dict_changes = 0;
  int list_changes = 0;
  PrefChangeRegistrar registrar;
  registrar.Init(&prefs_);
  registrar.Add("a.dict",
                base::BindRepeating([](int* n) { ++*n; }, &dict_changes));
  registrar.Add("l", base::BindRepeating([](int* n) { ++*n; }, &list_changes));
  {
    ScopedDictPrefUpdate update(&prefs_, "a.dict");
    update->Set("m", 2);
    // The edit is in the store already, but observers are told only when the update goes out of
    // scope.
    EXPECT_EQ(0, dict_changes);
  }
  EXPECT_EQ(1, dict_changes);
  // "k" comes from the default and survives beside the new "m", so the edit began from a copy of
  // the default.
  EXPECT_EQ(1, prefs_.GetDict("a.dict").FindInt("k"));
  EXPECT_EQ(2, prefs_.GetDict("a.dict").FindInt("m"));
  EXPECT_FALSE(prefs_.FindPreference("a.dict")->IsDefaultValue());
  // The default is untouched.
  EXPECT_FALSE(prefs_.GetDefaultPrefValue("a.dict")->GetDict().FindInt("m"));

  {
    ScopedListPrefUpdate update(&prefs_, "l");
    update->Append("x");
    update->Append(3);
  }
  // Two appends within one update give one notification.
  EXPECT_EQ(1, list_changes);
  EXPECT_EQ(2u, prefs_.GetList("l").size());

  {
    // An update that is never used tells nobody.
    ScopedListPrefUpdate update(&prefs_, "l");
  }
  EXPECT_EQ(1, list_changes);
}

TEST_F(PrefServiceTest, ScopedUpdateReplacesAValueOfAnotherType) {
  // An integer under a list preference. The update finds the wrong type, replaces it with a copy
  // of the empty default, and so ends with exactly one element.
  prefs_.SetUserPref("l", base::Value(4));
  {
    ScopedListPrefUpdate update(&prefs_, "l");
    update->Append("x");
  }
  ASSERT_EQ(1u, prefs_.GetList("l").size());
  EXPECT_EQ("x", prefs_.GetList("l")[0].GetString());
}

// Policy's value applies over the user's while it is set; the user's
// value is kept beneath it and applies again once policy lets go.
TEST_F(PrefServiceTest, ManagedValuesWinWhileSet) {
  std::vector<std::string> changes;
  PrefChangeRegistrar registrar;
  registrar.Init(&prefs_);
  registrar.Add(
      "i", base::BindRepeating(
               [](std::vector<std::string>* changes, const std::string& name) {
                 changes->push_back(name);
               },
               &changes));
  // Gives the user layer a value first, so policy has something to cover.
  prefs_.SetInteger("i", 6);
  EXPECT_FALSE(prefs_.IsManagedPreference("i"));
  EXPECT_TRUE(prefs_.FindPreference("i")->IsUserModifiable());

  prefs_.SetManagedPref("i", base::Value(2));
  EXPECT_TRUE(prefs_.IsManagedPreference("i"));
  EXPECT_TRUE(prefs_.FindPreference("i")->IsManaged());
  EXPECT_FALSE(prefs_.FindPreference("i")->IsUserModifiable());
  EXPECT_EQ(2, prefs_.GetInteger("i"));
  prefs_.SetManagedPref("i", base::Value(2));  // same value: no change
  // The store takes the 9 and reports it, but StoreObserver holds the report back because policy
  // covers "i".
  prefs_.SetInteger("i", 9);
  EXPECT_EQ(2, prefs_.GetInteger("i"));
  EXPECT_EQ(9, prefs_.GetUserPrefValue("i")->GetInt());

  prefs_.RemoveManagedPref("i");
  // With no entry left, RemoveManagedValue returns early and sends no second notification.
  prefs_.RemoveManagedPref("i");  // nothing to remove
  EXPECT_FALSE(prefs_.IsManagedPreference("i"));
  EXPECT_EQ(9, prefs_.GetInteger("i"));
  // The user's 6, policy's 2, the user's 9 again; the user's change
  // beneath policy changed nothing that applies.
  EXPECT_EQ((std::vector<std::string>{"i", "i", "i"}), changes);
}

TEST_F(PrefServiceTest, ManagedValuesOfAnotherTypeOrUnregisteredAreRefused) {
  // The string fails the comparison with the integer default; the next call fails because its path
  // has no default at all. Neither leaves an entry, so the default of 5 still applies.
  prefs_.SetManagedPref("i", base::Value("two"));
  prefs_.SetManagedPref("unregistered", base::Value(1));
  EXPECT_FALSE(prefs_.IsManagedPreference("i"));
  EXPECT_FALSE(prefs_.IsManagedPreference("unregistered"));
  EXPECT_EQ(5, prefs_.GetInteger("i"));
}

}  // namespace
