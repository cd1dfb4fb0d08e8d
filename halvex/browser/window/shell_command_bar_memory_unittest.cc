/*
 * Tests the remembered choices against real profile preferences and a real history service, with a
 * mock clock that gives entries distinct ages. One fixture covers keys, normalisation, trimming,
 * pruning and the life of the history service, partly by planting damaged dictionaries directly in
 * the preference. A second, parameterised fixture spoils the history file before the browser
 * environment starts and checks that tabs still match. History work runs asynchronously, so the
 * tests run the task environment until idle before they look at its effects.
 */
#include "halvex/browser/window/shell_command_bar_memory.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/test/command_bar_test.h"
#include "sql/database.h"

namespace halvex {
namespace {

class CommandBarMemoryTest : public CommandBarTest {
 protected:
  Profile* profile() { return env_->profile(); }
  // Refers straight to the stored dictionary, so tests can check the normalised form of a key and
  // not just what a lookup returns.
  const base::Value::Dict& Choices() {
    return profile()->GetPrefs()->GetDict(prefs::kCommandBarChoices);
  }
  // Bypasses RecordCommandBarChoice, which could not write the malformed entries some tests need.
  void SetChoices(base::Value::Dict choices) {
    profile()->GetPrefs()->SetDict(prefs::kCommandBarChoices,
                                   std::move(choices));
  }
};

ShellCommandResult Row(int kind,
                       const std::u16string& url,
                       const std::string& command = "",
                       const std::string& argument = "") {
  ShellCommandResult row;
  row.kind = kind;
  row.url = url;
  row.command = command;
  row.argument = argument;
  return row;
}

TEST_F(CommandBarMemoryTest, ChoiceKeysByKind) {
  EXPECT_EQ("example.com/a",
            CommandBarChoiceKey(
                Row(kCommandResultTab, u"https://www.Example.com/a/#top")));
  // Unlike "#top" above, the fragment "#/x" stays, so pages told apart by such a fragment keep
  // separate choices.
  EXPECT_EQ("example.com/#/x",
            CommandBarChoiceKey(
                Row(kCommandResultHistory, u"https://example.com/#/x")));
  EXPECT_EQ(">split",
            CommandBarChoiceKey(Row(kCommandResultCommand, u"", "split")));
  EXPECT_EQ(">space.switch:sp_1",
            CommandBarChoiceKey(
                Row(kCommandResultCommand, u"", "space.switch", "sp_1")));
  // These kinds reach the default branch, so the key is empty although the row has both an address
  // and a command.
  for (int kind : {kCommandResultSearch, kCommandResultSiteSearchOffer,
                   kCommandResultSiteSearch}) {
    EXPECT_EQ("", CommandBarChoiceKey(Row(kind, u"https://a.example/", "k")));
  }
}

TEST_F(CommandBarMemoryTest, TextsAreNormalised) {
  RecordCommandBarChoice(profile(), u"  Foo   BAR ", "a.example");
  EXPECT_EQ("a.example", LookupCommandBarChoice(profile(), u"foo bar"));
  // Full-width letters fold to the same key as plain ones, so this finds the entry recorded above.
  EXPECT_EQ("a.example", LookupCommandBarChoice(profile(), u"ＦＯＯ bar"));
  EXPECT_EQ(1u, Choices().size());
  EXPECT_TRUE(Choices().FindDict("foo bar"));
  // Nothing for empty texts or keys.
  RecordCommandBarChoice(profile(), u" \u3000 ", "b.example");
  RecordCommandBarChoice(profile(), u"baz", "");
  EXPECT_EQ(1u, Choices().size());
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u""));
  EXPECT_EQ("", LookupCommandBarChoice(nullptr, u"foo bar"));
}

