/*
 * Drives LibraryModel through its public calls against real files in a temporary folder, under a
 * mock clock, and compares both memory and disk with what each call should leave. A typical test
 * writes a library.json, calls Load(), changes the model, then lets posted writes or the save
 * timer run before it reads the files back. The fixture's observer counts notifications and starts
 * again from zero at each load, so 1 stands for the load and every committed change adds to it.
 * Failures are brought about by an injector that makes chosen file operations fail, and log lines
 * are checked where a failure must be reported. Posted tasks need RunUntilIdle(), while the save
 * timer needs the clock moved forward as well.
 */
#include "halvex/browser/library/library_model.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "chrome/common/chrome_paths.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

using base::test::TaskEnvironment;

// Tests compare the count with exact numbers, so it shows both a missing notification and a
// superfluous one. After Load() it stands at 1, hence one committed change reads as 2.
class CountingObserver : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override {
    ++count;
    if (on_change) {
      on_change();
    }
  }
  int count = 0;
  std::function<void()> on_change;
};

// A library.json of two spaces. Space "sp_a" holds an entry, a folder with
// an entry and a folder three deep; "sp_b" holds one entry.
constexpr char kTwoSpaces[] = R"({
  "schema_version": 2,
  "active_space": "sp_a",
  "spaces": [
    {"id": "sp_a", "name": "Alpha", "profile": "Default", "nodes": [
      {"id": "en_1", "type": "entry", "title": "One",
       "url": "https://one.example/"},
      {"id": "fd_1", "type": "folder", "title": "F1", "children": [
        {"id": "en_2", "type": "entry", "title": "Two",
         "url": "https://two.example/"},
        {"id": "fd_2", "type": "folder", "title": "F2", "children": [
          {"id": "fd_3", "type": "folder", "title": "F3", "children": [
            {"id": "en_deep", "type": "entry", "title": "Deep",
             "url": "https://deep.example/"}]}]}]},
      {"id": "en_3", "type": "entry", "title": "Three",
       "url": "https://three.example/"}]},
    {"id": "sp_b", "name": "Beta", "profile": "Profile 1", "nodes": [
      {"id": "en_b", "type": "entry", "title": "B",
       "url": "https://b.example/"}]}
  ]
})";

// Gives each test its own temporary user data folder, mock time and at most one live model. The
// helpers work on whatever model_ holds at the moment, so they must not be called between
// DestroyModel() and the next creation.
class LibraryModelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Replaces the wait between write attempts with one that records the length asked for and
    // returns at once. The callback is bound to the address of pauses_, so it must not stay
    // installed longer than the fixture lives.
    SetRetryPauseForTesting(base::BindRepeating(
        [](std::vector<base::TimeDelta>* pauses, base::TimeDelta pause) {
          pauses->push_back(pause);
        },
        &pauses_));
  }

  // The retry pause is set through a free function and not on the model, so it would carry over
  // into the next test with a pointer to a destroyed vector unless it is reset here.
  void TearDown() override {
    DestroyModel();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  base::FilePath folder() const {
    return temp_dir_.GetPath().Append(kLibraryFolderName);
  }
  base::FilePath file(const std::string& name) const {
    return folder().Append(name);
  }

  // Creates the folder as well, so a test that calls this also settles that the library folder
  // exists before the load. An ASSERT in a helper returns from the helper alone; the calling test
  // runs on after a failure.
  void WriteFolderFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(folder()));
    ASSERT_TRUE(base::WriteFile(file(name), text));
  }

  // A file that can't be read gives a marker text in place of an empty string, so that a missing
  // file and an empty one compare as different.
  std::string ReadFolderFile(const std::string& name) const {
    std::string text;
    if (!base::ReadFileToString(file(name), &text)) {
      return "<missing>";
    }
    return text;
  }

  // Creates the model and runs its load.
  LibraryModel& Load() {
    // The former model goes before the new one is made, so a reference returned by an earlier call
    // dangles after this one. Tests that load twice must use the new reference or model_.
    DestroyModel();
    // Must come before the load runs, since the load's own notification is part of what tests
    // count.
    observer_.count = 0;
    model_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
    model_->AddObserver(&observer_);
    // Runs the posted load without moving the mock clock. Delayed work such as the save timer
    // therefore stays pending, and a test sees the model just as the load left it.
    env_.RunUntilIdle();
    return *model_;
  }

  // Does nothing without a model, so TearDown() and Load() can call it at any time. The observer
  // is taken off first, so that it hears nothing from the model's destruction.
  void DestroyModel() {
    if (model_) {
      model_->RemoveObserver(&observer_);
      model_.reset();
    }
  }

  // Lets the save timer fire and the posted writes run.
  void FlushSaves() {
    // One second is the whole save delay: the batch test finds the old file after 999 ms and the
    // new one after 1000 ms. The later RunUntilIdle() is for the writes that the timer posts.
    env_.FastForwardBy(base::Seconds(1));
    env_.RunUntilIdle();
  }

  // Built from the model's present state, so it must be taken after the last change that the save
  // should hold. Comparing it with the file shows that disk and memory agree; it says nothing
  // about whether the format itself is right.
  std::string SavedLibraryText() const {
    return LibraryObjectToText(SerializeLibrary(
        model_->spaces(), model_->active_space(), model_->profiles()));
  }

  // Lists one level in order and doesn't go into children, so a node that has moved deeper simply
  // drops out of the list.
  std::vector<std::string> Ids(const std::vector<LibraryNode>& nodes) const {
    std::vector<std::string> ids;
    for (const LibraryNode& node : nodes) {
      ids.push_back(node.id);
    }
    return ids;
  }

  std::vector<std::string> SpaceIds() const {
    std::vector<std::string> ids;
    for (const LibrarySpace& space : model_->spaces()) {
      ids.push_back(space.id);
    }
    return ids;
  }

  // Looks at the library folder itself and not below it. The order is the enumerator's, so a test
  // that expects more than one backup has to compare them without regard to order.
  std::vector<std::string> CorruptBackups() const {
    std::vector<std::string> names;
    base::FileEnumerator files(folder(), false, base::FileEnumerator::FILES,
                               "library.corrupt-*.json");
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      names.push_back(path.BaseName().value());
    }
    return names;
  }

  // Members are destroyed in reverse order, so the task environment must stay first and model_
  // last: the model then goes while its task runner, its folder and its observer still exist.
  TaskEnvironment env_{TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::vector<base::TimeDelta> pauses_;
  CountingObserver observer_;
  std::unique_ptr<LibraryModel> model_;
};

// --- records, lookups and the loaded state -------------------------------

TEST_F(LibraryModelTest, NothingIsFoundBeforeTheLoadCompletes) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  // Made by hand and not through Load(), because the test needs the state between creation and the
  // moment the posted load runs.
  model_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
  model_->AddObserver(&observer_);
  EXPECT_FALSE(model_->loaded());
  EXPECT_EQ(nullptr, model_->FindSpace("sp_a"));
  EXPECT_EQ(nullptr, model_->FindNode("en_1"));
  EXPECT_EQ(nullptr, model_->FindEntry("en_1"));
  // Lookups before the load give null, an empty string or an empty list and don't fail, so a
  // caller that asks too early sees an empty library.
  EXPECT_EQ("", model_->GetSpaceProfile("sp_a"));
  EXPECT_TRUE(model_->GetSpaceNodes("sp_a").empty());
  EXPECT_EQ("", model_->CreateSpace(u"X", "Default", "", ""));
  EXPECT_EQ("",
            model_->AddEntry("sp_a", u"X", GURL("https://x.example/"), "", -1));
  EXPECT_FALSE(model_->MoveSpace("sp_a", 1));
  // A save at this point would put an empty library over a file that hasn't been read yet. The
  // request is dropped and not kept for later, as the timer isn't even started.
  model_->RequestSave();
  EXPECT_FALSE(model_->save_timer_running_for_testing());
  EXPECT_EQ(0, observer_.count);

  env_.RunUntilIdle();
  EXPECT_TRUE(model_->loaded());
  // The one notification is the load's. The refused changes above add none, neither when they were
  // made nor once the load is done.
  EXPECT_EQ(1, observer_.count);
  ASSERT_NE(nullptr, model_->FindSpace("sp_a"));
  EXPECT_EQ("Default", model_->GetSpaceProfile("sp_a"));
  EXPECT_EQ("Profile 1", model_->GetSpaceProfile("sp_b"));
  EXPECT_EQ("", model_->GetSpaceProfile("sp_none"));
  std::vector<std::string> top_level;
  for (const LibraryNode& node : model_->GetSpaceNodes("sp_a")) {
    top_level.push_back(node.id);
  }
  EXPECT_EQ((std::vector<std::string>{"en_1", "fd_1", "en_3"}), top_level);
  // Counts the direct children en_2 and fd_2; fd_3 and en_deep lie further down and don't add to
  // it.
  EXPECT_EQ(2u, model_->GetSpaceNodes("sp_a")[1].children.size());
  EXPECT_TRUE(model_->GetSpaceNodes("sp_none").empty());
}

// The load makes the folder but puts no file in it. Ten seconds is ten times the save delay, so a
// timer started by the load would have fired and left a file. Without a sync folder there is no
// device id either.
TEST_F(LibraryModelTest, FirstStartLoadsEmptyAndWritesNothing) {
  LibraryModel& model = Load();
  EXPECT_TRUE(model.loaded());
  EXPECT_EQ(1, observer_.count);
  EXPECT_TRUE(model.spaces().empty());
  EXPECT_TRUE(base::DirectoryExists(folder()));
  env_.FastForwardBy(base::Seconds(10));
  EXPECT_TRUE(base::IsDirectoryEmpty(folder()));
  EXPECT_EQ("", model.device_id());
}

// Whatever may have changed the spaces or their nodes takes a new change
// stamp, inside a batch too; a model made afresh never repeats one.
TEST_F(LibraryModelTest, ChangeStampFollowsEveryChange) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  model_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
  // Read before the load has run, so that the first comparison in the loop shows that the load too
  // takes a new stamp.
  const uint64_t before_load = model_->change_stamp();
  env_.RunUntilIdle();
  LibraryModel& model = *model_;
  std::vector<uint64_t> stamps = {before_load, model.change_stamp()};
  model.RenameNode("en_deep", u"Deeper");
  stamps.push_back(model.change_stamp());
  // A batch holds back notifications and saves but not stamps: the entry added and the node
  // removed each get their own before EndBatch(). Code that compares stamps can thus trust them in
  // the middle of a batch.
  model.BeginBatch();
  model.AddEntry("sp_a", u"New", GURL("https://new.example/"), "", -1);
  stamps.push_back(model.change_stamp());
  model.RemoveNode("en_b");
  stamps.push_back(model.change_stamp());
  model.EndBatch();
  model.SetActiveSpace("sp_b");
  stamps.push_back(model.change_stamp());
  // The comparison is strict, because an equal stamp would tell a reader that nothing had happened
  // since it last looked.
  for (size_t i = 1; i < stamps.size(); ++i) {
    EXPECT_GT(stamps[i], stamps[i - 1]) << i;
  }

  // Reading changes nothing.
  const uint64_t read = model.change_stamp();
  EXPECT_NE(nullptr, model.FindEntry("en_deep"));
  EXPECT_EQ(read, model.change_stamp());

  // A second model starts above the last stamp of the first, so the numbers don't begin again for
  // each model. A stamp remembered from one model can't be mistaken for the state of another made
  // after it.
  std::unique_ptr<LibraryModel> other =
      LibraryModel::CreateForTesting(temp_dir_.GetPath());
  EXPECT_GT(other->change_stamp(), read);
  // Destroyed before its load has run. Running the loop afterwards shows that work still posted
  // for it does no harm once it is gone.
  other.reset();
  env_.RunUntilIdle();
}

