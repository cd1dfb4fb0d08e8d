/*
 * Checks the flags handler against a test pref store, both by direct calls and through mojo pipes
 * as the page would use it. Calls on the remote arrive asynchronously, so the tests run the task
 * environment until idle before they look at the pushed snapshots or the stored set. The launch
 * values live in a process-wide map, which the fixture clears around each test so that the tests
 * do not depend on their order.
 */
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "mac/appkit/ns_application.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

constexpr char kPlain[] = "smooth-scrolling";
constexpr char kMulti[] = "force-color-profile";
constexpr char kFeature[] = "enable-parallel-downloading";
constexpr char kElsewhere[] = "windows-gaming-input";

// A page that keeps every snapshot pushed to it.
class RecordingPage : public flags::mojom::Page {
 public:
  void OnChanged(flags::mojom::SnapshotPtr snapshot) override {
    // The snapshot is moved in, so each push keeps the state of its own moment and can still be
    // checked after later changes.
    pushes.push_back(std::move(snapshot));
  }
  std::vector<flags::mojom::SnapshotPtr> pushes;
};

// One flags page: its handler with the pipes it talks through.
struct PageLoad {
  // The order matters: page_receiver takes the address of page, so page comes first. Destruction
  // runs the other way, dropping the handler before the pipes and the page it talks to.
  RecordingPage page;
  mojo::Receiver<flags::mojom::Page> page_receiver{&page};
  mojo::Remote<flags::mojom::PageHandler> remote;
  std::unique_ptr<FlagsPageHandler> handler;
};

// The result points into the snapshot, so it is valid only while the snapshot lives. It is null
// when no flag has that name.
const flags::mojom::Flag* FindFlag(const flags::mojom::Snapshot& snapshot,
                                   const std::string& name) {
  for (const auto& flag : snapshot.flags) {
    if (flag->internal_name == name) {
      return flag.get();
    }
  }
  return nullptr;
}

class FlagsPageHandlerTest : public testing::Test {
 protected:
  FlagsPageHandlerTest() {
    // The flags pref must be registered before a handler or Stored() reads it.
    flags_ui::PrefServiceFlagsStorage::RegisterPrefs(local_state_.registry());
    // An earlier test in the same process may have filled the map, and a filled map would stop
    // this test's first snapshot from recording.
    ResetFlagsLaunchValuesForTesting();
  }
  ~FlagsPageHandlerTest() override {
    ResetFlagsLaunchValuesForTesting();
    chrome::ResetRestartForTesting();
    NSApp->ResetForTesting();
  }

  std::unique_ptr<PageLoad> Load() {
    auto load = std::make_unique<PageLoad>();
    // Each pipe has one end here and one in the handler: page_receiver hears the handler's pushes,
    // and remote carries the page's calls to it.
    load->handler = std::make_unique<FlagsPageHandler>(
        &local_state_, load->page_receiver.BindNewPipeAndPassRemote(),
        load->remote.BindNewPipeAndPassReceiver());
    return load;
  }

  // Reads through a new storage object over the same prefs, so it sees what was really written
  // there. The cast is needed because the storage takes a non-const pref service, although only a
  // read is made.
  std::set<std::string> Stored() const {
    return flags_ui::PrefServiceFlagsStorage(
               const_cast<TestingPrefServiceSimple*>(&local_state_))
        .GetFlags();
  }

  // Declared first, so it exists before anything that posts tasks and outlives the other members.
  // Mojo pipes need its task runner to be bound.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Shared by the handlers of one test. Page loads are locals of the test body, so they are gone
  // before this store is destroyed.
  TestingPrefServiceSimple local_state_;
};

