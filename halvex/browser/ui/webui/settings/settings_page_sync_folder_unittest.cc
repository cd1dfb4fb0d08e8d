/*
 * Drives the settings handler the way the page does, through |remote_|, and reads what it sends
 * back as short strings such as "question 1 <path>". Folders are real ones in a temporary
 * directory, while scripted dialogs and test hooks stand in for the system's parts. A typical path
 * is a folder request, the dialog's answer, the path check, the library's switch, an event and
 * perhaps an answer to a question. Those steps are asynchronous, so the tests run the task
 * environment until idle before they look. Reading the events also empties them, so what one step
 * leaves unread shows up in the next.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/scoped_refptr.h"
#include "base/test/file_failure_injector.h"
#include "chrome/browser/download/download_prefs.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/password_manager/passwords_app.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/shell_integration.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/scripted_select_file_dialog.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_switches.h"
#include "halvex/browser/ui/webui/settings/settings_sync_folder_check.h"
#include "halvex/browser/ui/webui/settings/test/settings_handler_test.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/update/test/recording_update_driver.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/shell_dialogs/select_file_dialog.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// symlink() stores the target as text and does not look for it, which is what lets the tests build
// loops and dangling links. It fails when |link| already exists.
bool MakeLink(const base::FilePath& target, const base::FilePath& link) {
  return symlink(target.value().c_str(), link.value().c_str()) == 0;
}

// Calls the path check directly, without handler or library. A pass means that the path may be
// handed to the library, not that a usable folder is there.
TEST(SettingsSyncFolderCheckTest, FoldersTheLibraryMaySyncTo) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  // Resolves links in the temporary directory's own path. The check returns resolved paths, so the
  // expected ones would not match without this.
  const base::FilePath root = base::MakeAbsoluteFilePath(temp.GetPath());
  const base::FilePath user_data = root.Append("UserData");
  const base::FilePath docs = root.Append("Docs");
  ASSERT_TRUE(base::CreateDirectory(user_data.Append("Halvex")));
  ASSERT_TRUE(base::CreateDirectory(docs));
  // Takes the name of the subfolder the handler would use. The check lets it through; the refusal
  // comes later, from the switch.
  ASSERT_TRUE(base::WriteFile(docs.Append("Halvex"), "a file"));
  ASSERT_TRUE(MakeLink(user_data, root.Append("to-user-data")));
  ASSERT_TRUE(MakeLink(docs, root.Append("to-docs")));
  // The target does not exist until the next line makes it, and the two links then lead to each
  // other.
  ASSERT_TRUE(MakeLink(root.Append("loop-b"), root.Append("loop-a")));
  ASSERT_TRUE(MakeLink(root.Append("loop-a"), root.Append("loop-b")));
  ASSERT_TRUE(MakeLink(root.Append("nowhere"), root.Append("dangling")));
  // Opening a FIFO for reading waits for a writer, so a check that opened the path would hang
  // here.
  ASSERT_EQ(0, mkfifo(root.Append("fifo").value().c_str(), 0600));
  std::string long_path = root.value();
  // Each round adds 201 characters, and the loop ends at the first length of 4000 or more: a root
  // of 60 characters ends at 4080 after 20 rounds. A name of 200 characters stays below the usual
  // limit of 255 for one component.
  while (long_path.size() < 4000) {
    long_path += "/" + std::string(200, 'd');
  }
  // |expected| is the resolved path, not just a yes: links are followed, a trailing slash goes,
  // and parts that do not exist yet are kept, so to-docs/new/x becomes Docs/new/x.
  const struct {
    const char* name;
    base::FilePath folder;
    base::FilePath expected;  // empty: refused
  } kCases[] = {
      {"a folder", docs, docs},
      {"trailing /", base::FilePath(docs.value() + "/"), docs},
      {"a link to it", root.Append("to-docs"), docs},
      {"missing below a link", root.Append("to-docs").Append("new").Append("x"),
       docs.Append("new").Append("x")},
      {"a file named Halvex", docs.Append("Halvex"), docs.Append("Halvex")},
      {"a FIFO", root.Append("fifo"), root.Append("fifo")},
      {"4000 characters", base::FilePath(long_path), base::FilePath(long_path)},
      {"relative", base::FilePath("Docs"), base::FilePath()},
      {"empty", base::FilePath(), base::FilePath()},
      {"..", docs.Append("..").Append("Docs"), base::FilePath()},
      {"the user-data folder", user_data, base::FilePath()},
      {"its Halvex folder", user_data.Append("Halvex"), base::FilePath()},
      {"inside, not there yet", user_data.Append("x").Append("y"),
       base::FilePath()},
      {"a link into it", root.Append("to-user-data").Append("Halvex"),
       base::FilePath()},
      {"a loop", root.Append("loop-a"), base::FilePath()},
      {"below a loop", root.Append("loop-a").Append("x"), base::FilePath()},
      {"a dangling link", root.Append("dangling"), base::FilePath()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, CheckSyncFolderPath(c.folder, user_data));
  }
  // The user-data folder reached through a link is still itself.
  EXPECT_EQ(base::FilePath(), CheckSyncFolderPath(user_data.Append("Halvex"),
                                                  root.Append("to-user-data")));
}

// Adds to the handler fixture a place for real folders, scripted folder dialogs, and helpers that
// carry one step of the conversation through to its end.
class SettingsSyncFolderTest : public SettingsHandlerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(elsewhere_.CreateUniqueTempDir());
    // The handler reports accepted folders with their links resolved, so the tests build their
    // paths from a resolved root to compare them as text.
    root_ = base::MakeAbsoluteFilePath(elsewhere_.GetPath());
    MakeHandler();
  }

  // Opens the folder dialog and answers it with |folder|.
  void Choose(const base::FilePath& folder,
              mojom::FolderKind kind = mojom::FolderKind::kSyncFolder) {
    // Counting the dialogs proves that this request opened a new one; otherwise last() could be an
    // earlier dialog. A failed ASSERT here leaves the helper, not the test that called it.
    const size_t before = dialogs_.dialogs().size();
    remote_->ChooseFolder(kind);
    task_environment_.RunUntilIdle();
    ASSERT_EQ(before + 1, dialogs_.dialogs().size());
    dialogs_.last()->Choose(folder);
    // Carries the answer through the path check in the thread pool and the library's switch, so
    // the resulting event is there on return.
    task_environment_.RunUntilIdle();
  }
  // An answer no dialog of the platform gives, straight to the handler.
  void Answer(const base::FilePath& path,
              mojom::FolderKind kind = mojom::FolderKind::kSyncFolder) {
    // The request is made for its side effect: it stores the folder kind that FileSelected goes
    // by. Its dialog is then cancelled, so no dialog is open when the made-up answer arrives.
    remote_->ChooseFolder(kind);
    task_environment_.RunUntilIdle();
    dialogs_.last()->Cancel();
    task_environment_.RunUntilIdle();
    static_cast<ui::SelectFileDialog::Listener*>(handler_.get())
        ->FileSelected(path, 1);
    task_environment_.RunUntilIdle();
  }
  void Reply(mojom::SyncFolderAnswer answer) {
    remote_->AnswerSyncFolderQuestion(answer);
    task_environment_.RunUntilIdle();
  }
  // The events but the spaces; a switch pushes General twice (the
  // library's change and the switch's answer), kept once.
  std::vector<std::string> SyncEvents() {
    // Spaces events are dropped before the comparison, so "general", "spaces", "general" becomes a
    // single "general". Equal events with a different one between them are both kept.
    std::vector<std::string> events;
    for (std::string& event : page_.TakeEvents()) {
      if (event != "spaces" && (events.empty() || events.back() != event)) {
        events.push_back(std::move(event));
      }
    }
    return events;
  }
  base::FilePath Folder(const std::string& name) {
    base::FilePath folder = root_.Append(name);
    // CHECK is used because the fatal gtest assertions need a function that returns void. An
    // existing directory is fine: CreateDirectory succeeds on it.
    CHECK(base::CreateDirectory(folder));
    return folder;
  }
  // A folder that another Mac synced a library to.
  base::FilePath SyncedFolder(const std::string& name) {
    // Consists of the sync marker, a library with one space that is not in the local one, and the
    // devices folder.
    base::FilePath folder = Folder(name);
    CHECK(base::WriteFile(folder.Append(kSyncMarkerFileName), "{}"));
    CHECK(base::WriteFile(folder.Append("library.json"),
                          R"({"spaces":[{"id":"sp_other","name":"Other",)"
                          R"("nodes":[]}]})"));
    CHECK(base::CreateDirectory(folder.Append(kSyncDevicesDirName)));
    return folder;
  }

  base::ScopedTempDir elsewhere_;
  base::FilePath root_;
  // While this lives, the dialogs the handler creates are scripted ones. They are listed in the
  // order they were opened, and a test answers them by hand.
  ui::ScopedSelectFileDialogScript dialogs_;
};

// The conversation over real folders: what the pick asks, and what each
// answer makes of it.
TEST_F(SettingsSyncFolderTest, FolderTimesAnswer) {
  using A = mojom::SyncFolderAnswer;
  // One conversation: |make| builds the folder, |first_event| is what picking it brings, and
  // |answer|, if set, must bring exactly |then|. In |then|, "failed 0 *" matches any path that
  // begins with the folder's. An empty |synced_to| means the folder itself.
  struct Case {
    const char* name;
    std::function<base::FilePath()> make;
    std::string first_event;  // with the folder's path appended
    std::optional<A> answer;
    std::vector<std::string> then;
    std::string synced_to;  // relative to the folder; "-" for none
  };
  const Case kCases[] = {
      {"empty", [&] { return Folder("empty"); }, "general", {}, {}, ""},
      {"hidden only",
       [&] {
         // Hidden files such as .DS_Store do not count as contents, so the switch goes through
         // without a question.
         base::FilePath f = Folder("hidden");
         CHECK(base::WriteFile(f.Append(".DS_Store"), "x"));
         return f;
       },
       "general",
       {},
       {},
       ""},
      {"not empty, cancel",
       [&] {
         base::FilePath f = Folder("full-cancel");
         CHECK(base::WriteFile(f.Append("notes.txt"), "x"));
         return f;
       },
       "question 1 ",
       A::kCancel,
       {},
       "-"},
      {"not empty, create the subfolder",
       [&] {
         base::FilePath f = Folder("full-create");
         CHECK(base::WriteFile(f.Append("notes.txt"), "x"));
         return f;
       },
       "question 1 ",
       A::kCreateSubfolder,
       {"general"},
       "Halvex"},
      {"not empty, use it anyway",
       [&] {
         base::FilePath f = Folder("full-anyway");
         CHECK(base::WriteFile(f.Append("notes.txt"), "x"));
         return f;
       },
       "question 1 ",
       A::kUseFolderAnyway,
       {"general"},
       ""},
      {"not empty, use a subfolder that is not there",
       [&] {
         // The same answer as for a folder with a synced "Halvex", but nothing is there to use:
         // kUseAsFound does not create the subfolder, and reason 0 comes back.
         base::FilePath f = Folder("full-sub");
         CHECK(base::WriteFile(f.Append("notes.txt"), "x"));
         return f;
       },
       "question 1 ",
       A::kUseSubfolder,
       {"failed 0 *"},
       "-"},
      {"a file named Halvex, create the subfolder",
       [&] {
         // The path check accepts a plain file's path, so this refusal comes from the library once
         // it tries to make the folder.
         base::FilePath f = Folder("file-halvex");
         CHECK(base::WriteFile(f.Append("Halvex"), "x"));
         return f;
       },
       "question 1 ",
       A::kCreateSubfolder,
       {"failed 0 *"},
       "-"},
      {"with a library, take it",
       [&] { return SyncedFolder("lib-take"); },
       "has_library ",
       A::kUseFolderLibrary,
       {"general"},
       ""},
      {"with a library, replace it",
       [&] { return SyncedFolder("lib-replace"); },
       "has_library ",
       A::kReplaceFolderLibrary,
       {"general"},
       ""},
      {"with a synced Halvex",
       [&] {
         base::FilePath f = Folder("parent");
         // The folder has other contents as well, which alone would bring question 1. The synced
         // "Halvex" inside takes precedence and brings question 0.
         CHECK(base::WriteFile(f.Append("notes.txt"), "x"));
         base::FilePath sub = f.Append("Halvex");
         CHECK(base::CreateDirectory(sub.Append(kSyncDevicesDirName)));
         CHECK(base::WriteFile(sub.Append(kSyncMarkerFileName), "{}"));
         return f;
       },
       "question 0 ",
       A::kUseSubfolder,
       {"general"},
       "Halvex"},
      {"a placeholder library",
       [&] {
         base::FilePath f = Folder("placeholder");
         // iCloud leaves a file of this name in place of a library.json that is not downloaded. It
         // is hidden like .DS_Store, yet the folder must not pass as empty, or the library behind
         // the placeholder would be overlooked.
         CHECK(base::WriteFile(f.Append(".library.json.icloud"), "x"));
         return f;
       },
       "failed 0 ",
       {},
       {},
       "-"},
      {"no such folder",
       [&] { return root_.Append("missing"); },
       "failed 0 ",
       {},
       {},
       "-"},
      {"a plain file",
       [&] {
         // A path that exists but is no folder. As with the missing folder above, the path check
         // has no objection and the library gives reason 0.
         CHECK(base::WriteFile(root_.Append("plain"), "x"));
         return root_.Append("plain");
       },
       "failed 0 ",
       {},
       {},
       "-"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts with sync off.
    library_->MoveTo(base::FilePath(), 0, base::DoNothing());
    task_environment_.RunUntilIdle();
    // Switching sync off can push events of its own; they are thrown away so that the case starts
    // with none.
    page_.TakeEvents();
    // Built here and not in the table, so the folder appears after the previous case's sync has
    // been switched off.
    const base::FilePath folder = c.make();
    Choose(folder);
    // "general" carries no path; the other first events end with the folder's, as in "question 1
    // <folder>".
    const std::string expected_first =
        c.first_event == "general" ? "general" : c.first_event + folder.value();
    EXPECT_EQ((std::vector<std::string>{expected_first}), SyncEvents());
    if (c.answer) {
      Reply(*c.answer);
      std::vector<std::string> then = SyncEvents();
      // Stops the test on a different count, since the loop below indexes both lists by the same
      // number.
      ASSERT_EQ(c.then.size(), then.size());
      for (size_t i = 0; i < then.size(); ++i) {
        if (c.then[i] == "failed 0 *") {
          // The failure names the subfolder that was tried, <folder>/Halvex, so the beginning of
          // the path is compared.
          EXPECT_TRUE(then[i].starts_with("failed 0 " + folder.value()))
              << then[i];
        } else {
          EXPECT_EQ(c.then[i], then[i]);
        }
      }
      // The question is used up: a second answer does nothing.
      Reply(*c.answer);
      EXPECT_TRUE(SyncEvents().empty());
    }
    if (c.synced_to == "-") {
      EXPECT_TRUE(library_->sync_folder().empty())
          << library_->sync_folder().value();
      continue;
    }
    const base::FilePath synced =
        c.synced_to.empty() ? folder : folder.Append(c.synced_to);
    EXPECT_EQ(synced, library_->sync_folder());
    // An edit on the page goes to this Mac's log in the folder.
    remote_->CreateSpace(c.name, "", "", "Default", base::DoNothing());
    // Two periods leave room for a full periodic sync wherever in its period the timer stands.
    task_environment_.FastForwardBy(LibraryModel::kSyncPeriod * 2);
    EXPECT_TRUE(base::PathExists(synced.Append(kSyncMarkerFileName)));
    EXPECT_TRUE(base::DirectoryExists(synced.Append(kSyncDevicesDirName)));
  }
}

// A folder whose "Halvex" cannot be made (a read-only parent; the tests run
// as a user whom permissions do not stop, so the system's refusal is
// injected) fails with reason 0, and sync stays off.
TEST_F(SettingsSyncFolderTest, ReadOnlyParent) {
  const base::FilePath folder = Folder("read-only");
  ASSERT_TRUE(base::WriteFile(folder.Append("notes.txt"), "x"));
  Choose(folder);
  EXPECT_EQ((std::vector<std::string>{"question 1 " + folder.value()}),
            SyncEvents());
  // Set up after the question has been asked, so making the folder and the first pick run without
  // it. It stays in force to the end of the test.
  base::test::ScopedFileFailureInjector injector;
  // The pattern names the subfolder, so creating "read-only" itself would not match it.
  injector.FailOperationsMatching(base::FileOperation::kCreateDirectory,
                                  "read-only/Halvex", EACCES);
  Reply(mojom::SyncFolderAnswer::kCreateSubfolder);
  // The event names the subfolder and not the folder picked, because the answer started a new
  // switch with the longer path.
  EXPECT_EQ(
      (std::vector<std::string>{"failed 0 " + folder.Append("Halvex").value()}),
      SyncEvents());
  EXPECT_TRUE(library_->sync_folder().empty());
  EXPECT_FALSE(base::PathExists(folder.Append("Halvex")));
}

// Every answer with no question pending does nothing.
TEST_F(SettingsSyncFolderTest, AnswersWithoutAQuestion) {
  // 0 to 5 stands for the six answers the handler's switch knows. The bound is written out, so a
  // new answer needs a higher one.
  for (int answer = 0; answer <= 5; ++answer) {
    Reply(static_cast<mojom::SyncFolderAnswer>(answer));
  }
  EXPECT_TRUE(SyncEvents().empty());
  EXPECT_TRUE(library_->sync_folder().empty());
}

// The user-data folder, its library folder, anything inside and links to
// them fail before the library is asked; with them the page never hears
// of the library's own "Halvex" folder.
TEST_F(SettingsSyncFolderTest, UserDataFoldersFailAtOnce) {
  ASSERT_TRUE(MakeLink(user_data(), root_.Append("link")));
  // Resolved, so that these cases are about the folders themselves; the ones that go through a
  // link start from root_/link instead.
  const base::FilePath data = base::MakeAbsoluteFilePath(user_data());
  // Cases marked false go in through Answer(), since a folder dialog hands over absolute paths.
  const struct {
    base::FilePath folder;
    bool offered;  // whether a folder dialog can give it
  } kCases[] = {
      {data, true},
      {data.Append("Halvex"), true},
      {data.Append("Default"), true},
      {data.Append("Halvex").Append("new"), true},
      {root_.Append("link"), true},
      {root_.Append("link").Append("Halvex"), true},
      {root_.Append("..").Append("x"), true},
      {base::FilePath("relative/folder"), false},
      {base::FilePath(), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder.value());
    if (c.offered) {
      Choose(c.folder);
    } else {
      Answer(c.folder);
    }
    // A refused folder is reported as it was chosen, so root_/link/Halvex comes back with the link
    // still in it. For the empty path the event is "failed 0 " with nothing after it.
    EXPECT_EQ((std::vector<std::string>{"failed 0 " + c.folder.value()}),
              SyncEvents());
    // A refusal leaves no question behind, so even an answer that names the "Halvex" subfolder
    // starts nothing.
    Reply(mojom::SyncFolderAnswer::kUseSubfolder);
    EXPECT_TRUE(SyncEvents().empty());
    EXPECT_TRUE(library_->sync_folder().empty());
  }
}

TEST_F(SettingsSyncFolderTest, OneDialogAtATime) {
  // Both requests are sent before the loop runs. The page is in no browser's tabs, so both have a
  // null owner and the second finds the first one's dialog running.
  remote_->ChooseFolder(mojom::FolderKind::kSyncFolder);
  remote_->ChooseFolder(mojom::FolderKind::kDownloadFolder);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, dialogs_.dialogs().size());
  ui::ScriptedSelectFileDialog* dialog = dialogs_.last();
  EXPECT_EQ(ui::SelectFileDialog::SELECT_FOLDER, dialog->type());
  EXPECT_EQ(u"", dialog->title());
  // Also shows that the dropped request changed nothing: a dialog for the download folder would
  // have started at the download path.
  EXPECT_TRUE(dialog->default_path().empty());
  EXPECT_EQ(0, dialog->file_type_index());
  EXPECT_TRUE(dialog->file_types().extensions.empty());
  dialog->Cancel();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(SyncEvents().empty());
  // Cancelled: the next one opens, at the sync folder once there is one.
  const base::FilePath folder = Folder("synced");
  Choose(folder);
  remote_->ChooseFolder(mojom::FolderKind::kSyncFolder);
  task_environment_.RunUntilIdle();
  // The cancelled dialog, the one Choose() answered and the one just opened.
  ASSERT_EQ(3u, dialogs_.dialogs().size());
  EXPECT_EQ(folder, dialogs_.last()->default_path());
}

// The download folder goes through the download preferences, for
// downloads and saved pages both; its watch pushes General.
TEST_F(SettingsSyncFolderTest, DownloadFolder) {
  remote_->ChooseFolder(mojom::FolderKind::kDownloadFolder);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, dialogs_.dialogs().size());
  EXPECT_EQ(DownloadPrefs::FromBrowserContext(profile_.get())->DownloadPath(),
            dialogs_.last()->default_path());
  const base::FilePath folder = Folder("downloads");
  dialogs_.last()->Choose(folder);
  task_environment_.RunUntilIdle();
  // FileSelected sends nothing for a download folder; this event comes from the watch on the
  // preference.
  EXPECT_EQ((std::vector<std::string>{"general"}), SyncEvents());
  PrefService* prefs = profile_->GetPrefs();
  EXPECT_EQ(folder, prefs->GetFilePath(prefs::kDownloadDefaultDirectory));
  EXPECT_EQ(folder, prefs->GetFilePath(prefs::kSaveFileDefaultDirectory));
  EXPECT_TRUE(library_->sync_folder().empty());
  // A relative answer is refused and the folder kept.
  Answer(base::FilePath("Downloads"), mojom::FolderKind::kDownloadFolder);
  // Unlike a refused sync folder, a refused download folder brings no failure event.
  EXPECT_TRUE(SyncEvents().empty());
  EXPECT_EQ(folder, prefs->GetFilePath(prefs::kDownloadDefaultDirectory));
}

// A switch the library cannot take (another one runs, or it is not
// loaded) fails with reason 2; the page going while a switch runs drops
// its answer, and the switch completes.
TEST_F(SettingsSyncFolderTest, SwitchesThatCannotRunAndPagesThatGo) {
  // A library whose file cannot be read stays unloaded.
  const base::FilePath other = Folder("other-user-data");
  // A directory in the place of the library's file makes reading it fail, whatever permissions the
  // user running the tests has.
  ASSERT_TRUE(
      base::CreateDirectory(other.Append("Halvex").Append("library.json")));
  std::unique_ptr<LibraryModel> unloaded =
      LibraryModel::CreateForTesting(other);
  task_environment_.RunUntilIdle();
  ASSERT_FALSE(unloaded->loaded());
  // The handler asks for the library anew at each step, so swapping the global one is enough and
  // the same handler stays in use. |first| lies outside this library's user-data folder, so the
  // path check passes and the library itself gives the answer.
  LibraryModel::SetForTesting(unloaded.get());
  const base::FilePath first = Folder("first");
  Choose(first);
  EXPECT_EQ((std::vector<std::string>{"failed 2 " + first.value()}),
            SyncEvents());
  // Put back before |unloaded| is destroyed at the end of the test, so the global pointer does not
  // outlive its library.
  LibraryModel::SetForTesting(library_.get());

  // The page goes while its switch runs.
  const base::FilePath second = Folder("second");
  remote_->ChooseFolder(mojom::FolderKind::kSyncFolder);
  task_environment_.RunUntilIdle();
  // Choose() of the fixture would run the loop to idle and finish the switch. Here the handler
  // goes right after the dialog's answer, while the path check is still under way, and the switch
  // has to be asked for without it.
  dialogs_.last()->Choose(second);
  handler_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(second, library_->sync_folder());
}

// The page goes with its dialog open: the dialog hears that its listener
// is gone, and its answer reaches nothing.
TEST_F(SettingsSyncFolderTest, PageClosedWithTheDialogOpen) {
  remote_->ChooseFolder(mojom::FolderKind::kSyncFolder);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, dialogs_.dialogs().size());
  ui::ScriptedSelectFileDialog* dialog = dialogs_.last();
  EXPECT_TRUE(dialog->IsRunning());
  // Destroying the handler destroys its dialog holder, and that tells the dialog.
  handler_.reset();
  EXPECT_FALSE(dialog->has_listener());
  // The dialog is still there and can be answered; with no listener left, the answer is counted
  // nowhere and no switch starts.
  dialog->Choose(Folder("late"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, dialog->answers());
  EXPECT_TRUE(library_->sync_folder().empty());
}

// One dialog per window the page is in: when the page shows in another
// window, a new dialog replaces the first, which is told that its listener
// is gone, so that its late answer does not act as the new dialog's.
TEST_F(SettingsSyncFolderTest, AReplacedDialogIsToldItsListenerIsGone) {
  // Makes the browser created below get a fake window whose native window the test can set; the
  // cast further down relies on it.
  FakeShellWindowFactory shell_windows;
  Browser* browser = Browser::Create(
      Browser::CreateParams(Browser::TYPE_NORMAL, profile_.get(), true));
  browser->window()->Show();
  // Gives the page to the tab strip, so the handler finds this browser's window as the dialog's
  // owner. |contents_| is empty from here on.
  browser->tab_strip_model()->AppendWebContents(std::move(contents_), true);
  auto* window = static_cast<FakeShellBrowserWindow*>(browser->window());
  // Two objects that serve as window identities: what counts is that their addresses differ.
  gfx::NativeWindowObject first_window;
  gfx::NativeWindowObject second_window;
  window->native_window = &first_window;
  remote_->ChooseFolder(mojom::FolderKind::kSyncFolder);
  // Same window, dialog still open: dropped, so one dialog is expected below.
  remote_->ChooseFolder(mojom::FolderKind::kDownloadFolder);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, dialogs_.dialogs().size());
  ui::ScriptedSelectFileDialog* first = dialogs_.last();
  EXPECT_EQ(&first_window, first->owning_window());

  // Stands for the page having moved to another window. The open dialog does not run for this
  // owner, so the next request is not dropped.
  window->native_window = &second_window;
  remote_->ChooseFolder(mojom::FolderKind::kDownloadFolder);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, dialogs_.dialogs().size());
  ui::ScriptedSelectFileDialog* second = dialogs_.last();
  EXPECT_EQ(&second_window, second->owning_window());
  EXPECT_FALSE(first->has_listener());

  const base::FilePath downloads =
      profile_->GetPrefs()->GetFilePath(prefs::kDownloadDefaultDirectory);
  // The first dialog was for the sync folder, but the stored kind is now the download folder. If
  // this answer got through, it would set the download path to "late".
  first->Choose(Folder("late"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, first->answers());
  EXPECT_EQ(downloads, profile_->GetPrefs()->GetFilePath(
                           prefs::kDownloadDefaultDirectory));
  EXPECT_TRUE(library_->sync_folder().empty());
  const base::FilePath chosen = Folder("chosen");
  // The replacement is still connected and acts by its own kind: the download path changes and
  // sync stays off.
  second->Choose(chosen);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(chosen, profile_->GetPrefs()->GetFilePath(
                        prefs::kDownloadDefaultDirectory));
  EXPECT_TRUE(library_->sync_folder().empty());

  // The handler goes first because it keeps a plain pointer to the page, which closing the tabs
  // destroys. Running the loop lets the browser finish closing while the fake window factory and
  // the window objects still exist.
  handler_.reset();
  browser->tab_strip_model()->CloseAllTabs();
  task_environment_.RunUntilIdle();
}

TEST_F(SettingsSyncFolderTest, SuggestedFolder) {
  const base::FilePath drive = Folder("iCloud");
  // The handler from SetUp() was made without this switch, so a new one is made after it to pick
  // up the suggestion.
  base::CommandLine::ForCurrentProcess()->AppendSwitchPath(
      switches::kHalvexICloudDriveForTesting, drive);
  MakeHandler();
  remote_->ConfirmSyncFolder();
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"general"}), SyncEvents());
  // The suggestion is the "Halvex" folder inside the drive, while the test made just the drive
  // folder. Confirming asks no question.
  EXPECT_EQ(drive.Append("Halvex"), library_->sync_folder());
  // With a sync folder set, nothing.
  remote_->ConfirmSyncFolder();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(SyncEvents().empty());
  remote_->RevealSyncFolder();
  task_environment_.RunUntilIdle();
  // Taking the list empties it, so the single entry belongs to this reveal.
  EXPECT_EQ((std::vector<base::FilePath>{drive.Append("Halvex")}),
            platform_util::TakeOpenedItemsForTesting());
  // The command line belongs to the whole process, so a switch left on it would reach the tests
  // that run afterwards.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(
      switches::kHalvexICloudDriveForTesting);
}

TEST_F(SettingsSyncFolderTest, Actions) {
  // Revealing without a sync folder opens nothing.
  remote_->RevealSyncFolder();
  // 0 is the one target that opens the passwords app. The rest, the ends of the integer range
  // among them, are ignored, so one request is expected below.
  for (int32_t target : {0, 1, -1, INT_MIN, INT_MAX}) {
    remote_->OpenPasswords(target);
  }
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(platform_util::TakeOpenedItemsForTesting().empty());
  EXPECT_EQ((std::vector<const content::WebContents*>{contents_.get()}),
            TakePasswordsAppRequestsForTesting());

  // The counter is shared by the process; it is cleared before the call for an exact count and
  // again afterwards for the tests that follow.
  chrome::ResetRestartForTesting();
  remote_->Restart();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, chrome::GetRestartAttemptsForTesting());
  chrome::ResetRestartForTesting();

  remote_->ResetTips();
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"general"}), SyncEvents());

  shell_integration::SetDefaultBrowserChangeRefusedForTesting(true);
  remote_->SetAsDefaultBrowser();
  task_environment_.RunUntilIdle();
  // A refused change still brings an event, since the handler pushes General for whatever state
  // the worker reports.
  EXPECT_EQ((std::vector<std::string>{"general"}), SyncEvents());
  EXPECT_FALSE(handler_->is_default_browser());
  shell_integration::SetDefaultBrowserChangeRefusedForTesting(false);
  remote_->SetAsDefaultBrowser();
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"general"}), SyncEvents());
  EXPECT_TRUE(handler_->is_default_browser());
  // An answer after the page went is dropped.
  remote_->SetAsDefaultBrowser();
  handler_.reset();
  task_environment_.RunUntilIdle();
  // The change made above is process-wide state, so it is put back for later tests.
  shell_integration::SetDefaultBrowserStateForTesting(
      shell_integration::NOT_DEFAULT);
}

// The update commands reach the update model's driver; every status change
// pushes the advanced section once.
TEST_F(SettingsSyncFolderTest, UpdateCommands) {
  // The handler listens to the update model, so it goes before the model is reset and a new one is
  // made when the driver is in place. The end of the test keeps the same order.
  handler_.reset();
  ShellUpdate::ResetForTesting();
  // The driver writes into this list through a pointer, so the list has to outlive it; the model
  // is reset at the end while the list still exists.
  std::vector<std::string> calls;
  ShellUpdate::Get()->RegisterDriver(
      std::make_unique<RecordingUpdateDriver>(&calls));
  MakeHandler();
  remote_->CheckForUpdates();
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"advanced"}), SyncEvents());
  // Plays the driver's part by reporting a found version, which is the status change behind the
  // next event.
  ShellUpdate::Get()->OnUpdateFound("2.0.0", 1000);
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"advanced"}), SyncEvents());
  remote_->DownloadUpdate();
  remote_->SetAutoDownloadUpdates(true);
  task_environment_.RunUntilIdle();
  // The list shows that the commands reach the driver in the order they were sent and that the
  // flag arrives as true, written as 1.
  EXPECT_EQ((std::vector<std::string>{"CheckNow", "Download",
                                      "SetAutoDownloadEnabled(1)"}),
            calls);
  ShellUpdate::Get()->OnReadyToInstall("2.0.0");
  task_environment_.RunUntilIdle();
  // Throws away the events of becoming ready, which are not what is tested here.
  SyncEvents();
  remote_->InstallUpdate();
  task_environment_.RunUntilIdle();
  // The page's InstallUpdate becomes InstallAndRestart on the model and InstallAndRelaunch on the
  // driver, so the recorded name differs from the one the handler calls.
  EXPECT_EQ("InstallAndRelaunch", calls.back());
  handler_.reset();
  ShellUpdate::ResetForTesting();
}

}  // namespace
}  // namespace halvex