// Lookup by id needs no space: it goes down three folders to en_deep and across to en_b in the
// second space. FindEntry() finds entries alone, so a folder's id gives null there although
// FindNode() knows it.
TEST_F(LibraryModelTest, FindNodeAndFindEntry) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  ASSERT_NE(nullptr, model.FindNode("fd_1"));
  EXPECT_TRUE(model.FindNode("fd_1")->is_folder());
  EXPECT_EQ(nullptr, model.FindEntry("fd_1"));
  ASSERT_NE(nullptr, model.FindEntry("en_deep"));
  EXPECT_EQ(u"Deep", model.FindEntry("en_deep")->title);
  ASSERT_NE(nullptr, model.FindNode("en_b"));
  EXPECT_EQ(nullptr, model.FindNode("en_missing"));
  EXPECT_EQ(nullptr, model.FindSpace("sp_missing"));
}

// The id read from library.json is kept even when no space has it, so callers must expect null
// when they look up the active space. A stale id in current_space.json is treated otherwise and is
// ignored.
TEST_F(LibraryModelTest, ActiveSpaceNamingNoSpaceIsKept) {
  WriteFolderFile(kLibraryFileName,
                  R"({"active_space":"sp_gone","spaces":[
                      {"id":"sp_a","profile":"Default"}]})");
  LibraryModel& model = Load();
  EXPECT_EQ("sp_gone", model.active_space());
  EXPECT_EQ(nullptr, model.FindSpace(model.active_space()));
}

// --- space operations ------------------------------------------------------

TEST_F(LibraryModelTest, CreateSpace) {
  // The default name depends on the UI language, so the locale is fixed before anything is
  // created; otherwise the expected name would vary with the machine.
  test::ScopedUiLocale ui_locale("en-US");
  LibraryModel& model = Load();
  std::string id = model.CreateSpace(u"", "Default", "star", "purple");
  // The id is the three characters of the prefix and 36 more, 39 in all. It differs from run to
  // run, so tests check its form or carry the returned value on.
  ASSERT_EQ(39u, id.size());
  EXPECT_EQ(0u, id.find("sp_"));
  EXPECT_EQ(2, observer_.count);
  // Looked up again by id since the call returns no record. The pointer leads into the model's own
  // list, so it shouldn't be used any more once another space has been added.
  const LibrarySpace* space = model.FindSpace(id);
  ASSERT_NE(nullptr, space);
  EXPECT_EQ(u"Personal", space->name);
  EXPECT_EQ("Default", space->profile);
  EXPECT_EQ("", space->profile_ref);
  EXPECT_EQ("star", space->icon);
  // A colour the model doesn't know is dropped and the space is still made, whereas the icon is
  // kept as given. The second space, made with "teal", shows a known colour being kept.
  EXPECT_EQ("", space->color);
  // Creating a space doesn't choose it, not even when it is the first one; the caller has to set
  // the active space itself.
  EXPECT_EQ("", model.active_space());

  std::string second = model.CreateSpace(u"Work", "", "", "teal");
  EXPECT_EQ(std::vector<std::string>({id, second}), SpaceIds());
  EXPECT_EQ("teal", model.FindSpace(second)->color);
  EXPECT_EQ("", model.FindSpace(second)->profile);
}

TEST_F(LibraryModelTest, CreateSpaceDefaultNameInChinese) {
  // The default name is translated for the profile "Default" alone. For another profile the space
  // takes that profile's own name, which is the same in each language.
  test::ScopedUiLocale ui_locale("zh-CN");
  LibraryModel& model = Load();
  std::string id = model.CreateSpace(u"", "Default", "", "");
  EXPECT_EQ(u"个人", model.FindSpace(id)->name);
  std::string other = model.CreateSpace(u"", "Profile 3", "", "");
  EXPECT_EQ(u"Profile 3", model.FindSpace(other)->name);
}

// Removing the active space hands the role to one that remains, here sp_b. An unknown id and the
// last remaining space are both left alone without a notification, so a loaded library with spaces
// can't be emptied this way.
TEST_F(LibraryModelTest, RemoveSpace) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.RemoveSpace("sp_none");
  EXPECT_EQ(1, observer_.count);
  model.RemoveSpace("sp_a");
  EXPECT_EQ(std::vector<std::string>({"sp_b"}), SpaceIds());
  EXPECT_EQ("sp_b", model.active_space());
  EXPECT_EQ(2, observer_.count);
  // The last space stays.
  model.RemoveSpace("sp_b");
  EXPECT_EQ(std::vector<std::string>({"sp_b"}), SpaceIds());
  EXPECT_EQ(2, observer_.count);
  // The change of active space that the removal brought about has to reach current_space.json as
  // well; otherwise the next start would read the id of a space that is gone.
  FlushSaves();
  EXPECT_EQ(R"({"space":"sp_b"})", ReadFolderFile(kCurrentSpaceFileName));
}

TEST_F(LibraryModelTest, RemovingAnotherSpaceKeepsTheActiveOne) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.RemoveSpace("sp_b");
  EXPECT_EQ("sp_a", model.active_space());
}

TEST_F(LibraryModelTest, SpaceAttributeChanges) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The rows run in order on one model and build on each other: "rename to the same name" counts
  // as no change because the row before it has set that name. A new row must fit the state the
  // rows above leave.
  struct Case {
    const char* name;
    std::function<void()> change;
    bool commits;
    std::function<bool()> check;
  } cases[] = {
      {"rename", [&] { model.RenameSpace("sp_a", u"New"); }, true,
       [&] { return model.FindSpace("sp_a")->name == u"New"; }},
      {"rename to the same name", [&] { model.RenameSpace("sp_a", u"New"); },
       false, [&] { return model.FindSpace("sp_a")->name == u"New"; }},
      {"rename to empty", [&] { model.RenameSpace("sp_a", u""); }, false,
       [&] { return model.FindSpace("sp_a")->name == u"New"; }},
      {"rename unknown", [&] { model.RenameSpace("sp_x", u"Q"); }, false,
       [] { return true; }},
      {"icon", [&] { model.SetSpaceIcon("sp_a", "star"); }, true,
       [&] { return model.FindSpace("sp_a")->icon == "star"; }},
      {"same icon", [&] { model.SetSpaceIcon("sp_a", "star"); }, false,
       [] { return true; }},
      {"clear icon", [&] { model.SetSpaceIcon("sp_a", ""); }, true,
       [&] { return model.FindSpace("sp_a")->icon.empty(); }},
      {"colour", [&] { model.SetSpaceColor("sp_a", "green"); }, true,
       [&] { return model.FindSpace("sp_a")->color == "green"; }},
      {"unknown colour", [&] { model.SetSpaceColor("sp_a", "purple"); }, false,
       [&] { return model.FindSpace("sp_a")->color == "green"; }},
      {"capitalised colour", [&] { model.SetSpaceColor("sp_a", "Red"); }, false,
       [&] { return model.FindSpace("sp_a")->color == "green"; }},
      {"same colour", [&] { model.SetSpaceColor("sp_a", "green"); }, false,
       [] { return true; }},
      {"clear colour", [&] { model.SetSpaceColor("sp_a", ""); }, true,
       [&] { return model.FindSpace("sp_a")->color.empty(); }},
      {"colour of unknown space", [&] { model.SetSpaceColor("sp_x", "red"); },
       false, [] { return true; }},
  };
  for (const Case& c : cases) {
    // Taken anew for each row, so the expected number doesn't depend on how many rows before it
    // committed.
    const int before = observer_.count;
    c.change();
    EXPECT_EQ(c.commits ? before + 1 : before, observer_.count) << c.name;
    EXPECT_TRUE(c.check()) << c.name;
  }
}

TEST_F(LibraryModelTest, MoveSpace) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.CreateSpace(u"C", "", "", "");
  // The new space's id is random, so it is read from the end of the list, where created spaces are
  // put.
  const std::string c = model.spaces()[2].id;
  const int before = observer_.count;
  // Asking for the place the space already holds is refused and tells nobody, unlike MoveNode(),
  // where such a move commits.
  EXPECT_FALSE(model.MoveSpace("sp_a", 0));
  EXPECT_FALSE(model.MoveSpace("sp_none", 0));
  EXPECT_EQ(before, observer_.count);
  // The index is the place the space shall have afterwards, held to the end of the list. From a,
  // b, c, moving a to 100 gives b, c, a; moving it to 1 then gives b, a, c, with no correction for
  // its removal.
  EXPECT_TRUE(model.MoveSpace("sp_a", 100));
  EXPECT_EQ(std::vector<std::string>({"sp_b", c, "sp_a"}), SpaceIds());
  EXPECT_TRUE(model.MoveSpace("sp_a", 1));
  EXPECT_EQ(std::vector<std::string>({"sp_b", "sp_a", c}), SpaceIds());
  EXPECT_TRUE(model.MoveSpace(c, 0));
  EXPECT_EQ(std::vector<std::string>({c, "sp_b", "sp_a"}), SpaceIds());
  // Index 5 is held to 2, the last place, and sp_a is already there, so this is no move. The three
  // moves before it make up the whole difference in the count.
  EXPECT_FALSE(model.MoveSpace("sp_a", 5));
  EXPECT_EQ(before + 3, observer_.count);
}

TEST_F(LibraryModelTest, SetActiveSpaceInsideABatchNotifiesAndWritesAtOnce) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The batch shows that choosing a space is not one of the changes a batch gathers: the observer
  // hears of it at once and the file is written as soon as posted tasks run.
  model.BeginBatch();
  model.SetActiveSpace("sp_b");
  EXPECT_EQ(2, observer_.count);
  env_.RunUntilIdle();
  EXPECT_EQ(R"({"space":"sp_b"})", ReadFolderFile(kCurrentSpaceFileName));
  // The choice has a small file of its own, so it doesn't start the timer that would rewrite the
  // whole library.
  EXPECT_FALSE(model.save_timer_running_for_testing());
  // Choosing the active space again, or one that doesn't exist, neither notifies nor alters the
  // choice.
  model.SetActiveSpace("sp_b");
  model.SetActiveSpace("sp_none");
  EXPECT_EQ(2, observer_.count);
  EXPECT_EQ("sp_b", model.active_space());
  // Nothing was gathered, so the end of the batch adds neither a notification nor a pending save.
  model.EndBatch();
  EXPECT_EQ(2, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
}