TEST_F(FlagsPageHandlerTest, SnapshotListsSupportedFlagsFirst) {
  test::ScopedUiLocale locale("en-US");
  auto load = Load();
  flags::mojom::SnapshotPtr snapshot = load->handler->BuildSnapshot();
  // An assertion rather than an expectation, because back() on an empty list would be undefined.
  ASSERT_EQ(4u, snapshot->flags.size());
  // The unsupported entries are added after the supported ones, which puts this one last.
  EXPECT_EQ(kElsewhere, snapshot->flags.back()->internal_name);
  // No reset has happened yet, so there is nothing to undo.
  EXPECT_EQ("", snapshot->undo_token);

  const flags::mojom::Flag* plain = FindFlag(*snapshot, kPlain);
  ASSERT_TRUE(plain);
  EXPECT_EQ("Smooth Scrolling", plain->name);
  ASSERT_EQ(2u, plain->options.size());
  EXPECT_EQ("disabled", plain->options[0]->internal_name);
  EXPECT_EQ("Disabled", plain->options[0]->description);
  EXPECT_EQ("enabled", plain->options[1]->internal_name);
  EXPECT_EQ("Enabled", plain->options[1]->description);
  EXPECT_EQ("disabled", plain->value);
  EXPECT_EQ("disabled", plain->default_value);
  // This is the first snapshot since the map was cleared, so the launch value is the current
  // value.
  EXPECT_EQ("disabled", plain->launch_value);
  EXPECT_EQ("", plain->unsupported_reason);

  const flags::mojom::Flag* multi = FindFlag(*snapshot, kMulti);
  ASSERT_TRUE(multi);
  ASSERT_EQ(4u, multi->options.size());
  EXPECT_EQ("force-color-profile@2", multi->options[2]->internal_name);
  EXPECT_EQ("Display P3 D65", multi->options[2]->description);
  // Nothing is stored, so the value and the default are both the first option.
  EXPECT_EQ("force-color-profile@0", multi->default_value);
  EXPECT_EQ("force-color-profile@0", multi->value);

  EXPECT_EQ("Not supported on this system",
            snapshot->flags.back()->unsupported_reason);
}

TEST_F(FlagsPageHandlerTest, ChineseNoteOnlyForUnsupportedLabelsStayEnglish) {
  test::ScopedUiLocale locale("zh-CN");
  auto load = Load();
  flags::mojom::SnapshotPtr snapshot = load->handler->BuildSnapshot();
  // The comparison runs over every flag, so a note on a supported flag would fail as well as a
  // missing one on the unsupported flag.
  for (const auto& flag : snapshot->flags) {
    SCOPED_TRACE(flag->internal_name);
    EXPECT_EQ(flag->internal_name == kElsewhere ? "这台设备的系统不支持" : "",
              flag->unsupported_reason);
  }
  // The labels come from fixed English strings in FlagFromEntry, which the locale does not touch.
  const flags::mojom::Flag* plain = FindFlag(*snapshot, kPlain);
  EXPECT_EQ("Disabled", plain->options[0]->description);
  EXPECT_EQ("Enabled", plain->options[1]->description);
}

TEST_F(FlagsPageHandlerTest, EntryDictionariesBecomeFlags) {
  // Options without names are skipped, a missing label is the name, the
  // last selected option wins and none selected means the first.
  base::Value::List options;
  // A null name or label leaves the key out of the dictionary, which is a different case from an
  // empty string.
  auto option = [](const char* name, const char* label, bool selected) {
    base::Value::Dict dict;
    if (name) {
      dict.Set("internal_name", name);
    }
    if (label) {
      dict.Set("description", label);
    }
    dict.Set("selected", selected);
    return dict;
  };
  // First in the list and selected, yet without a name it may become neither the default nor the
  // value.
  options.Append(option(nullptr, "Nameless", true));
  options.Append(option("m@0", "Zero", false));
  options.Append(option("m@1", nullptr, true));
  options.Append(option("m@2", "Two", true));
  base::Value::Dict multi;
  multi.Set("internal_name", "m");
  multi.Set("options", std::move(options));
  // Traced: the nameless option is skipped, m@0 becomes the default, m@1 sets the value and m@2
  // replaces it. Three options remain, and m@1 takes its own name as its label.
  flags::mojom::FlagPtr flag = FlagFromEntry(multi, "note");
  EXPECT_EQ("m", flag->internal_name);
  // The entry has no "name" key, which reads as an empty string.
  EXPECT_EQ("", flag->name);
  ASSERT_EQ(3u, flag->options.size());
  EXPECT_EQ("m@1", flag->options[1]->description);
  EXPECT_EQ("m@0", flag->default_value);
  EXPECT_EQ("m@2", flag->value);
  EXPECT_EQ("note", flag->unsupported_reason);

  base::Value::Dict none_selected;
  base::Value::List two;
  two.Append(option("n@0", "A", false));
  two.Append(option("n@1", "B", false));
  none_selected.Set("options", std::move(two));
  // Neither option is selected, so the value falls back to the default, the first option.
  EXPECT_EQ("n@0", FlagFromEntry(none_selected, "")->value);

  // Plain entries: the default is the other value only when the entry
  // says it is not at its default.
  struct Plain {
    // An empty optional stands for a key that is absent from the entry, as opposed to one set to
    // false.
    std::optional<bool> enabled;
    std::optional<bool> is_default;
    const char* value;
    const char* default_value;
  } const kPlains[] = {
      {false, true, "disabled", "disabled"},
      {true, false, "enabled", "disabled"},
      {false, false, "disabled", "enabled"},
      {true, true, "enabled", "enabled"},
      {true, std::nullopt, "enabled", "enabled"},
      {std::nullopt, std::nullopt, "disabled", "disabled"},
  };
  for (const Plain& plain : kPlains) {
    base::Value::Dict entry;
    if (plain.enabled) {
      entry.Set("enabled", *plain.enabled);
    }
    if (plain.is_default) {
      entry.Set("is_default", *plain.is_default);
    }
    flags::mojom::FlagPtr built = FlagFromEntry(entry, "");
    EXPECT_EQ(plain.value, built->value);
    EXPECT_EQ(plain.default_value, built->default_value);
    // Without an "options" list the entry is plain and gets the fixed pair, whatever its other
    // keys say.
    EXPECT_EQ(2u, built->options.size());
  }
}