TEST_F(CommandBarMemoryTest, LoneSurrogatesMakeValidKeys) {
  // The literal is split because a hex escape takes every hex digit that follows: "\xd800b" would
  // be read as one longer escape.
  RecordCommandBarChoice(profile(),
                         u"a\xd800"
                         u"b\xdfff",
                         "k.example");
  ASSERT_EQ(1u, Choices().size());
  // A lone surrogate has no UTF-8 encoding, while dictionary keys have to be valid UTF-8, so
  // normalising must turn it into something that is.
  for (const auto [key, value] : Choices()) {
    EXPECT_TRUE(base::IsStringUTF8(key));
  }
  EXPECT_EQ("k.example", LookupCommandBarChoice(profile(),
                                                u"a\xd800"
                                                u"b\xdfff"));
}

TEST_F(CommandBarMemoryTest, TheNewestTwoHundredTextsStay) {
  for (int i = 0; i < 201; ++i) {
    RecordCommandBarChoice(profile(), u"text " + base::NumberToString16(i),
                           "k");
    // Each text gets its own second, which makes the order of age definite.
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  // The 201st record exceeds the limit by one, and "text 0" has the smallest time.
  EXPECT_EQ(200u, Choices().size());
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u"text 0"));
  EXPECT_EQ("k", LookupCommandBarChoice(profile(), u"text 1"));
  // Choosing again refreshes the time: text 1 survives the next one.
  RecordCommandBarChoice(profile(), u"text 1", "k2");
  // "text 1" now has a newer time, so when this record brings the count to 201 again, "text 2" is
  // the oldest and goes.
  RecordCommandBarChoice(profile(), u"text new", "k");
  EXPECT_EQ("k2", LookupCommandBarChoice(profile(), u"text 1"));
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u"text 2"));
}

TEST_F(CommandBarMemoryTest, DamagedEntriesCountAsOldest) {
  base::Value::Dict choices;
  // Makes 2,500 entries of each of four shapes, far above the limit, as a damaged preference file
  // might hold.
  for (int i = 0; i < 10000; ++i) {
    std::string text = "t" + base::NumberToString(i);
    switch (i % 4) {
      case 0:
        choices.Set(text, "not a dictionary");
        break;
      case 1: {
        base::Value::Dict entry;
        entry.Set("t", 5.0);
        choices.Set(text, std::move(entry));  // no "k"
        break;
      }
      case 2: {
        base::Value::Dict entry;
        entry.Set("k", 42);  // wrong type
        entry.Set("t", std::numeric_limits<double>::quiet_NaN());
        choices.Set(text, std::move(entry));
        break;
      }
      // The key is good and only the time is unusable, so lookups still work while the entry
      // counts as time 0 when trimming.
      default: {
        base::Value::Dict entry;
        entry.Set("k", "key" + base::NumberToString(i));
        entry.Set("t", std::numeric_limits<double>::infinity());
        choices.Set(text, std::move(entry));
      }
    }
  }
  SetChoices(std::move(choices));
  for (const char16_t* text : {u"t0", u"t1", u"t2", u"missing"}) {
    EXPECT_EQ("", LookupCommandBarChoice(profile(), text));
  }
  // 3 % 4 is 3, so "t3" came from the default branch and has a readable key.
  EXPECT_EQ("key3", LookupCommandBarChoice(profile(), u"t3"));

  RecordCommandBarChoice(profile(), u"fresh", "f.example");
  // One record trims 10,001 entries to 200 at once. "fresh" must be among them, since the others
  // count as time 0 or 5.
  EXPECT_EQ(200u, Choices().size());
  EXPECT_EQ("f.example", LookupCommandBarChoice(profile(), u"fresh"));
}

TEST_F(CommandBarMemoryTest, OffTheRecordNeverReadsOrWrites) {
  Profile* otr = profile()->GetPrimaryOTRProfile(true);
  RecordCommandBarChoice(profile(), u"shared", "regular");
  RecordCommandBarChoice(otr, u"private", "secret");
  // An off-the-record profile can see the regular profile's preferences, so the lookup itself has
  // to refuse.
  EXPECT_EQ("", LookupCommandBarChoice(otr, u"shared"));
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u"private"));
  EXPECT_EQ(1u, Choices().size());
}