TEST_F(LibraryModelTest, CurrentSpaceFileIsWrittenOnlyWhenItWouldChange) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  // Agrees with the active space in library.json, so the first save below has nothing to write
  // here.
  WriteFolderFile(kCurrentSpaceFileName, R"({"space":"sp_a"})");
  LibraryModel& model = Load();
  // The writes of current_space.json that `step` makes, each one rename of
  // a temporary file onto it.
  auto writes = [&](const std::function<void()>& step,
                    bool fail = false) -> int {
    // Made anew in each call, so it records the operations of this one step and its injected
    // failure ends with it.
    base::test::ScopedFileFailureInjector injector;
    if (fail) {
      injector.FailOperationsMatching(base::FileOperation::kRename,
                                      kCurrentSpaceFileName);
    }
    step();
    env_.RunUntilIdle();
    int count = 0;
    // A rename that was made to fail is recorded like one that worked, so the count is of
    // attempts. That is why the failing step below still expects 1, which also shows that it isn't
    // tried again by itself.
    for (const base::test::RecordedFileOperation& op : injector.operations()) {
      count += op.operation == base::FileOperation::kRename &&
               op.target == file(kCurrentSpaceFileName);
    }
    return count;
  };
  // The rename changes something the first time only, which is why Save() is called outright: each
  // use must run a save whether or not the library has changed.
  auto save = [&] {
    model.RenameSpace("sp_a", u"Renamed");
    model.Save();
  };
  auto choose = [&](const char* space) {
    return [&model, space] { model.SetActiveSpace(space); };
  };

  // The loaded file already says sp_a. Had the model not remembered that from the load, this first
  // save would write the same content again.
  EXPECT_EQ(0, writes(save));
  EXPECT_EQ(1, writes(choose("sp_b")));
  EXPECT_EQ(0, writes(save));
  EXPECT_EQ(R"({"space":"sp_b"})", ReadFolderFile(kCurrentSpaceFileName));
  // A write that failed is made again by the next save.
  EXPECT_EQ(1, writes(choose("sp_a"), /*fail=*/true));
  EXPECT_EQ(R"({"space":"sp_b"})", ReadFolderFile(kCurrentSpaceFileName));
  // The failed write must not be remembered as done. Had the model noted sp_a as written, this
  // save would skip the file and sp_b would come back at the next start.
  EXPECT_EQ(1, writes(save));
  EXPECT_EQ(R"({"space":"sp_a"})", ReadFolderFile(kCurrentSpaceFileName));
  // Two choices before the first is written: the last one is on disk, and
  // nothing more is written for it.
  EXPECT_EQ(2, writes([&] {
              // The disk holds sp_a when this step begins, but sp_b is already on its way.
              // Skipping the second write because the disk seems right would let sp_b land last,
              // so the choice is compared with what was queued and both are written.
              model.SetActiveSpace("sp_b");
              model.SetActiveSpace("sp_a");
            }));
  EXPECT_EQ(0, writes(save));
  EXPECT_EQ(R"({"space":"sp_a"})", ReadFolderFile(kCurrentSpaceFileName));
}

// --- node operations -------------------------------------------------------

TEST_F(LibraryModelTest, AddEntryPositions) {
  // Space sp_a has three nodes at its top level, so index 3 is the end. Both -1 and 1000 also
  // append, which shows that an index out of range is held to the end and not refused.
  struct Case {
    int32_t index;
    size_t expected_position;
  } cases[] = {{-1, 3}, {3, 3}, {1000, 3}, {0, 0}, {1, 1}, {2, 2}};
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  for (const Case& c : cases) {
    // Each round reads the file afresh. No time passes between rounds, so the entry added in the
    // one before was never saved and the list again starts with three nodes.
    LibraryModel& model = Load();
    std::string id = model.AddEntry("sp_a", u"New",
                                    GURL("https://new.example/"), "", c.index);
    ASSERT_FALSE(id.empty());
    const std::vector<LibraryNode>& nodes = model.FindSpace("sp_a")->nodes;
    ASSERT_EQ(4u, nodes.size());
    EXPECT_EQ(id, nodes[c.expected_position].id) << c.index;
    EXPECT_EQ(2, observer_.count);
  }
}

TEST_F(LibraryModelTest, AddEntryRecord) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  std::string id =
      model.AddEntry("sp_a", u"Inner", GURL("https://in.example/"), "fd_2", 0);
  ASSERT_EQ(39u, id.size());
  EXPECT_EQ(0u, id.find("en_"));
  // Looked up after the entry was added. Nodes are stored by value in vectors, so an insertion may
  // move them and leave an earlier pointer dangling.
  const LibraryNode* fd2 = model.FindNode("fd_2");
  // fd_2 held just fd_3 before, so two children with the new one in front show that index 0
  // inserts and doesn't replace.
  ASSERT_EQ(2u, fd2->children.size());
  const LibraryNode& entry = fd2->children[0];
  EXPECT_EQ(id, entry.id);
  EXPECT_TRUE(entry.is_entry());
  EXPECT_EQ(u"Inner", entry.title);
  EXPECT_TRUE(entry.children.empty());
  // Mock time starts at a fixed point; the text has the 24-character form.
  ASSERT_EQ(24u, entry.created_at.size());
  // The places follow from the form: ten characters of date, T at 10, eight of time, the point at
  // 19, three digits and Z at 23, which makes 24.
  EXPECT_EQ('T', entry.created_at[10]);
  EXPECT_EQ('.', entry.created_at[19]);
  EXPECT_EQ('Z', entry.created_at[23]);

  std::string folder = model.AddFolder("sp_b", u"Box", "", -1);
  ASSERT_EQ(0u, folder.find("fd_"));
  const LibraryNode* box = model.FindNode(folder);
  EXPECT_TRUE(box->is_folder());
  // Folders share the record type with entries, so their URL is left invalid. Code that walks
  // nodes must look at the type before it uses the URL.
  EXPECT_FALSE(box->url.is_valid());
  EXPECT_EQ(24u, box->created_at.size());
  EXPECT_EQ(folder, model.FindSpace("sp_b")->nodes.back().id);
}

TEST_F(LibraryModelTest, AddEntryStoresTheDisplayForm) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The scheme chrome is replaced by the product's own before an address is stored, while path,
  // query and fragment stay as they were. Addresses of other schemes, and those already in the
  // display form, pass unchanged.
  struct Case {
    const char* url;
    const char* stored;
  } cases[] = {
      {"chrome://settings/", "halvex://settings/"},
      {"chrome://settings/appearance?x=1#top",
       "halvex://settings/appearance?x=1#top"},
      {"https://example.com/a?b#c", "https://example.com/a?b#c"},
      {"halvex://favorites/", "halvex://favorites/"},
  };
  for (const Case& c : cases) {
    std::string id = model.AddEntry("sp_a", u"", GURL(c.url), "", -1);
    ASSERT_FALSE(id.empty()) << c.url;
    EXPECT_EQ(c.stored, model.FindEntry(id)->url.spec());
  }
}

TEST_F(LibraryModelTest, AddNodeFailuresChangeNothing) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // A full copy, so that the comparison at the end would catch any trace of a refused call, such
  // as a node added before its parent was checked.
  const std::vector<LibrarySpace> before = model.spaces();
  const GURL url("https://x.example/");
  // The parent is looked for in the named space alone: fd_1 exists, but in sp_a, so adding to it
  // through sp_b fails just like an unknown folder. The caller sees each refusal as an empty id.
  struct Case {
    const char* name;
    std::function<std::string()> add;
  } cases[] = {
      {"entry into an entry",
       [&] { return model.AddEntry("sp_a", u"", url, "en_1", 0); }},
      {"folder into an entry",
       [&] { return model.AddFolder("sp_a", u"", "en_1", 0); }},
      {"unknown space",
       [&] { return model.AddEntry("sp_x", u"", url, "", 0); }},
      {"unknown parent",
       [&] { return model.AddEntry("sp_a", u"", url, "fd_x", 0); }},
      {"parent in another space",
       [&] { return model.AddEntry("sp_b", u"", url, "fd_1", 0); }},
      {"invalid url",
       [&] { return model.AddEntry("sp_a", u"", GURL("not a url"), "", 0); }},
      {"empty url", [&] { return model.AddEntry("sp_a", u"", GURL(), "", 0); }},
      {"folder in unknown space",
       [&] { return model.AddFolder("sp_x", u"", "", 0); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ("", c.add()) << c.name;
  }
  EXPECT_EQ(before, model.spaces());
  EXPECT_EQ(1, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
}

// The node is found by id without naming its space. Removing fd_1 also removes en_2, fd_2, fd_3
// and en_deep. A space may lose its last node, as sp_b does, although the last space itself can't
// be removed.
TEST_F(LibraryModelTest, RemoveNodeTakesTheSubtree) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.RemoveNode("en_none");
  EXPECT_EQ(1, observer_.count);
  model.RemoveNode("fd_1");
  EXPECT_EQ(2, observer_.count);
  EXPECT_EQ(nullptr, model.FindNode("fd_1"));
  EXPECT_EQ(nullptr, model.FindNode("en_deep"));
  EXPECT_EQ(std::vector<std::string>({"en_1", "en_3"}),
            Ids(model.FindSpace("sp_a")->nodes));
  model.RemoveNode("en_b");
  EXPECT_TRUE(model.FindSpace("sp_b")->nodes.empty());
}

TEST_F(LibraryModelTest, MoveNodeWithinAList) {
  // The index is a place in the list as it is before the move, the result the place the node ends
  // up in. Moving en_1 from 0 to 2 first takes it out, which turns 2 into 1, so it lands between
  // fd_1 and en_3. Moving en_3 from 2 to 1 shifts nothing before the target, so the result is 1.
  struct Case {
    const char* node;
    int32_t index;
    int32_t result;
    std::vector<std::string> order;
  } cases[] = {
      {"en_1", 2, 1, {"fd_1", "en_1", "en_3"}},
      {"en_1", 3, 2, {"fd_1", "en_3", "en_1"}},
      {"en_1", -1, 2, {"fd_1", "en_3", "en_1"}},
      {"en_1", 99, 2, {"fd_1", "en_3", "en_1"}},
      {"en_1", 0, 0, {"en_1", "fd_1", "en_3"}},
      // The removal shifts the later places: index 1 is where it was.
      {"en_1", 1, 0, {"en_1", "fd_1", "en_3"}},
      {"en_3", 0, 0, {"en_3", "en_1", "fd_1"}},
      {"en_3", 1, 1, {"en_1", "en_3", "fd_1"}},
  };
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  for (const Case& c : cases) {
    // Loads again so that every row starts from the order en_1, fd_1, en_3 and not from the result
    // of the row before.
    LibraryModel& model = Load();
    EXPECT_EQ(c.result, model.MoveNode(c.node, "", c.index))
        << c.node << " to " << c.index;
    EXPECT_EQ(c.order, Ids(model.FindSpace("sp_a")->nodes))
        << c.node << " to " << c.index;
    // A move to the place the node already holds still commits.
    EXPECT_EQ(2, observer_.count);
  }
}

TEST_F(LibraryModelTest, MoveNodeBetweenFolders) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // Into a folder that follows the node in the same list: the removal shifts
  // the folder, which must still receive the node.
  EXPECT_EQ(1, model.MoveNode("en_1", "fd_1", 1));
  EXPECT_EQ(std::vector<std::string>({"fd_1", "en_3"}),
            Ids(model.FindSpace("sp_a")->nodes));
  // fd_1 held en_2 and fd_2, and index 1 puts the node between them. The index isn't lowered here,
  // because the removal took place in another list.
  EXPECT_EQ(std::vector<std::string>({"en_2", "en_1", "fd_2"}),
            Ids(model.FindNode("fd_1")->children));
  // Out of a deep folder to the top level; the index is not adjusted for
  // another list.
  EXPECT_EQ(1, model.MoveNode("en_deep", "", 1));
  EXPECT_EQ(std::vector<std::string>({"fd_1", "en_deep", "en_3"}),
            Ids(model.FindSpace("sp_a")->nodes));
  // A folder that loses its last child stays as an empty folder; moving a node out doesn't tidy up
  // behind it.
  EXPECT_TRUE(model.FindNode("fd_3")->children.empty());
  // A folder into a folder that is not its descendant.
  EXPECT_EQ(0, model.MoveNode("fd_3", "fd_1", 0));
  // fd_3 comes from fd_2, which is itself inside fd_1. Moving upwards like this is allowed, since
  // the target doesn't lie inside the folder being moved.
  EXPECT_EQ(std::vector<std::string>({"fd_3", "en_2", "en_1", "fd_2"}),
            Ids(model.FindNode("fd_1")->children));
  // The load and three moves. Each move counts once, although it takes the node from one list and
  // puts it into another.
  EXPECT_EQ(4, observer_.count);
}