TEST_F(FlagsPageHandlerTest, SetFlagPushesEveryTimeAndChangesOnlyGoodValues) {
  test::ScopedUiLocale locale("en-US");
  auto load = Load();
  // A name of 1,048,576 characters, to show that a very long unknown name passes through the pipe
  // and changes nothing.
  const std::string huge(1 << 20, 'x');
  struct Step {
    std::string name;
    std::string value;
    // The whole stored set after the step. The steps share one store, so each row builds on the
    // rows before it, and moving one changes what the later ones must expect.
    std::set<std::string> stored;
  } const kSteps[] = {
      {kPlain, "enabled", {kPlain}},
      {kMulti, "force-color-profile@2", {"force-color-profile@2", kPlain}},
      {kMulti, "force-color-profile@1", {"force-color-profile@1", kPlain}},
      {kFeature, "enabled", {"force-color-profile@1", kFeature, kPlain}},
      {kFeature, "disabled", {"force-color-profile@1", kPlain}},
      // Refused, each still pushing a snapshot.
      {kPlain, "Enabled", {"force-color-profile@1", kPlain}},
      {kPlain, "", {"force-color-profile@1", kPlain}},
      {"x", "x@", {"force-color-profile@1", kPlain}},
      {kMulti, "force-color-profile@99", {"force-color-profile@1", kPlain}},
      {kMulti, "force-color-profile@-1", {"force-color-profile@1", kPlain}},
      {kMulti, "force-color-profile@", {"force-color-profile@1", kPlain}},
      // An option of another flag.
      {kPlain, "force-color-profile@3", {"force-color-profile@1", kPlain}},
      {"force-color",
       "force-color-profile@3",
       {"force-color-profile@1", kPlain}},
      {kElsewhere, "enabled", {"force-color-profile@1", kPlain}},
      {huge, "enabled", {"force-color-profile@1", kPlain}},
      {huge, huge + "@1", {"force-color-profile@1", kPlain}},
      {kMulti, "force-color-profile@0", {kPlain}},
      {kPlain, "disabled", {}},
  };
  size_t pushes = 0;
  // The refusals happen at two levels. "Enabled" and the empty value match no accepted form and
  // never reach the flag state. "x@" and "force-color-profile@99" have the right prefix and are
  // passed on, but leave the stored set as it was. Choosing option 0 is no refusal: it removes the
  // flag's stored entry.
  for (const Step& step : kSteps) {
    // Cut to 40 characters so that a failure does not print the huge strings.
    SCOPED_TRACE(step.name.substr(0, 40) + " = " + step.value.substr(0, 40));
    load->remote->SetFlag(step.name, step.value);
    task_environment_.RunUntilIdle();
    EXPECT_EQ(step.stored, Stored());
    // Exactly one push per step, refused or not. It is an assertion because the checks after the
    // loop index into the pushes.
    ASSERT_EQ(++pushes, load->page.pushes.size());
  }
  // The pushes show the flags as they were stored.
  const flags::mojom::Snapshot& first = *load->page.pushes[0];
  // Taken from the first step's push, although the last step has since disabled the flag again.
  EXPECT_EQ("enabled", FindFlag(first, kPlain)->value);
  EXPECT_EQ("disabled", FindFlag(first, kPlain)->default_value);
  // The second step chose option 2. Later steps moved the flag to 1 and then 0, but this push
  // still shows 2.
  EXPECT_EQ("force-color-profile@2",
            FindFlag(*load->page.pushes[1], kMulti)->value);
}

