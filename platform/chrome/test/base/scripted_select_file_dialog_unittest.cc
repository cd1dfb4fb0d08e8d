/*
 * Checks the scripted dialogs through the calls ordinary code makes, SelectFileDialog::Create and
 * SelectFile. Each test sets up a script first, because dialogs take their step when they are
 * made. It then shows the dialogs and runs the task environment until idle, since scripted answers
 * arrive only after SelectFile has returned. A listener keeps the answers for comparison.
 */
#include "chrome/test/base/scripted_select_file_dialog.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace ui {
namespace {

// Keeps each answer as one string, the path with "#" and the index or the word "cancel", so a
// single comparison covers content and order.
class RecordingListener : public SelectFileDialog::Listener {
 public:
  void FileSelected(const base::FilePath& path, int index) override {
    answers.push_back(path.value() + "#" + std::to_string(index));
  }
  void FileSelectionCanceled() override { answers.push_back("cancel"); }
  std::vector<std::string> answers;
};

class ScriptedSelectFileDialogTest : public testing::Test {
 protected:
  // The file and folder are real because the dialog looks at the disk to decide what it can offer.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    file_ = temp_.GetPath().Append("bookmarks.html");
    ASSERT_TRUE(base::WriteFile(file_, "<dl></dl>"));
  }
  // Only the type bears on how a scripted dialog answers; the other arguments are fixed fillers.
  static void Show(SelectFileDialog& dialog, SelectFileDialog::Type type) {
    dialog.SelectFile(type, u"", base::FilePath(), nullptr, 1, "");
  }

  // Declared first, so it exists before the other members and is destroyed after them.
  base::test::TaskEnvironment env_;
  base::ScopedTempDir temp_;
  base::FilePath file_;
};

// What each kind of dialog can offer: a scripted path it could not offer is
// answered as a cancel, never handed to the listener.
TEST_F(ScriptedSelectFileDialogTest, AnswersOnlyWhatTheTypeOffers) {
  const base::FilePath dir = temp_.GetPath();
  const struct {
    const char* name;
    SelectFileDialog::Type type;
    base::FilePath path;
    bool chosen;
  } kCases[] = {
      {"open: existing file", SelectFileDialog::SELECT_OPEN_FILE, file_, true},
      {"open: missing file", SelectFileDialog::SELECT_OPEN_FILE,
       dir.Append("gone.html"), false},
      {"open: a folder", SelectFileDialog::SELECT_OPEN_FILE, dir, false},
      {"open: relative", SelectFileDialog::SELECT_OPEN_FILE,
       base::FilePath("bookmarks.html"), false},
      {"folder: existing", SelectFileDialog::SELECT_FOLDER, dir, true},
      {"folder: new in existing", SelectFileDialog::SELECT_FOLDER,
       dir.Append("new"), true},
      {"folder: new in missing", SelectFileDialog::SELECT_FOLDER,
       dir.Append("no/new"), false},
      {"existing folder: existing", SelectFileDialog::SELECT_EXISTING_FOLDER,
       dir, true},
      {"existing folder: missing", SelectFileDialog::SELECT_EXISTING_FOLDER,
       dir.Append("new"), false},
      {"existing folder: a file", SelectFileDialog::SELECT_EXISTING_FOLDER,
       file_, false},
      {"save: new file", SelectFileDialog::SELECT_SAVEAS_FILE,
       dir.Append("out.csv"), true},
      {"save: a folder", SelectFileDialog::SELECT_SAVEAS_FILE, dir, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh script for each case removes the factory at the end of the pass and leaves no step
    // behind for the next case.
    ScopedSelectFileDialogScript script;
    // Index 2 differs from the default of 1, so the "#2" expected below proves that the index is
    // passed on.
    script.ChooseNext(c.path, 2);
    RecordingListener listener;
    scoped_refptr<SelectFileDialog> dialog =
        SelectFileDialog::Create(&listener);
    Show(*dialog, c.type);
    // Never inside SelectFile.
    EXPECT_TRUE(listener.answers.empty());
    env_.RunUntilIdle();
    ASSERT_EQ(1u, listener.answers.size());
    EXPECT_EQ(c.chosen ? c.path.value() + "#2" : "cancel", listener.answers[0]);
    EXPECT_FALSE(dialog->IsRunning());
  }
}

// Steps go to the dialogs in the order they are made; a dialog made after
// the script ran out waits for the test.
TEST_F(ScriptedSelectFileDialogTest, StepsInOrderThenHeld) {
  ScopedSelectFileDialogScript script;
  script.CancelNext();
  script.ChooseNext(file_);
  RecordingListener listener;
  for (int i = 0; i < 3; ++i) {
    // The reference returned by Create ends with this statement; the script's own reference keeps
    // the dialog for the checks below.
    Show(*SelectFileDialog::Create(&listener),
         SelectFileDialog::SELECT_OPEN_FILE);
  }
  // Steps are used up by making dialogs, not by answering: two steps and three dialogs leave none,
  // although no task has run yet.
  EXPECT_EQ(0u, script.steps_left());
  env_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"cancel", file_.value() + "#1"}),
            listener.answers);
  ASSERT_EQ(3u, script.dialogs().size());
  ScriptedSelectFileDialog* held = script.last();
  EXPECT_TRUE(held->IsRunning());
  // A test's own answer reaches the listener directly, so no task run is needed before counting.
  // The total of three is the cancel, the scripted file and this choice.
  held->Choose(file_, 1);
  held->Cancel();  // A second answer is not heard.
  EXPECT_EQ(3u, listener.answers.size());
  EXPECT_EQ(1, held->answers());
}

// A listener that has gone hears neither a scripted answer nor the test's.
TEST_F(ScriptedSelectFileDialogTest, GoneListenerHearsNothing) {
  ScopedSelectFileDialogScript script;
  script.ChooseNext(file_);
  RecordingListener listener;
  scoped_refptr<SelectFileDialog> scripted =
      SelectFileDialog::Create(&listener);
  scoped_refptr<SelectFileDialog> held = SelectFileDialog::Create(&listener);
  Show(*scripted, SelectFileDialog::SELECT_OPEN_FILE);
  Show(*held, SelectFileDialog::SELECT_OPEN_FILE);
  // The listener leaves after both dialogs are shown but before any task runs, so the scripted
  // step plays with nobody attached and its count stays 0.
  scripted->ListenerDestroyed();
  held->ListenerDestroyed();
  env_.RunUntilIdle();
  // The last dialog is the held one, as the only step went to the dialog made before it.
  script.last()->Choose(file_);
  EXPECT_TRUE(listener.answers.empty());
  EXPECT_EQ(0, script.dialogs()[0]->answers());
  EXPECT_EQ(0, script.last()->answers());
}

}  // namespace
}  // namespace ui