TEST_F(LibraryModelTest, MoveNodeRefusals) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  const std::vector<LibrarySpace> before = model.spaces();
  // fd_1 holds fd_2, which holds fd_3. Moving fd_1 below any of these would cut the whole branch
  // off from the space, so the target is checked against the node's own subtree. MoveNode() also
  // keeps to the node's own space; crossing over is MoveNodeToSpace()'s work.
  struct Case {
    const char* name;
    const char* node;
    const char* parent;
  } cases[] = {
      {"unknown node", "en_none", ""},
      {"into itself", "fd_1", "fd_1"},
      {"into its grandchild", "fd_1", "fd_3"},
      {"into its child", "fd_1", "fd_2"},
      {"into an entry", "en_1", "en_2"},
      {"into a folder of another space", "en_b", "fd_1"},
      {"into an unknown folder", "en_1", "fd_none"},
  };
  for (const Case& c : cases) {
    // A refusal gives -1, because 0 is a valid result, the first place in a list.
    EXPECT_EQ(-1, model.MoveNode(c.node, c.parent, 0)) << c.name;
  }
  EXPECT_EQ(before, model.spaces());
  EXPECT_EQ(1, observer_.count);
}

TEST_F(LibraryModelTest, MoveNodeToSpace) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // A node anywhere in the target space counts as already there, so this call doesn't lift en_deep
  // out of its folder to the top level.
  EXPECT_FALSE(model.MoveNodeToSpace("en_deep", "sp_a"));
  EXPECT_FALSE(model.MoveNodeToSpace("en_1", "sp_a"));
  EXPECT_FALSE(model.MoveNodeToSpace("en_none", "sp_b"));
  EXPECT_FALSE(model.MoveNodeToSpace("en_1", "sp_none"));
  EXPECT_EQ(1, observer_.count);

  // The node goes to the end of the target's top level, after en_b, whatever depth it came from.
  EXPECT_TRUE(model.MoveNodeToSpace("fd_2", "sp_b"));
  EXPECT_EQ(std::vector<std::string>({"en_b", "fd_2"}),
            Ids(model.FindSpace("sp_b")->nodes));
  EXPECT_EQ(std::vector<std::string>({"en_2"}),
            Ids(model.FindNode("fd_1")->children));
  // The subtree came along.
  ConstLibraryNodeLocation deep =
      FindNodeInList(model.FindSpace("sp_b")->nodes, "en_deep");
  EXPECT_TRUE(deep.found);
  EXPECT_EQ(2, observer_.count);
}

TEST_F(LibraryModelTest, MoveNodeToSpaceRefusesANodeTheTargetAlreadyHolds) {
  // Ids are not de-duplicated on load: the same entry id in both spaces.
  WriteFolderFile(kLibraryFileName, R"({"spaces": [
    {"id": "sp_a", "name": "A", "profile": "Default", "nodes": [
      {"id": "en_x", "type": "entry", "title": "X", "url": "https://x.example/"}]},
    {"id": "sp_b", "name": "B", "profile": "Default", "nodes": [
      {"id": "en_x", "type": "entry", "title": "X", "url": "https://x.example/"}]}
  ]})");
  LibraryModel& model = Load();
  // Were this allowed, sp_b would hold the same id twice and lookups by id could reach just one of
  // the two. Both copies stay where they are.
  EXPECT_FALSE(model.MoveNodeToSpace("en_x", "sp_b"));
  EXPECT_EQ(1u, model.FindSpace("sp_a")->nodes.size());
  EXPECT_EQ(1u, model.FindSpace("sp_b")->nodes.size());
  EXPECT_EQ(1, observer_.count);
}

TEST_F(LibraryModelTest, RenameNodeAndUpdateEntry) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The title it already has, so nothing is committed. UpdateEntry() makes no such comparison and
  // commits even when its values are unchanged.
  model.RenameNode("fd_1", u"F1");
  EXPECT_EQ(1, observer_.count);
  // A node may have an empty title, whereas RenameSpace() refuses an empty name.
  model.RenameNode("fd_1", u"");
  EXPECT_EQ(u"", model.FindNode("fd_1")->title);
  EXPECT_EQ(2, observer_.count);
  model.RenameNode("en_none", u"x");
  EXPECT_EQ(2, observer_.count);

  // An edit turns the address into the display form just as AddEntry() does, so both ways of
  // storing a URL give the same text.
  model.UpdateEntry("en_2", u"Settings", GURL("chrome://settings/privacy"));
  EXPECT_EQ(3, observer_.count);
  EXPECT_EQ(u"Settings", model.FindEntry("en_2")->title);
  EXPECT_EQ("halvex://settings/privacy", model.FindEntry("en_2")->url.spec());
  // The same values still commit.
  model.UpdateEntry("en_2", u"Settings", GURL("halvex://settings/privacy"));
  EXPECT_EQ(4, observer_.count);
  // Folders are not entries.
  model.UpdateEntry("fd_1", u"x", GURL("https://x.example/"));
  EXPECT_EQ(4, observer_.count);
  EXPECT_FALSE(model.FindNode("fd_1")->url.is_valid());
}

// An entry edited to an invalid URL used to be written and then silently
// dropped at the next load; the edit is refused instead.
TEST_F(LibraryModelTest, UpdateEntryRefusesAnInvalidUrl) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The third text has a scheme but no host, which GURL treats as invalid. For each of them the
  // title must stay as well: the edit is refused as a whole and not applied in part.
  for (const char* text : {"not a url", "", "http://"}) {
    model.UpdateEntry("en_1", u"Changed", GURL(text));
    EXPECT_EQ(u"One", model.FindEntry("en_1")->title) << text;
    EXPECT_EQ("https://one.example/", model.FindEntry("en_1")->url.spec());
  }
  EXPECT_EQ(1, observer_.count);
  // A valid change afterwards forces a save, and the reload shows that the entry is still there.
  // From here on model_ is used, since Load() has destroyed the model that the reference meant.
  model.RenameNode("en_1", u"Renamed");
  FlushSaves();
  Load();
  ASSERT_NE(nullptr, model_->FindEntry("en_1"));
  EXPECT_EQ(u"Renamed", model_->FindEntry("en_1")->title);
}

// --- commits, batches and the save timer -----------------------------------

TEST_F(LibraryModelTest, TenMutationsInABatchNotifyAndSaveOnce) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  const std::string original = ReadFolderFile(kLibraryFileName);
  model.BeginBatch();
  for (int i = 0; i < 10; ++i) {
    model.AddEntry("sp_b", u"", GURL("https://x.example/"), "", -1);
  }
  // Still just the load: ten additions have happened in memory, but nobody has been told.
  EXPECT_EQ(1, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
  // Five times the save delay passes inside the batch, so an open batch holds the save back for as
  // long as it lasts.
  env_.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(original, ReadFolderFile(kLibraryFileName));
  model.EndBatch();
  EXPECT_EQ(2, observer_.count);
  // The delay counts from the end of the batch and not from the first change in it. One
  // millisecond short of a second the old file must still be there.
  env_.FastForwardBy(base::Milliseconds(999));
  EXPECT_EQ(original, ReadFolderFile(kLibraryFileName));
  env_.FastForwardBy(base::Milliseconds(1));
  env_.RunUntilIdle();
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));
  // Ten new entries and en_b, which the space held from the start.
  EXPECT_EQ(11u, CountEntries(model.FindSpace("sp_b")->nodes));
}

TEST_F(LibraryModelTest, NestedBatchesNotifyWhenTheOuterOneEnds) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.BeginBatch();
  model.BeginBatch();
  model.RenameSpace("sp_a", u"X");
  // Closes the inner batch only. The change stays gathered until as many batches have ended as
  // were begun.
  model.EndBatch();
  EXPECT_EQ(1, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
  model.EndBatch();
  EXPECT_EQ(2, observer_.count);
  EXPECT_TRUE(model.save_timer_running_for_testing());

  // A batch without changes ends silently.
  FlushSaves();
  // The name is already X, so the batch holds no real change. Its end must not notify or start the
  // timer merely because a batch was open.
  model.BeginBatch();
  model.RenameSpace("sp_a", u"X");
  model.EndBatch();
  EXPECT_EQ(2, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
}

TEST_F(LibraryModelTest, ChangesHalfASecondApartSaveOnceAfterTheFirst) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  const std::string original = ReadFolderFile(kLibraryFileName);
  model.RenameSpace("sp_a", u"First");
  env_.FastForwardBy(base::Milliseconds(500));
  model.RenameSpace("sp_b", u"Second");
  EXPECT_EQ(3, observer_.count);
  // 999 ms after the first change. The second change, at 500 ms, doesn't start the delay again, so
  // a steady flow of changes can't put the save off for ever.
  env_.FastForwardBy(base::Milliseconds(499));
  EXPECT_EQ(original, ReadFolderFile(kLibraryFileName));
  // The timer of the first change fires at 1000 ms and writes the state of that moment, so the
  // second change is saved too, after just half a second.
  env_.FastForwardBy(base::Milliseconds(1));
  env_.RunUntilIdle();
  const std::string saved = ReadFolderFile(kLibraryFileName);
  EXPECT_NE(std::string::npos, saved.find("\"First\""));
  EXPECT_NE(std::string::npos, saved.find("\"Second\""));
  EXPECT_FALSE(model.save_timer_running_for_testing());
}

TEST_F(LibraryModelTest, SaveIfPendingWritesAtOnce) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // With nothing pending the call writes nothing at all, not even current_space.json, which
  // doesn't exist yet at this point.
  model.SaveIfPending();
  env_.RunUntilIdle();
  EXPECT_EQ("<missing>", ReadFolderFile(kCurrentSpaceFileName));

  model.RenameSpace("sp_a", u"Quit");
  model.SaveIfPending();
  // The waiting timer is stopped along with the early save; otherwise the same content would be
  // written again a second later.
  EXPECT_FALSE(model.save_timer_running_for_testing());
  env_.RunUntilIdle();
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));
  // A save brings current_space.json up to date as well, so the file appears here although no
  // space was chosen.
  EXPECT_EQ(R"({"space":"sp_a"})", ReadFolderFile(kCurrentSpaceFileName));
}

TEST_F(LibraryModelTest, AChangeSurvivesARestart) {
  LibraryModel& model = Load();
  // Starts from an empty folder, so everything read back after the restart has come through the
  // model's own writing.
  std::string space = model.CreateSpace(u"Home", "Default", "house", "blue");
  std::string folder = model.AddFolder(space, u"Reading", "", -1);
  std::string entry =
      model.AddEntry(space, u"Paper", GURL("chrome://version/"), folder, -1);
  model.SetActiveSpace(space);
  FlushSaves();
  // A copy, since Load() destroys the model and its list with it.
  const std::vector<LibrarySpace> saved = model.spaces();

  LibraryModel& reloaded = Load();
  EXPECT_EQ(saved, reloaded.spaces());
  EXPECT_EQ(space, reloaded.active_space());
  EXPECT_EQ("halvex://version/", reloaded.FindEntry(entry)->url.spec());
}