TEST_F(FlagsPageHandlerTest, ResetAllThenUndoRestoresTheEnabledSetOnce) {
  test::ScopedUiLocale locale("en-US");
  auto load = Load();
  // The three calls are queued on one pipe and arrive in the order sent, so the reset saves both
  // flags.
  load->remote->SetFlag(kPlain, "enabled");
  load->remote->SetFlag(kMulti, "force-color-profile@3");
  load->remote->ResetAll();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(Stored().empty());
  // The first reset of this handler, so its counter gives "1".
  EXPECT_EQ("1", load->page.pushes.back()->undo_token);
  EXPECT_EQ("disabled", FindFlag(*load->page.pushes.back(), kPlain)->value);

  // Wrong tokens do nothing and push nothing.
  const size_t pushes = load->page.pushes.size();
  // Tokens are compared as text, so "01" and " 1" fail although they would read as the number 1.
  // "2" has not been handed out yet.
  for (const char* token : {"", "0", "01", "2", " 1"}) {
    load->remote->UndoResetAll(token);
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(pushes, load->page.pushes.size());
  EXPECT_TRUE(Stored().empty());

  load->remote->UndoResetAll("1");
  task_environment_.RunUntilIdle();
  const std::set<std::string> restored = {kPlain, "force-color-profile@3"};
  EXPECT_EQ(restored, Stored());
  // The undo uses up its token before it pushes, so the page sees that no undo is left.
  EXPECT_EQ("", load->page.pushes.back()->undo_token);
  // One more push than before the wrong tokens, which shows that only the matching one had an
  // effect.
  EXPECT_EQ(pushes + 1, load->page.pushes.size());

  // The same token again does nothing.
  load->remote->ResetAll();
  task_environment_.RunUntilIdle();
  // The counter goes on after an undo, so the old "1" cannot match this second reset.
  EXPECT_EQ("2", load->page.pushes.back()->undo_token);
  load->remote->UndoResetAll("1");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(Stored().empty());

  // A SetFlag in between makes the undo impossible.
  load->remote->SetFlag(kFeature, "enabled");
  // The token was right until SetFlag cleared it; without that, the undo would replace the newly
  // set flag with the older saved set.
  load->remote->UndoResetAll("2");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::set<std::string>{kFeature}, Stored());
  // The last push came from SetFlag, as the refused undo sent none.
  EXPECT_EQ("", load->page.pushes.back()->undo_token);
}

TEST_F(FlagsPageHandlerTest, TwoPagesResettingInTurnKeepTheirOwnTokens) {
  test::ScopedUiLocale locale("en-US");
  auto first = Load();
  auto second = Load();
  // The handlers share the store, but each has its own counter, token and saved set. The first
  // page's reset saves this flag alone.
  first->remote->SetFlag(kPlain, "enabled");
  task_environment_.RunUntilIdle();
  first->remote->ResetAll();
  task_environment_.RunUntilIdle();
  // Set after the first page's reset emptied the store, so the second page's reset saves only this
  // flag.
  second->remote->SetFlag(kFeature, "enabled");
  task_environment_.RunUntilIdle();
  second->remote->ResetAll();
  task_environment_.RunUntilIdle();
  // Both pages got token 1, each for its own reset.
  EXPECT_EQ("1", first->page.pushes.back()->undo_token);
  EXPECT_EQ("1", second->page.pushes.back()->undo_token);

  first->remote->UndoResetAll("1");
  task_environment_.RunUntilIdle();
  // The second page's reset does not affect the first page's token or saved set.
  EXPECT_EQ(std::set<std::string>{kPlain}, Stored());
  second->remote->UndoResetAll("1");
  task_environment_.RunUntilIdle();
  // An undo replaces the whole stored set instead of adding to it, so the flag that the first undo
  // brought back is gone again.
  EXPECT_EQ(std::set<std::string>{kFeature}, Stored());
}

