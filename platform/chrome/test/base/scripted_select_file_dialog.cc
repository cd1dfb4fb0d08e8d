/*
 * Answers file dialogs from a script instead of a user. The script object installs itself as the
 * dialog factory, and Create hands each new dialog the front step of the queue. SelectFileImpl
 * plays that step through Choose or Cancel, the same methods a test calls on a dialog that has no
 * step. Both return early unless the dialog is running.
 */
#include "chrome/test/base/scripted_select_file_dialog.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace ui {

ScriptedSelectFileDialog::ScriptedSelectFileDialog(
    Listener* listener,
    std::optional<base::FilePath> step,
    bool has_step,
    int index)
    : SelectFileDialog(listener),
      step_(std::move(step)),
      has_step_(has_step),
      step_index_(index) {}

ScriptedSelectFileDialog::~ScriptedSelectFileDialog() = default;

void ScriptedSelectFileDialog::SelectFileImpl() {
  if (!has_step_) {
    return;  // Held open: the test answers.
  }
  // The step is spent before it is answered, so showing the same dialog again leaves it open for
  // the test.
  has_step_ = false;
  if (step_) {
    Choose(*step_, step_index_);
  } else {
    Cancel();
  }
}

bool ScriptedSelectFileDialog::Offers(const base::FilePath& path) const {
  if (path.empty() || !path.IsAbsolute()) {
    return false;
  }
  switch (type()) {
    case SELECT_OPEN_FILE:
    case SELECT_OPEN_MULTI_FILE:
      return base::PathExists(path) && !base::DirectoryExists(path);
    case SELECT_EXISTING_FOLDER:
      return base::DirectoryExists(path);
    case SELECT_FOLDER:
    case SELECT_UPLOAD_FOLDER:
      // These dialogs may make a new folder in an existing one.
      return base::DirectoryExists(path) ||
             base::DirectoryExists(path.DirName());
    // An existing file is accepted as well as a new name; only the parent folder must exist and
    // the path must not itself be a folder.
    case SELECT_SAVEAS_FILE:
      return !base::DirectoryExists(path) &&
             base::DirectoryExists(path.DirName());
    case SELECT_NONE:
      return false;
  }
  return false;
}

void ScriptedSelectFileDialog::Choose(const base::FilePath& path, int index) {
  if (!IsRunning()) {
    return;
  }
  if (!Offers(path)) {
    LOG(ERROR) << "A dialog of type " << type() << " cannot offer "
               << path.value() << "; answering as cancelled";
    // Cancel does its own counting and notifying, so returning here keeps the dialog to one
    // answer.
    Cancel();
    return;
  }
  // Counted only while a listener is attached, which keeps answers() to what was heard.
  if (has_listener()) {
    ++answers_;
  }
  NotifyFileSelected(path, index);
}

void ScriptedSelectFileDialog::Cancel() {
  if (!IsRunning()) {
    return;
  }
  if (has_listener()) {
    ++answers_;
  }
  NotifyCanceled();
}

ScopedSelectFileDialogScript::ScopedSelectFileDialogScript() {
  SelectFileDialog::SetFactory(this);
}

// Use one script at a time: this clears the factory and does not put an earlier one back.
ScopedSelectFileDialogScript::~ScopedSelectFileDialogScript() {
  SelectFileDialog::SetFactory(nullptr);
}

void ScopedSelectFileDialogScript::ChooseNext(const base::FilePath& path,
                                              int index) {
  steps_.push_back({path, index});
}

void ScopedSelectFileDialogScript::CancelNext() {
  steps_.push_back({std::nullopt, 1});
}

scoped_refptr<SelectFileDialog> ScopedSelectFileDialogScript::Create(
    SelectFileDialog::Listener* listener) {
  scoped_refptr<ScriptedSelectFileDialog> dialog;
  if (steps_.empty()) {
    // An empty path alone would mean a cancel; it is the false flag that makes the dialog wait.
    dialog = base::MakeRefCounted<ScriptedSelectFileDialog>(
        listener, std::nullopt, false, 1);
  } else {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    dialog = base::MakeRefCounted<ScriptedSelectFileDialog>(
        listener, std::move(step.path), true, step.index);
  }
  // The extra reference lets a test inspect the dialog after its caller has let go of it.
  dialogs_.push_back(dialog);
  return dialog;
}

}  // namespace ui