TEST_F(LibraryModelTest, SavedFilesHaveTheirFormats) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // Without a library profile there would be nothing to map, so one is made to get a profile map
  // file to look at.
  model.EnsureProfileForLocalProfile("Profile 1", u"Work");
  FlushSaves();
  const std::string text = ReadFolderFile(kLibraryFileName);
  EXPECT_EQ(SavedLibraryText(), text);
  EXPECT_EQ('\n', text.back());
  // The library is written with line breaks, an indent of three spaces and a newline at the end,
  // and active_space comes first although schema_version did in the text that was loaded. The two
  // small files are written on one line without a newline, as the comparisons below show.
  EXPECT_EQ(0u, text.find("{\n   \"active_space\": \"sp_a\",\n"));
  const std::string id = model.FindProfileIdForLocalProfile("Profile 1");
  EXPECT_EQ("{\"" + id + "\":\"Profile 1\"}",
            ReadFolderFile(kProfileMapFileName));
  EXPECT_EQ(R"({"space":"sp_a"})", ReadFolderFile(kCurrentSpaceFileName));
}

// --- library profiles ------------------------------------------------------

TEST_F(LibraryModelTest, EnsureProfileForLocalProfile) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // No local profile means no record: the result is empty, and the count further down shows that
  // nobody was notified.
  EXPECT_EQ("", model.EnsureProfileForLocalProfile("", u"x"));
  std::string id = model.EnsureProfileForLocalProfile("Profile 1", u"");
  ASSERT_EQ(0u, id.find("pf_"));
  EXPECT_EQ(39u, id.size());
  EXPECT_EQ(2, observer_.count);
  // With no name given the record takes the local profile's own name, so it is never left blank by
  // this call.
  EXPECT_EQ(u"Profile 1", model.GetProfileName(id));
  EXPECT_EQ(id, model.FindProfileIdForLocalProfile("Profile 1"));
  // The map is written at once.
  env_.RunUntilIdle();
  EXPECT_EQ("{\"" + id + "\":\"Profile 1\"}",
            ReadFolderFile(kProfileMapFileName));

  // The local profile is mapped already, so the call returns the same id and ignores the new name.
  // It can be repeated without effect; changing a name is left to RenameLocalProfile().
  EXPECT_EQ(id, model.EnsureProfileForLocalProfile("Profile 1", u"Other"));
  EXPECT_EQ(2, observer_.count);
  EXPECT_EQ(u"Profile 1", model.GetProfileName(id));

  std::string named = model.EnsureProfileForLocalProfile("Profile 2", u"Work");
  EXPECT_EQ(u"Work", model.GetProfileName(named));
  EXPECT_EQ(u"", model.GetProfileName("pf_none"));
  EXPECT_EQ("", model.FindProfileIdForLocalProfile("Nobody"));
}

TEST_F(LibraryModelTest, SetSpaceProfileMakesAProfileAndBindsTheSpace) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // The space has this local profile already, so nothing happens and no library profile is made
  // for it.
  model.SetSpaceProfile("sp_a", "Default");
  EXPECT_EQ(1, observer_.count);
  // An empty profile is refused, so a space can't be unbound through this call. An unknown space
  // is refused before a record for "Profile 5" is made, as the count stays at 1.
  model.SetSpaceProfile("sp_a", "");
  model.SetSpaceProfile("sp_none", "Profile 5");
  EXPECT_EQ(1, observer_.count);

  model.SetSpaceProfile("sp_a", "Profile 5");
  // One notification for the new profile, one for the binding.
  EXPECT_EQ(3, observer_.count);
  const LibrarySpace* space = model.FindSpace("sp_a");
  EXPECT_EQ("Profile 5", space->profile);
  ASSERT_EQ(0u, space->profile_ref.find("pf_"));
  EXPECT_EQ(u"Profile 5", model.GetProfileName(space->profile_ref));
  // The map is on disk after this, while library.json, which refers to the same id, still waits
  // for its timer. For up to a second the map can therefore name a profile that the saved library
  // doesn't hold.
  env_.RunUntilIdle();
  EXPECT_EQ("{\"" + space->profile_ref + "\":\"Profile 5\"}",
            ReadFolderFile(kProfileMapFileName));
  // Read after the posted tasks but before the clock moves, so it is the library as it was before
  // the binding.
  const std::string original = ReadFolderFile(kLibraryFileName);
  env_.FastForwardBy(base::Milliseconds(999));
  EXPECT_EQ(original, ReadFolderFile(kLibraryFileName));
  env_.FastForwardBy(base::Milliseconds(1));
  env_.RunUntilIdle();
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));

  // A second space bound to the same local profile shares the record.
  model.SetSpaceProfile("sp_b", "Profile 5");
  EXPECT_EQ(space->profile_ref, model.FindSpace("sp_b")->profile_ref);
  // Both spaces refer to one record, so renaming that record shows in both.
  EXPECT_EQ(1u, model.profiles().size());
}

TEST_F(LibraryModelTest, RenameLocalProfile) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  std::string id = model.EnsureProfileForLocalProfile("Profile 1", u"Work");
  const int before = observer_.count;
  // Neither the present name nor an unmapped local profile counts as a change, and no record is
  // made for the latter.
  model.RenameLocalProfile("Profile 1", u"Work");
  model.RenameLocalProfile("Unmapped", u"X");
  EXPECT_EQ(before, observer_.count);
  model.RenameLocalProfile("Profile 1", u"Office");
  EXPECT_EQ(u"Office", model.GetProfileName(id));
  // The name is taken as given here, so it can become empty, whereas making a record with an empty
  // name falls back to the local profile's name.
  model.RenameLocalProfile("Profile 1", u"");
  EXPECT_EQ(u"", model.GetProfileName(id));
  EXPECT_EQ(before + 2, observer_.count);
}

TEST_F(LibraryModelTest, RemoveLocalProfileRefusesWhileASpaceUsesIt) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.SetSpaceProfile("sp_a", "Profile 5");
  // Copied now, because the space's reference changes below while the test still needs the old id.
  const std::string id = model.FindSpace("sp_a")->profile_ref;
  // Still bound by profile name and by reference.
  EXPECT_FALSE(model.RemoveLocalProfile("Profile 5"));
  // The refusal must leave the mapping whole, since the space still relies on it.
  EXPECT_EQ(id, model.FindProfileIdForLocalProfile("Profile 5"));
  // Nothing mapped and nothing uses it.
  EXPECT_TRUE(model.RemoveLocalProfile("Never"));
  // Used by name only (no mapping): refused.
  EXPECT_FALSE(model.RemoveLocalProfile("Profile 1"));

  // Binding the space elsewhere drops both the name and the reference that held the profile, and
  // the removal then goes through.
  model.SetSpaceProfile("sp_a", "Default");
  EXPECT_TRUE(model.RemoveLocalProfile("Profile 5"));
  EXPECT_EQ("", model.FindProfileIdForLocalProfile("Profile 5"));
  // The record goes along with the mapping, so looking up the old id gives an empty name.
  EXPECT_EQ(u"", model.GetProfileName(id));
  env_.RunUntilIdle();
  const std::string map = ReadFolderFile(kProfileMapFileName);
  EXPECT_EQ(std::string::npos, map.find(id)) << map;
}

TEST_F(LibraryModelTest, EnsureSpaceForProfile) {
  LibraryModel& model = Load();
  // The library is empty, so a space has to be made. It also becomes the active one, unlike a
  // space made by CreateSpace().
  const LibrarySpace* space = model.EnsureSpaceForProfile("Default");
  ASSERT_NE(nullptr, space);
  EXPECT_EQ("Default", space->profile);
  EXPECT_EQ(space->id, model.active_space());
  // Written at once, without the timer and without a notification.
  EXPECT_EQ(1, observer_.count);
  EXPECT_FALSE(model.save_timer_running_for_testing());
  env_.RunUntilIdle();
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));

  // The id is copied, since a space made later may move the list and leave the pointer dangling.
  const std::string first = space->id;
  // A space with this profile exists now, so the same one is returned and no second is made.
  EXPECT_EQ(first, model.EnsureSpaceForProfile("Default")->id);
  const LibrarySpace* second = model.EnsureSpaceForProfile("Profile 2");
  EXPECT_EQ("Profile 2", second->profile);
  // A further space doesn't take over the active role, as one has been chosen already.
  EXPECT_EQ(first, model.active_space());
}

TEST_F(LibraryModelTest, NormalizeAtTheLoad) {
  // One space for each state a reference can be in: sp_1 has neither record nor mapping, sp_2 has
  // both but with another local name, sp_3 has no reference, and sp_4 has a reference but no local
  // profile from which to mend it.
  WriteFolderFile(kLibraryFileName, R"({"spaces":[
      {"id":"sp_1","profile":"Default","profile_ref":"pf_missing"},
      {"id":"sp_2","profile":"Old","profile_ref":"pf_mapped"},
      {"id":"sp_3","profile":"Loose"},
      {"id":"sp_4","profile":"","profile_ref":"pf_unbound"}],
      "profiles":[{"id":"pf_mapped","name":"Mapped"}]})");
  // The second value is not a string, so that member is dropped while the rest of the map is still
  // used.
  WriteFolderFile(kProfileMapFileName, R"({"pf_mapped":"New","pf_other":7})");
  LibraryModel& model = Load();
  // The missing record is added under the space's default name.
  EXPECT_EQ(u"Personal", model.GetProfileName("pf_missing"));
  // The map wins over the space's own local name.
  EXPECT_EQ("New", model.FindSpace("sp_2")->profile);
  // A space without a reference is untouched.
  EXPECT_EQ("Loose", model.FindSpace("sp_3")->profile);
  EXPECT_EQ("", model.FindSpace("sp_4")->profile);
  EXPECT_EQ(u"", model.GetProfileName("pf_unbound"));
  const auto& map = model.profile_map_for_testing();
  EXPECT_EQ("Default", map.at("pf_missing"));
  EXPECT_EQ("New", map.at("pf_mapped"));
  EXPECT_EQ(0u, map.count("pf_other"));
  // With no local profile to map to, the reference is left open and not bound to an empty name.
  EXPECT_EQ(0u, map.count("pf_unbound"));
  // The map changed, so it was written.
  env_.RunUntilIdle();
  EXPECT_EQ(R"({"pf_mapped":"New","pf_missing":"Default"})",
            ReadFolderFile(kProfileMapFileName));
  // The mending is part of the load and is told with it, so observers never see the library half
  // mended.
  EXPECT_EQ(1, observer_.count);
}

// --- loading ---------------------------------------------------------------

TEST_F(LibraryModelTest, FormerNameFolderIsMoved) {
  // The old folder lies beside the new one in the user data folder. The test must not use
  // WriteFolderFile() before the load, as that would create the new folder and so prevent the
  // move.
  const base::FilePath legacy = temp_dir_.GetPath().Append("Norvik");
  ASSERT_TRUE(base::CreateDirectory(legacy));
  ASSERT_TRUE(base::WriteFile(legacy.Append(kLibraryFileName), kTwoSpaces));
  LibraryModel& model = Load();
  EXPECT_FALSE(base::PathExists(legacy));
  EXPECT_EQ(2u, model.spaces().size());
}

TEST_F(LibraryModelTest, FormerNameFolderStaysWhenBothExist) {
  const base::FilePath legacy = temp_dir_.GetPath().Append("Norvik");
  ASSERT_TRUE(base::CreateDirectory(legacy));
  ASSERT_TRUE(base::WriteFile(legacy.Append(kLibraryFileName), kTwoSpaces));
  // An empty new folder is enough to keep the old one from being moved. The two aren't merged, so
  // the model starts empty although the old library is still there.
  ASSERT_TRUE(base::CreateDirectory(folder()));
  LibraryModel& model = Load();
  EXPECT_TRUE(base::PathExists(legacy.Append(kLibraryFileName)));
  EXPECT_TRUE(model.spaces().empty());
}