TEST_F(FlagsPageHandlerTest,
       LaunchValuesComeFromTheFirstSnapshotAcrossReloads) {
  test::ScopedUiLocale locale("en-US");
  // Stored before any snapshot is built, so the first one finds the flag enabled and records that
  // as its launch value.
  flags_ui::PrefServiceFlagsStorage(&local_state_).SetFlags({kFeature});
  auto load = Load();
  base::test::TestFuture<flags::mojom::SnapshotPtr> future;
  load->remote->GetSnapshot(future.GetCallback());
  // Take() runs the loop until the reply arrives, so no separate wait is needed.
  flags::mojom::SnapshotPtr snapshot = future.Take();
  EXPECT_EQ("enabled", FindFlag(*snapshot, kFeature)->launch_value);

  load->remote->SetFlag(kFeature, "disabled");
  load->remote->SetFlag(kPlain, "enabled");
  task_environment_.RunUntilIdle();
  // Both flags have changed since the first snapshot, in opposite directions; the values follow
  // the store while the launch values stay as recorded.
  const flags::mojom::Snapshot& pushed = *load->page.pushes.back();
  EXPECT_EQ("disabled", FindFlag(pushed, kFeature)->value);
  EXPECT_EQ("enabled", FindFlag(pushed, kFeature)->launch_value);
  EXPECT_EQ("enabled", FindFlag(pushed, kPlain)->value);
  EXPECT_EQ("disabled", FindFlag(pushed, kPlain)->launch_value);

  // A reload: a new handler, the same launch values.
  load = Load();
  // The map belongs to the process and not to the handler, so it is already filled and this
  // snapshot records nothing new.
  snapshot = load->handler->BuildSnapshot();
  EXPECT_EQ("enabled", FindFlag(*snapshot, kFeature)->launch_value);
  EXPECT_EQ("disabled", FindFlag(*snapshot, kPlain)->launch_value);
  EXPECT_EQ("enabled", FindFlag(*snapshot, kPlain)->value);
}

TEST_F(FlagsPageHandlerTest, ReloadWithRepliesPendingDropsThem) {
  test::ScopedUiLocale locale("en-US");
  auto load = Load();
  bool answered = false;
  // Nothing has run the task environment yet, so this call and the reset below are still waiting
  // in the pipe.
  load->remote->GetSnapshot(base::BindLambdaForTesting(
      [&](flags::mojom::SnapshotPtr) { answered = true; }));
  load->remote->ResetAll();
  // The page goes before the calls arrive.
  load->handler.reset();
  task_environment_.RunUntilIdle();
  // Destroying the handler closed its receiver, so the waiting calls were never delivered and the
  // reply callback was dropped without being run.
  EXPECT_FALSE(answered);
  EXPECT_TRUE(load->page.pushes.empty());
  // A handler whose page went away still stores what it was asked.
  auto orphan = Load();
  // Closes the page's end of the pipe, so the handler's push goes nowhere.
  orphan->page_receiver.reset();
  // Called directly on the handler. The write is committed before the push, so the lost page does
  // not affect what is stored.
  orphan->handler->SetFlag(kPlain, "enabled");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::set<std::string>{kPlain}, Stored());
}

TEST_F(FlagsPageHandlerTest, RestartAsksThePlatform) {
  auto load = Load();
  load->remote->Restart();
  task_environment_.RunUntilIdle();
  // The handler passes the request on once, and the platform in turn asks the application to
  // terminate once. The fixture's destructor resets both counts for the next test.
  EXPECT_EQ(1, chrome::GetRestartAttemptsForTesting());
  EXPECT_EQ(1, NSApp->terminate_count());
}

}  // namespace
}  // namespace halvex