TEST_F(CommandBarMemoryTest, HistoryDeletionsPruneChoices) {
  RecordCommandBarChoice(profile(), u"old page", "old.example/a");
  RecordCommandBarChoice(profile(), u"old command", ">split");
  task_environment_.FastForwardBy(base::Hours(3));
  // Marks the start of the range used further down: the first two choices are three hours older
  // and the next two are made at this very moment.
  const base::Time hour_ago = base::Time::Now();
  RecordCommandBarChoice(profile(), u"deleted page", "gone.example");
  RecordCommandBarChoice(profile(), u"new command", ">copy");
  task_environment_.FastForwardBy(base::Minutes(30));

  // Deleting one address takes the choices of that address only.
  env_->AddHistory("https://gone.example/", u"Gone");
  env_->AddHistory("https://old.example/a", u"Old");
  task_environment_.RunUntilIdle();
  // Deletes by address without a time range, so ">copy", recorded at the same time as the deleted
  // page, stays.
  env_->history()->DeleteURLs({GURL("https://gone.example/")});
  task_environment_.RunUntilIdle();
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u"deleted page"));
  EXPECT_EQ(">copy", LookupCommandBarChoice(profile(), u"new command"));
  EXPECT_EQ("old.example/a", LookupCommandBarChoice(profile(), u"old page"));

  // Expiry leaves them.
  env_->history()->ExpireHistoryBefore(base::Time::Now());
  task_environment_.RunUntilIdle();
  // What remains is "old page", "old command" and "new command".
  EXPECT_EQ(3u, Choices().size());

  // A time range takes what was chosen inside it, commands too.
  env_->history()->DeleteHistoryBetween(hour_ago, base::Time::Now());
  task_environment_.RunUntilIdle();
  EXPECT_EQ("", LookupCommandBarChoice(profile(), u"new command"));
  // Recorded three hours before the range begins, and a command key cannot match a deleted
  // address.
  EXPECT_EQ(">split", LookupCommandBarChoice(profile(), u"old command"));

  // All history takes all of them.
  env_->history()->DeleteAllHistory();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(Choices().empty());
}

TEST_F(CommandBarMemoryTest, MalformedEntriesGoAtTheNextDeletion) {
  base::Value::Dict choices;
  choices.Set("not a dictionary", 5);
  base::Value::Dict without_key;
  without_key.Set("t", 1.0);
  choices.Set("without key", std::move(without_key));
  // This entry has a valid key, so only its time can decide whether it goes.
  base::Value::Dict nan_time;
  nan_time.Set("k", ">split");
  nan_time.Set("t", std::numeric_limits<double>::quiet_NaN());
  choices.Set("nan time", std::move(nan_time));
  base::Value::Dict good;
  good.Set("k", ">copy");
  good.Set("t", base::Time::Now().InSecondsFSinceUnixEpoch());
  choices.Set("good", std::move(good));
  SetChoices(std::move(choices));

  // A range that starts at the epoch holds the entry of no valid time.
  PruneCommandBarChoices(
      profile(), history::DeletionInfo(
                     history::DeletionTimeRange(
                         base::Time(), base::Time::Now() - base::Days(1)),
                     false, history::URLRows()));
  // The first two entries go for their shape, whatever the range. The NaN time becomes the null
  // time, which equals the start of the range and so lies inside it. "good" was recorded now, a
  // day after the range ends.
  EXPECT_EQ(1u, Choices().size());
  EXPECT_TRUE(Choices().FindDict("good"));
}