TEST_F(LibraryModelTest, FormerNameFileIsNotAFolder) {
  // The name alone isn't enough; it must be a folder. A plain file of that name stays put, and the
  // load makes its own folder as it would at a first start.
  ASSERT_TRUE(base::WriteFile(temp_dir_.GetPath().Append("Norvik"), "x"));
  LibraryModel& model = Load();
  EXPECT_TRUE(model.loaded());
  EXPECT_TRUE(base::DirectoryExists(folder()));
  EXPECT_TRUE(base::PathExists(temp_dir_.GetPath().Append("Norvik")));
}

TEST_F(LibraryModelTest, CurrentSpaceFile) {
  // This file's choice wins over active_space in library.json, but only if it names a space that
  // exists. In the other rows, a removed space, a value of the wrong type, an array and text cut
  // short, the library's own sp_a is used.
  struct Case {
    const char* current_space;
    const char* active;
  } cases[] = {
      {R"({"space":"sp_b"})", "sp_b"}, {R"({"space":"sp_removed"})", "sp_a"},
      {R"({"space":5})", "sp_a"},      {R"(["sp_b"])", "sp_a"},
      {R"({"space":"sp_b")", "sp_a"},
  };
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  for (const Case& c : cases) {
    WriteFolderFile(kCurrentSpaceFileName, c.current_space);
    EXPECT_EQ(c.active, Load().active_space()) << c.current_space;
  }
}

TEST_F(LibraryModelTest, DamagedLibraryFileIsMovedAside) {
  // Both nested texts have matching brackets, so it is their depth alone that makes the reader
  // refuse them. Arrays and objects each get a text, so that the limit is tried for both.
  std::string deep(300, '[');
  deep += std::string(300, ']');
  std::string deep_object;
  for (int i = 0; i < 300; ++i) {
    deep_object += "{\"a\":";
  }
  deep_object += "1" + std::string(300, '}');
  const std::string truncated =
      std::string(kTwoSpaces).substr(0, std::string(kTwoSpaces).size() / 2);
  // Damaged means anything that isn't strict JSON with an object at the top. So "42" and "null"
  // are moved aside although they parse, as are comments and trailing commas, which more lenient
  // readers accept.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "this is not json"},
      {"an array", "[1, 2, 3]"},
      {"a string", "\"library\""},
      {"a number", "42"},
      {"null", "null"},
      {"truncated", truncated},
      {"empty", ""},
      {"300 levels of arrays", deep},
      {"300 levels of objects", deep_object},
      {"comments", "{\"spaces\": [] /* no */}"},
      {"trailing comma", "{\"spaces\": [],}"},
      {"invalid UTF-8", "{\"spaces\": \"\xff\xfe\"}"},
      {"two values", "{} {}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row; otherwise the backups of earlier rows would be found too and the
    // count of one would fail.
    ASSERT_TRUE(temp_dir_.Delete());
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    WriteFolderFile(kLibraryFileName, c.text);
    ScopedLogRecorder log;
    LibraryModel& model = Load();
    // Once the damaged file is out of the way the model counts as loaded, so it starts empty and
    // may save.
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.spaces().empty());
    EXPECT_EQ(1, observer_.count);
    std::vector<std::string> backups = CorruptBackups();
    ASSERT_EQ(1u, backups.size());
    // Moved and not rewritten: the backup has the damaged text byte for byte, so its contents can
    // still be recovered by hand.
    EXPECT_EQ(c.text, ReadFolderFile(backups[0]));
    EXPECT_FALSE(base::PathExists(file(kLibraryFileName)));
    EXPECT_TRUE(log.Contains(
        logging::LOGGING_WARNING,
        "halvex: corrupt library moved to " + file(backups[0]).value()));

    // A later save writes a new library beside the backup.
    model.CreateSpace(u"New", "Default", "", "");
    FlushSaves();
    EXPECT_EQ(c.text, ReadFolderFile(backups[0]));
    EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));
  }
}

TEST_F(LibraryModelTest, BackupNameIsTheTimeInMilliseconds) {
  WriteFolderFile(kLibraryFileName, "[]");
  // Taken before the load. The mock clock doesn't move during Load(), so the model reads the same
  // millisecond and the name can be predicted exactly.
  const int64_t ms = base::Time::Now().InMillisecondsSinceUnixEpoch();
  Load();
  EXPECT_EQ(std::vector<std::string>(
                {"library.corrupt-" + std::to_string(ms) + ".json"}),
            CorruptBackups());
}

TEST_F(LibraryModelTest, SecondBackupInTheSameMillisecondKeepsTheFirst) {
  // Mock time stands still, so both loads see the same millisecond.
  WriteFolderFile(kLibraryFileName, "first damaged");
  Load();
  WriteFolderFile(kLibraryFileName, "second damaged");
  Load();
  std::vector<std::string> backups = CorruptBackups();
  ASSERT_EQ(2u, backups.size());
  // A set, because neither the order of the files nor the name the second backup gets matters
  // here. What counts is that neither text replaced the other.
  std::set<std::string> contents;
  for (const std::string& name : backups) {
    contents.insert(ReadFolderFile(name));
  }
  EXPECT_EQ(std::set<std::string>({"first damaged", "second damaged"}),
            contents);
}

TEST_F(LibraryModelTest, WrongTypesAreReadAsMissing) {
  // These texts are objects, so the file isn't damaged and no backup is made; only the parts of
  // the wrong type are passed over. In the second row each of the four elements fails, even the
  // object, because its id is a number, while the third row keeps its space without the nodes.
  struct Case {
    const char* text;
    size_t spaces;
    const char* active;
  } cases[] = {
      {R"({"spaces":5,"active_space":"sp_a"})", 0, "sp_a"},
      {R"({"spaces":[1,"a",null,{"id":1}],"active_space":[]})", 0, ""},
      {R"({"spaces":[{"id":"sp_a","profile":"P","nodes":"x"}]})", 1, ""},
      {R"({"profiles":"x","spaces":[{"id":"sp_a","profile":"P",
           "nodes":[{"id":"en_1","url":["https://a/"]}]}]})",
       1, ""},
  };
  for (const Case& c : cases) {
    WriteFolderFile(kLibraryFileName, c.text);
    LibraryModel& model = Load();
    EXPECT_TRUE(model.loaded()) << c.text;
    EXPECT_EQ(c.spaces, model.spaces().size()) << c.text;
    EXPECT_EQ(c.active, model.active_space()) << c.text;
    EXPECT_TRUE(CorruptBackups().empty()) << c.text;
  }
}

TEST_F(LibraryModelTest, UnreadableLibraryKeepsTheModelUnloaded) {
  // A failed look at the file counts as unreadable too: a library.json that
  // is there must never be taken for missing and written over.
  for (base::FileOperation kind :
       {base::FileOperation::kOpen, base::FileOperation::kRead}) {
    SCOPED_TRACE(base::FileOperationToString(kind));
    WriteFolderFile(kLibraryFileName, kTwoSpaces);
    ScopedLogRecorder log;
    DestroyModel();
    // Reset by hand, since this loop doesn't go through Load() and the expected count is zero: a
    // load that fails doesn't notify.
    observer_.count = 0;
    {
      // The failures last for the load alone. When the calls below ask for changes and saves the
      // file could be written again, so it is the unloaded state that keeps it as it was, and not
      // the injector.
      base::test::ScopedFileFailureInjector injector;
      injector.FailOperationsMatching(kind, std::string(kLibraryFileName));
      model_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
      model_->AddObserver(&observer_);
      env_.RunUntilIdle();
    }
    LibraryModel& model = *model_;
    EXPECT_FALSE(model.loaded());
    EXPECT_EQ(0, observer_.count);
    EXPECT_TRUE(
        log.Contains(logging::LOGGING_ERROR,
                     "halvex: cannot read " + file(kLibraryFileName).value()));
    // From here on each call that could lead to a write is tried: creating, renaming, choosing a
    // space, making a profile and the direct saves. The ten seconds give a wrongly started timer
    // time to fire.
    EXPECT_EQ("", model.CreateSpace(u"X", "Default", "", ""));
    model.RenameSpace("sp_a", u"Changed");
    model.SetActiveSpace("sp_b");
    model.EnsureProfileForLocalProfile("Default", u"");
    model.WriteCurrentSpace();
    model.Save();
    model.SaveIfPending();
    env_.FastForwardBy(base::Seconds(10));
    EXPECT_EQ(kTwoSpaces, ReadFolderFile(kLibraryFileName));
    EXPECT_EQ("<missing>", ReadFolderFile(kCurrentSpaceFileName));
    EXPECT_EQ("<missing>", ReadFolderFile(kProfileMapFileName));
    EXPECT_TRUE(CorruptBackups().empty());
  }
}

TEST_F(LibraryModelTest, CorruptLibraryThatCannotBeMovedKeepsTheModelUnloaded) {
  WriteFolderFile(kLibraryFileName, "[damaged]");
  ScopedLogRecorder log;
  {
    base::test::ScopedFileFailureInjector injector;
    // The backup's name contains this word, so the move aside fails while reading the library
    // works.
    injector.FailOperationsMatching(base::FileOperation::kRename, "corrupt");
    model_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
    model_->AddObserver(&observer_);
    env_.RunUntilIdle();
  }
  // Staying unloaded matters here because the damaged file is still in its place. A loaded but
  // empty model would write over the only copy at its next save.
  EXPECT_FALSE(model_->loaded());
  EXPECT_EQ(0, observer_.count);
  EXPECT_TRUE(log.Contains(
      logging::LOGGING_ERROR,
      "halvex: cannot back up corrupt " + file(kLibraryFileName).value()));
  model_->CreateSpace(u"X", "", "", "");
  env_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ("[damaged]", ReadFolderFile(kLibraryFileName));
}

// --- location.json, device.json and the merge base --------------------------

TEST_F(LibraryModelTest, LocationOfTheOldLayoutIsConverted) {
  // In the old layout the location names the folder above the one that holds the library. The load
  // appends the subfolder and writes the result back with layout 2, so that the next start doesn't
  // append it again. Other members, here pending_upload, are kept.
  const base::FilePath sync_parent = temp_dir_.GetPath().Append("Cloud");
  WriteFolderFile(kLocationFileName, "{\"folder\":\"" + sync_parent.value() +
                                         "\",\"pending_upload\":true}");
  LibraryModel& model = Load();
  EXPECT_EQ(sync_parent.Append("Halvex"), model.sync_folder());
  EXPECT_EQ("{\"folder\":\"" + sync_parent.Append("Halvex").value() +
                "\",\"layout\":2,\"pending_upload\":true}",
            ReadFolderFile(kLocationFileName));
  // The folder was never created, and the timer runs all the same, so that sync can begin once it
  // appears.
  EXPECT_TRUE(model.sync_timer_running_for_testing());
}

