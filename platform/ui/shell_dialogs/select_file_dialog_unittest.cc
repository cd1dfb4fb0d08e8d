/*
 * Checks when, how often and to whom a dialog answers, with the screenless dialog and with dialogs
 * from a factory whose answer is fixed in advance. Posted answers run only in RunUntilIdle, so
 * each test can look at the dialog between the request and the answer.
 */
#include "ui/shell_dialogs/select_file_dialog.h"

#include <optional>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace ui {
namespace {

class RecordingListener : public SelectFileDialog::Listener {
 public:
  void FileSelected(const base::FilePath& path, int index) override {
    selected.push_back(path);
  }
  void FileSelectionCanceled() override { ++canceled; }
  std::vector<base::FilePath> selected;
  int canceled = 0;
};

// A dialog whose answer the test gives: a path, or nothing for cancel.
class AnsweringDialog : public SelectFileDialog {
 public:
  AnsweringDialog(Listener* listener, std::optional<base::FilePath> answer)
      : SelectFileDialog(listener), answer_(answer) {}

 private:
  ~AnsweringDialog() override = default;
  void SelectFileImpl() override {
    // Both branches go through the base class, which drops the answer if the listener has left.
    if (answer_) {
      NotifyFileSelected(*answer_, 1);
    } else {
      NotifyCanceled();
    }
  }
  std::optional<base::FilePath> answer_;
};

// Installed for exactly its own lifetime: the constructor sets it as the factory and the
// destructor puts the screenless dialog back.
class AnsweringFactory : public SelectFileDialog::Factory {
 public:
  explicit AnsweringFactory(std::optional<base::FilePath> answer)
      : answer_(answer) {
    SelectFileDialog::SetFactory(this);
  }
  ~AnsweringFactory() override { SelectFileDialog::SetFactory(nullptr); }
  scoped_refptr<SelectFileDialog> Create(
      SelectFileDialog::Listener* listener) override {
    return base::MakeRefCounted<AnsweringDialog>(listener, answer_);
  }

 private:
  std::optional<base::FilePath> answer_;
};

// Passes null file types, which the dialog must accept, and leaves out the owner window.
void Show(SelectFileDialog& dialog) {
  dialog.SelectFile(SelectFileDialog::SELECT_SAVEAS_FILE, u"Save",
                    base::FilePath("/tmp/x.csv"), nullptr, 0, "csv");
}

TEST(SelectFileDialogTest, AnswersArriveLaterAndOnce) {
  base::test::TaskEnvironment env;
  // Each row expects one answer in total: either one selected path or one cancel.
  const struct {
    const char* name;
    bool with_factory;
    std::optional<base::FilePath> answer;
    size_t selected;
    int canceled;
  } kCases[] = {
      {"no screen", false, std::nullopt, 0, 1},
      {"chosen", true, base::FilePath("/tmp/chosen.csv"), 1, 0},
      {"cancelled", true, std::nullopt, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Filled only for the factory rows and destroyed at the end of each round, so no factory leaks
    // into the next row.
    std::optional<AnsweringFactory> factory;
    if (c.with_factory) {
      factory.emplace(c.answer);
    }
    RecordingListener listener;
    scoped_refptr<SelectFileDialog> dialog =
        SelectFileDialog::Create(&listener);
    Show(*dialog);
    EXPECT_TRUE(dialog->IsRunning());
    EXPECT_EQ(u"Save", dialog->title());
    // The sum is 0 because SelectFile only posted a task; an answer given inside the call would
    // make it 1.
    EXPECT_EQ(0,
              listener.canceled + static_cast<int>(listener.selected.size()));
    // A second show of the same dialog is ignored.
    Show(*dialog);
    dialog = nullptr;  // The pending answer keeps the dialog alive.
    // Only the first Show posted a task, so a single answer arrives here.
    env.RunUntilIdle();
    EXPECT_EQ(c.selected, listener.selected.size());
    EXPECT_EQ(c.canceled, listener.canceled);
    // The emptiness test keeps a failed count above from becoming a read past the end.
    if (c.answer && !listener.selected.empty()) {
      EXPECT_EQ(*c.answer, listener.selected[0]);
    }
  }
}

TEST(SelectFileDialogTest, AGoneListenerHearsNothing) {
  base::test::TaskEnvironment env;
  AnsweringFactory factory(base::FilePath("/tmp/chosen.csv"));
  // Optional, so that the listener can be destroyed in the middle of the test.
  std::optional<RecordingListener> listener(std::in_place);
  scoped_refptr<SelectFileDialog> dialog = SelectFileDialog::Create(&*listener);
  Show(*dialog);
  // Must come before the reset: the dialog holds a raw pointer, and the pending task would
  // otherwise call a destroyed listener.
  dialog->ListenerDestroyed();
  listener.reset();
  env.RunUntilIdle();
  // No answer was given here; ListenerDestroyed itself ended the run.
  EXPECT_FALSE(dialog->IsRunning());
}

// The dialog remembers its owner, and reports running only for it.
TEST(SelectFileDialogTest, RunsForItsOwner) {
  base::test::TaskEnvironment env;
  gfx::NativeWindowObject owner;
  gfx::NativeWindowObject other;
  RecordingListener listener;
  scoped_refptr<SelectFileDialog> dialog = SelectFileDialog::Create(&listener);
  ui::SelectFileTypeInfo types;
  types.extensions = {{"html", "htm"}};
  types.include_all_files = true;
  dialog->SelectFile(SelectFileDialog::SELECT_OPEN_FILE, u"", base::FilePath(),
                     &types, 1, "html", &owner);
  EXPECT_EQ(&owner, dialog->owning_window());
  EXPECT_TRUE(dialog->IsRunning(&owner));
  EXPECT_FALSE(dialog->IsRunning(&other));
  // Null is compared like other windows, so it does not stand for any owner.
  EXPECT_FALSE(dialog->IsRunning(nullptr));
  EXPECT_TRUE(dialog->file_types().include_all_files);
  env.RunUntilIdle();
  EXPECT_FALSE(dialog->IsRunning(&owner));
  // No factory is set in this test, so the dialog cancels.
  EXPECT_EQ(1, listener.canceled);
}

}  // namespace
}  // namespace ui