TEST_F(CommandBarMemoryTest, HistoryServiceGoingAwayStopsTheWatch) {
  EXPECT_TRUE(
      model().history_observer_for_testing().IsObservingForTesting(profile()));
  // A non-empty query that is no command makes the model create its autocomplete controller, which
  // the next line needs.
  Type(u"abc");
  ASSERT_TRUE(model().ControllerFor(profile()));
  // The history service goes with the profile's services.
  HistoryServiceFactory::ShutdownForProfile(profile());
  EXPECT_FALSE(
      model().history_observer_for_testing().IsObservingForTesting(profile()));
  // The observer's callback reaches the model, which destroys the controller because it belongs to
  // this profile.
  EXPECT_FALSE(model().ControllerFor(profile()));
  task_environment_.RunUntilIdle();
  Type(u"abcd");
  // The loss is not permanent: the next query builds a new controller for the same profile.
  EXPECT_TRUE(model().ControllerFor(profile()));
}

TEST_F(CommandBarMemoryTest, ChoicesAndHistorySurviveARestart) {
  env_->AddHistory("https://kept.example/page", u"Kept page", true);
  RecordCommandBarChoice(profile(), u"kept", "kept.example/page");
  // Lets the pending history write finish before the restart.
  task_environment_.RunUntilIdle();
  env_->Restart();
  task_environment_.RunUntilIdle();
  env_->context.space_id = space_;
  // The choice comes back from the preferences, while the row below has to come from the history
  // database, so both stores are checked.
  EXPECT_EQ("kept.example/page", LookupCommandBarChoice(profile(), u"kept"));
  Type(u"kept page");
  EXPECT_TRUE(env_->FindRow(u"Kept page"));
}

// The bar keeps working from tabs when the history file cannot be used.
class CommandBarBrokenHistoryTest : public testing::TestWithParam<int> {
 protected:
  // Declared first so that it is destroyed last, after the database and the folder.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  // Declared after temp_dir_, so the database closes before its folder is deleted.
  sql::Database locker_;
};

TEST_P(CommandBarBrokenHistoryTest, TabsStillMatch) {
  ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  base::FilePath profile_dir = temp_dir_.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(profile_dir));
  // The spoiled file is put where the profile will look for its history, before the environment is
  // created on the same folder.
  base::FilePath history_file = profile_dir.Append("History");
  switch (GetParam()) {
    case 0:
      ASSERT_TRUE(base::WriteFile(history_file, "this is not a database"));
      break;
    // The explicit length of 16 keeps the terminating zero that belongs to the signature; 16 + 84
    // gives the 100 bytes of an SQLite header.
    case 1:
      // The header of a database and nothing after it.
      ASSERT_TRUE(base::WriteFile(
          history_file,
          std::string("SQLite format 3\0", 16) + std::string(84, '\x01')));
      break;
    case 2:
      // A folder under the file's name cannot be opened as a database.
      ASSERT_TRUE(base::CreateDirectory(history_file));
      break;
    case 3:
      // Another process holds the file locked.
      ASSERT_TRUE(locker_.Open(history_file));
      // The transaction is left open on purpose, so the exclusive lock lasts as long as locker_
      // stays open.
      ASSERT_TRUE(locker_.Execute(
          "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);"));
      break;
  }
  auto env = std::make_unique<CommandBarTestEnvironment>(temp_dir_.GetPath());
  task_environment_.RunUntilIdle();
  env->AddTab("https://tab.example/", u"Open report", "", true);
  env->AddHistory("https://history.example/", u"History report");
  task_environment_.RunUntilIdle();
  env->model().UpdateQuery(u"report", kCommandBarModeSearch, false);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(env->FindRow(u"Open report"));
  // A damaged file is set aside and a new history started, which records
  // visits again; a file another program holds locked is left alone, and
  // the browser works without history meanwhile.
  EXPECT_EQ(GetParam() != 3, env->FindRow(u"History report") != nullptr);
  // The environment goes first and its remaining tasks run while the task environment and the
  // folder still exist.
  env.reset();
  task_environment_.RunUntilIdle();
}

// The values are the case labels of the switch in the test; a value without a case would run with
// no history file prepared.
INSTANTIATE_TEST_SUITE_P(NotADatabaseTruncatedAFolderOrLocked,
                         CommandBarBrokenHistoryTest,
                         testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace halvex