TEST_F(LibraryModelTest, LocationLayouts) {
  const std::string sync = temp_dir_.GetPath().Append("Sync").value();
  // Any number above 1 counts as the new layout, so 1.5 is left as it is. The text "2" is not a
  // number and is read like a missing layout, which is the old one. An empty or unusable folder
  // means no sync, and the file isn't touched.
  struct Case {
    std::string location;
    std::string folder;
    bool rewritten;
  } cases[] = {
      {"{\"folder\":\"" + sync + "\",\"layout\":2}", sync, false},
      {"{\"folder\":\"" + sync + "\",\"layout\":1.5}", sync, false},
      {"{\"folder\":\"" + sync + "\",\"layout\":1}", sync + "/Halvex", true},
      {"{\"folder\":\"" + sync + "\",\"layout\":\"2\"}", sync + "/Halvex",
       true},
      {"{\"folder\":\"\",\"layout\":1}", "", false},
      {"{\"folder\":5}", "", false},
      {"not json", "", false},
  };
  for (const Case& c : cases) {
    WriteFolderFile(kLocationFileName, c.location);
    LibraryModel& model = Load();
    EXPECT_EQ(c.folder, model.sync_folder().value()) << c.location;
    EXPECT_EQ(c.rewritten, ReadFolderFile(kLocationFileName) != c.location)
        << c.location;
    // The timer, the device id and its file all depend on a folder being named, so they must be
    // present together or absent together.
    EXPECT_EQ(!c.folder.empty(), model.sync_timer_running_for_testing());
    EXPECT_EQ(!c.folder.empty(), !model.device_id().empty());
    EXPECT_EQ(!c.folder.empty(), base::PathExists(file(kDeviceFileName)));
    // Removed so that the next row finds a device.json only if its own load has made one.
    ASSERT_TRUE(!base::PathExists(file(kDeviceFileName)) ||
                base::DeleteFile(file(kDeviceFileName)));
  }
}

// Every reason sync cannot start is one error in the log, and a start that
// syncs says so; both name the folder.
TEST_F(LibraryModelTest, SyncStartAndEachReasonItCannotAreLogged) {
  enum class Folder { kNone, kParent, kBoth };
  struct Case {
    const char* name;
    // location.json, with FOLDER standing for the folder it names.
    std::string location;
    // What exists of the folder named and its subfolder "Halvex".
    Folder exists;
    // The line logged, with FOLDER and LOCATION standing for the paths.
    std::string line;
    logging::LogSeverity severity;
    bool syncing;
  } cases[] = {
      {"missing folder", R"({"folder":"FOLDER","layout":2})", Folder::kNone,
       "halvex: the sync folder FOLDER does not exist; sync starts when it "
       "does",
       logging::LOGGING_ERROR, false},
      {"unparsable", R"({"folder":"FOLDER",)", Folder::kBoth,
       "halvex: sync is off: LOCATION is not a JSON object",
       logging::LOGGING_ERROR, false},
      {"no folder", R"({"layout":2})", Folder::kBoth,
       "halvex: sync is off: LOCATION names no folder", logging::LOGGING_ERROR,
       false},
      {"not absolute", R"({"folder":"Cloud/Halvex","layout":2})", Folder::kBoth,
       "halvex: sync is off: LOCATION names the folder \"Cloud/Halvex\", not "
       "an absolute path",
       logging::LOGGING_ERROR, false},
      {"layout 1 with the subfolder", R"({"folder":"PARENT","layout":1})",
       Folder::kBoth, "halvex: syncing the library with FOLDER",
       logging::LOGGING_INFO, true},
      {"layout 1 without the subfolder", R"({"folder":"PARENT","layout":1})",
       Folder::kParent, "halvex: syncing the library with FOLDER",
       logging::LOGGING_INFO, true},
      {"layout 1 without the folder named", R"({"folder":"PARENT"})",
       Folder::kNone,
       "halvex: the sync folder FOLDER does not exist; sync starts when it "
       "does",
       logging::LOGGING_ERROR, false},
      {"layout 2", R"({"folder":"FOLDER","layout":2})", Folder::kBoth,
       "halvex: syncing the library with FOLDER", logging::LOGGING_INFO, true},
  };
  int round = 0;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A numbered parent for each round, so that a folder made in one round can't satisfy the next,
    // which may need it to be missing.
    const base::FilePath parent =
        temp_dir_.GetPath().Append("Cloud" + base::NumberToString(++round));
    const base::FilePath sync_folder = parent.Append("Halvex");
    if (c.exists != Folder::kNone) {
      ASSERT_TRUE(base::CreateDirectory(c.exists == Folder::kBoth ? sync_folder
                                                                  : parent));
    }
    // Puts this round's paths in place of the words, in the location text as well as in the
    // expected log line. Each search begins at the front again, so a path that itself contained
    // one of the words would keep the loop from ending.
    auto fill = [&](std::string text) {
      for (const auto& [word, path] :
           {std::pair("FOLDER", sync_folder), std::pair("PARENT", parent),
            std::pair("LOCATION", file(kLocationFileName))}) {
        for (size_t at = text.find(word); at != std::string::npos;
             at = text.find(word)) {
          text.replace(at, std::string_view(word).size(), path.value());
        }
      }
      return text;
    };
    WriteFolderFile(kLocationFileName, fill(c.location));
    ScopedLogRecorder log;
    LibraryModel& model = Load();
    EXPECT_TRUE(log.Contains(c.severity, fill(c.line)));
    // One error and no more for each reason, so that a single cause isn't reported twice; a start
    // that syncs logs none.
    EXPECT_EQ(log.CountAtLeast(logging::LOGGING_ERROR), c.syncing ? 0 : 1);
    EXPECT_EQ(model.sync_enabled(), c.syncing);
    // Where the parent alone existed, the marker found here shows that the subfolder was made too.
    // A missing subfolder under an existing parent is thus created and is no reason to keep sync
    // off.
    if (c.syncing) {
      EXPECT_EQ(model.sync_folder(), sync_folder);
      EXPECT_TRUE(base::PathExists(sync_folder.Append(kSyncMarkerFileName)));
    }
    // If the folder named in the location is missing, it must stay missing; the model waits for it
    // and doesn't create it.
    if (c.exists == Folder::kNone) {
      EXPECT_FALSE(base::PathExists(parent));
    }
    // The model goes before its files do, so that it can't use or rewrite them in between. The
    // merge base of a round that synced is deleted as well, or the next round would load it.
    DestroyModel();
    ASSERT_TRUE(base::DeleteFile(file(kLocationFileName)));
    ASSERT_TRUE(!base::PathExists(file(kSyncBaseFileName)) ||
                base::DeleteFile(file(kSyncBaseFileName)));
  }
}

TEST_F(LibraryModelTest, DeviceIdIsCreatedWithASyncFolder) {
  WriteFolderFile(kLocationFileName, "{\"folder\":\"/sync\",\"layout\":2}");
  LibraryModel& model = Load();
  const std::string id = model.device_id();
  // Three characters of prefix, eight more, a hyphen at place 11 and three at the end make 15. The
  // test of damaged files uses ids of the same form.
  ASSERT_EQ(15u, id.size());
  EXPECT_EQ(0u, id.find("dv_"));
  EXPECT_EQ('-', id[11]);
  EXPECT_EQ("{\"id\":\"" + id + "\"}", ReadFolderFile(kDeviceFileName));
  // The second load reads the id back from the file. An id made anew at each start would make this
  // machine look like another device every time.
  EXPECT_EQ(id, Load().device_id());
}

TEST_F(LibraryModelTest, DeviceFileKeepsItsOtherMembers) {
  WriteFolderFile(kLocationFileName, "{\"folder\":\"/sync\",\"layout\":2}");
  WriteFolderFile(kDeviceFileName, R"({"name":"My Mac","tabs":false})");
  LibraryModel& model = Load();
  // The file has no id, so one is made and added to what is there. Writing the id alone would lose
  // the name and the tabs setting.
  const std::string id = model.device_id();
  EXPECT_EQ("{\"id\":\"" + id + "\",\"name\":\"My Mac\",\"tabs\":false}",
            ReadFolderFile(kDeviceFileName));
}

// A device.json that no longer parses used to cost the device its id.
TEST_F(LibraryModelTest, DamagedDeviceFileKeepsTheDeviceId) {
  WriteFolderFile(kLocationFileName, "{\"folder\":\"/sync\",\"layout\":2}");
  // None of the three parses: the first breaks off inside a string, the second has a trailing
  // comma, the third has text after the object. The id is still whole in each, so it is found in
  // the raw text, even with spaces around the colon.
  const std::string damaged[] = {
      R"({"id":"dv_0123abcd-4ef","name":"My Ma)",
      R"({ "name": "x", "id" : "dv_0123abcd-4ef", })",
      R"({"id":"dv_0123abcd-4ef"} trailing)",
  };
  for (const std::string& text : damaged) {
    WriteFolderFile(kDeviceFileName, text);
    EXPECT_EQ("dv_0123abcd-4ef", Load().device_id()) << text;
  }
  // Without a recoverable id a new one is made.
  for (const char* text :
       {R"({"id":"dv_short")", R"({"id":"dv_0123abcd-4efg")", "garbage",
        R"({"id":5})", R"({"ids":"dv_0123abcd-4ef")"}) {
    // The id must match in full: one text is too short, another has a character too many before
    // the closing quote, and a third has it under the member "ids". The one with 5 parses but
    // holds no string. Each file is given a new id of normal length.
    WriteFolderFile(kDeviceFileName, text);
    std::string id = Load().device_id();
    EXPECT_EQ(15u, id.size()) << text;
    EXPECT_NE("dv_0123abcd-4ef", id);
  }
}

TEST_F(LibraryModelTest, MergeBaseMatchingTheLibraryIsLoaded) {
  WriteFolderFile(kLocationFileName, "{\"folder\":\"/sync\",\"layout\":2}");
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  // The base records the hash of the library text it was last merged with. It has to be taken from
  // the very bytes on disk, as any other form of the same library would give a different hash and
  // the base would be dropped.
  const std::string hash = LibraryTextHash(kTwoSpaces);
  WriteFolderFile(kSyncBaseFileName,
                  "{\"library\":" + std::string(kTwoSpaces) + ",\"local\":\"" +
                      hash + "\",\"positions\":{\"sp_a\":\"a0\",\"sp_b\":5}}");
  LibraryModel& model = Load();
  EXPECT_TRUE(model.has_merge_base_for_testing());
  EXPECT_EQ(model.spaces(), model.base_spaces_for_testing());
  // The position of sp_b is a number and not a string, so it is left out while the rest of the
  // base stays usable.
  EXPECT_EQ((std::map<std::string, std::string>{{"sp_a", "a0"}}),
            model.positions_for_testing());
  // The base's active space is not used.
  EXPECT_EQ("sp_a", model.active_space());
}

TEST_F(LibraryModelTest, MergeBaseCases) {
  WriteFolderFile(kLocationFileName, "{\"folder\":\"/sync\",\"layout\":2}");
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  // A base is dropped with a warning only if it carries a hash and that hash is another one. Where
  // the hash is missing or of the wrong type there is nothing to compare, so the base is used. A
  // file that isn't an object counts as no base and isn't warned about.
  struct Case {
    const char* name;
    std::string base;
    bool has_base;
    bool warned;
  } cases[] = {
      {"hash differs", R"({"library":{},"local":"1"})", false, true},
      {"no local member", R"({"library":{"spaces":[]}})", true, false},
      {"local of the wrong type", R"({"local":5})", true, false},
      {"not an object", "[]", false, false},
      {"missing", "", false, false},
  };
  for (const Case& c : cases) {
    // An empty text stands for no file at all. The file of the row before has to be deleted, or
    // that one would be loaded instead.
    if (c.base.empty()) {
      base::DeleteFile(file(kSyncBaseFileName));
    } else {
      WriteFolderFile(kSyncBaseFileName, c.base);
    }
    ScopedLogRecorder log;
    LibraryModel& model = Load();
    EXPECT_EQ(c.has_base, model.has_merge_base_for_testing()) << c.name;
    EXPECT_EQ(c.warned,
              log.Contains(logging::LOGGING_WARNING,
                           "halvex: the local library is not the one last "
                           "merged; adopting the sync folder's"))
        << c.name;
  }
}

// The base is of use for merging only. With no location.json it isn't read, and no device file is
// made either.
TEST_F(LibraryModelTest, MergeBaseIsIgnoredWithoutASyncFolder) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  WriteFolderFile(kSyncBaseFileName, R"({"library":{"spaces":[]}})");
  LibraryModel& model = Load();
  EXPECT_FALSE(model.has_merge_base_for_testing());
  EXPECT_FALSE(base::PathExists(file(kDeviceFileName)));
}

// --- writing under failures ------------------------------------------------

TEST_F(LibraryModelTest, LibraryFileIsAlwaysOldOrNewWhateverStepFails) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  // A clean save, recorded, to learn how many file operations it makes.
  int steps = 0;
  {
    LibraryModel& model = Load();
    // The profile map is written before the recording starts, so the number of steps covers the
    // save of the renamed library and nothing else.
    model.EnsureProfileForLocalProfile("Profile 1", u"Work");
    env_.RunUntilIdle();
    base::test::ScopedFileFailureInjector injector;
    model.RenameSpace("sp_a", u"Renamed");
    model.SaveIfPending();
    env_.RunUntilIdle();
    steps = injector.operation_count();
  }
  // Guards the loop below: if the injector recorded next to nothing, the loop would pass without
  // having tried the steps of a write.
  ASSERT_GT(steps, 3);

  // Each round lets a different operation fail, from the first on. The last round names one beyond
  // those of an undisturbed save.
  for (int n = 1; n <= steps + 1; ++n) {
    SCOPED_TRACE(n);
    WriteFolderFile(kLibraryFileName, kTwoSpaces);
    // The map of the round before has to go, so that each round again makes its own profile and
    // starts from the state in which the steps were counted.
    ASSERT_TRUE(base::DeleteFile(file(kProfileMapFileName)));
    LibraryModel& model = Load();
    model.EnsureProfileForLocalProfile("Profile 1", u"Work");
    env_.RunUntilIdle();
    model.RenameSpace("sp_a", u"Renamed");
    // Taken before the save, so that the file is compared with what the model meant to write.
    const std::string new_text = SavedLibraryText();
    {
      base::test::ScopedFileFailureInjector injector;
      injector.FailNthOperation(n);
      model.SaveIfPending();
      env_.RunUntilIdle();
    }
    const std::string on_disk = ReadFolderFile(kLibraryFileName);
    // A reader at any moment must find one whole library or the other. A mixed or shortened text
    // here would mean that the file was written in place and not replaced by a rename.
    EXPECT_TRUE(on_disk == kTwoSpaces || on_disk == new_text) << on_disk;
    // One failed step is retried, so the new library always lands.
    EXPECT_EQ(new_text, on_disk);
    // No temporary file is left behind.
    base::FileEnumerator all(folder(), false, base::FileEnumerator::FILES);
    for (base::FilePath path = all.Next(); !path.empty(); path = all.Next()) {
      const std::string name = path.BaseName().value();
      // These three names are all that a save and the profile map may leave in the folder, so any
      // other file is a leftover of a failed write.
      EXPECT_TRUE(name == kLibraryFileName || name == kCurrentSpaceFileName ||
                  name == kProfileMapFileName)
          << name;
    }
  }
}

TEST_F(LibraryModelTest, LibraryFileIsOldWhenEveryAttemptFails) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  model.RenameSpace("sp_a", u"Renamed");
  // The four steps of replacing a file: open a temporary one, write it, flush it, rename it.
  // Whichever of them fails, the old library must stay. The rename of the space is made once
  // above, so each later row also shows that a failed save remains pending.
  struct Case {
    const char* name;
    base::FileOperation kind;
  } cases[] = {
      {"open", base::FileOperation::kOpen},
      {"write", base::FileOperation::kWrite},
      {"flush", base::FileOperation::kFlush},
      {"rename", base::FileOperation::kRename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture collects pauses for the whole test, so they are cleared to compare those of one
    // row.
    pauses_.clear();
    ScopedLogRecorder log;
    {
      // The save at quit retries in place, pausing between its attempts.
      base::test::ScopedFileFailureInjector injector;
      // The empty pattern matches every path, so no attempt of this save can succeed.
      injector.FailOperationsMatching(c.kind, "");
      model.SaveIfPending();
      env_.RunUntilIdle();
    }
    EXPECT_EQ(kTwoSpaces, ReadFolderFile(kLibraryFileName));
    EXPECT_TRUE(
        log.Contains(logging::LOGGING_ERROR,
                     "halvex: cannot write " + file(kLibraryFileName).value()));
    // Four pauses lie between five attempts, each 200 ms longer than the last. They are asked for
    // and not waited out, since the fixture's callback only notes them.
    EXPECT_EQ(std::vector<base::TimeDelta>(
                  {base::Milliseconds(200), base::Milliseconds(400),
                   base::Milliseconds(600), base::Milliseconds(800)}),
              pauses_);
    EXPECT_TRUE(model.loaded());
  }
  // The next save writes it.
  model.RenameSpace("sp_a", u"Again");
  FlushSaves();
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));
}

// A save whose write fails is tried again after 200 ms, each later retry
// after twice the delay before, up to a minute; no attempt pauses on the
// background runner. The first that succeeds ends the retries.
TEST_F(LibraryModelTest, FailingSaveIsRetriedLaterAndLater) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  // Held in an optional so that the failures can be ended in the middle of the test while the
  // model and its retry timer live on.
  std::optional<base::test::ScopedFileFailureInjector> injector(std::in_place);
  // The full path limits the failure to library.json, so the failure count is the number of
  // attempts to save it.
  injector->FailOperationsMatching(base::FileOperation::kRename,
                                   file(kLibraryFileName).value());
  model.RenameSpace("sp_a", u"Renamed");
  model.Save();
  env_.RunUntilIdle();
  EXPECT_EQ(injector->failure_count(), 1);
  // The delays run 200, 400, 800 ms and so on up to 51.2 s before attempt 10. The next would be
  // 102.4 s and is held to 60 s, so attempts 11 and 12 each come a minute after the one before.
  base::TimeDelta delay = base::Milliseconds(200);
  for (int attempt = 2; attempt <= 12; ++attempt) {
    SCOPED_TRACE(attempt);
    // Stops one millisecond short to show that the attempt isn't early; the next millisecond must
    // bring it.
    env_.FastForwardBy(delay - base::Milliseconds(1));
    EXPECT_EQ(injector->failure_count(), attempt - 1);
    env_.FastForwardBy(base::Milliseconds(1));
    EXPECT_EQ(injector->failure_count(), attempt);
    delay = std::min(delay * 2, base::Minutes(1));
  }
  // These retries come from a timer. The pauses in place belong to the save at quit, where no
  // later moment is left to try again.
  EXPECT_TRUE(pauses_.empty());
  EXPECT_EQ(kTwoSpaces, ReadFolderFile(kLibraryFileName));
  EXPECT_TRUE(model.save_failed_for_testing());

  injector.reset();
  // The loop has already worked out the delay to the next attempt, so moving on by just that much
  // brings the first one that can succeed.
  env_.FastForwardBy(delay);
  EXPECT_EQ(SavedLibraryText(), ReadFolderFile(kLibraryFileName));
  EXPECT_FALSE(model.save_failed_for_testing());
  // Nothing is tried again after that.
  base::test::ScopedFileFailureInjector counter;
  // Five times the longest delay, so a retry still waiting would show up as a file operation.
  env_.FastForwardBy(base::Minutes(5));
  EXPECT_EQ(counter.operation_count(), 0);
}

TEST_F(LibraryModelTest, TooDeepLibraryIsNotWrittenOverTheOldOne) {
  WriteFolderFile(kLibraryFileName, kTwoSpaces);
  LibraryModel& model = Load();
  std::string parent;
  for (int i = 0; i < 120; ++i) {
    // Each folder goes into the one before it; the empty parent of the first round stands for the
    // top level of sp_b. A folder is an object inside its parent's list of children, two levels of
    // JSON each, so 120 folders come to about 240 levels.
    parent = model.AddFolder("sp_b", u"", parent, -1);
    ASSERT_FALSE(parent.empty());
  }
  ScopedLogRecorder log;
  // The model accepts the folders, and it is the save that refuses them. Had the file been
  // written, the next load might take it for damaged and move it aside, so the old one is kept and
  // the failure is logged.
  FlushSaves();
  EXPECT_EQ(kTwoSpaces, ReadFolderFile(kLibraryFileName));
  EXPECT_TRUE(
      log.Contains(logging::LOGGING_ERROR,
                   "halvex: cannot write " + file(kLibraryFileName).value()));
}

// --- the process-wide instance ---------------------------------------------

TEST(LibraryModelInstanceTest, GetReturnsOneInstanceAndLoadsOnce) {
  // Run in a child process: the instance lives until the process ends.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child sets up its own task environment and user data folder before the first Get(),
  // because the instance takes its folder from there. The injector is given nothing to fail and
  // serves as a recorder. The verdict comes back as the exit code, and a failed CHECK ends the
  // child with a different one.
  EXPECT_EXIT(
      {
        TaskEnvironment env;
        base::ScopedTempDir dir;
        CHECK(dir.CreateUniqueTempDir());
        base::ScopedPathOverride user_data(chrome::DIR_USER_DATA,
                                           dir.GetPath());
        CHECK(base::CreateDirectory(dir.GetPath().Append("Halvex")));
        CHECK(base::WriteFile(
            dir.GetPath().Append("Halvex").Append("library.json"), kTwoSpaces));
        base::test::ScopedFileFailureInjector injector;
        LibraryModel* first = LibraryModel::Get();
        LibraryModel* second = LibraryModel::Get();
        env.RunUntilIdle();
        int library_reads = 0;
        for (const auto& op : injector.operations()) {
          // Counts how often library.json is opened. One opening shows that the second Get()
          // returned the instance and didn't start another load.
          if (op.operation == base::FileOperation::kOpen &&
              op.path.BaseName().value() == "library.json") {
            ++library_reads;
          }
        }
        bool ok = first == second && first->loaded() &&
                  first->spaces().size() == 2 && library_reads == 1;
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

using LibraryModelDeathTest = LibraryModelTest;

// The alias gives the fixture a name ending in DeathTest, and googletest runs such suites before
// the others, while few threads exist.
TEST_F(LibraryModelDeathTest, UsedOnlyOnItsSequence) {
  LibraryModel& model = Load();
  // The calls are made on a pool thread, which isn't the sequence the model belongs to. Each death
  // happens in a child process, so the model here stays usable for the second check and for the
  // call at the end.
  base::ThreadPool::PostTask(FROM_HERE, base::BindLambdaForTesting([&] {
                               EXPECT_DEATH(model.SyncNow(), "sequence");
                               EXPECT_DEATH(model.FindSpace("sp_1"),
                                            "sequence");
                             }));
  // The task captures the model by reference, so it has to finish before the test ends and the
  // model is destroyed.
  env_.RunUntilIdle();
  // The same call on the model's own sequence goes through, so it is the wrong sequence that ends
  // the process and not the call as such.
  model.SyncNow();
}

}  // namespace
}  // namespace halvex
