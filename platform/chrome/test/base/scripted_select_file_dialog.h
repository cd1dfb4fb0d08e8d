// Select-file dialogs that tests answer. While a ScopedSelectFileDialogScript
// lives, every dialog made through ui::SelectFileDialog::Create is one of its
// dialogs: each takes the next step of the script when it is made (a path
// to choose, or a cancel) and answers with it once shown; a dialog made with
// no step left stays open until the test answers it itself. Answers still reach
// the listener only after SelectFile has returned, as a real dialog's do.
#ifndef CHROME_TEST_BASE_SCRIPTED_SELECT_FILE_DIALOG_H_
#define CHROME_TEST_BASE_SCRIPTED_SELECT_FILE_DIALOG_H_

#include <deque>
#include <optional>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "ui/shell_dialogs/select_file_dialog.h"

namespace ui {

class ScriptedSelectFileDialog : public SelectFileDialog {
 public:
  explicit ScriptedSelectFileDialog(Listener* listener,
                                    std::optional<base::FilePath> step,
                                    bool has_step,
                                    int index);

  // Answers with `path` as the user's choice of type `index` (1-based).
  // A path the dialog's type could not offer (no such file for an open
  // dialog, no such folder for an existing-folder dialog, no parent folder
  // for a new folder or a saved file) is logged and answered as a cancel.
  void Choose(const base::FilePath& path, int index = 1);
  void Cancel();

  // How many answers the listener heard (0 or 1).
  int answers() const { return answers_; }

 private:
  ~ScriptedSelectFileDialog() override;
  void SelectFileImpl() override;
  bool Offers(const base::FilePath& path) const;

  std::optional<base::FilePath> step_;
  bool has_step_;
  int step_index_;
  int answers_ = 0;
};

class ScopedSelectFileDialogScript : public SelectFileDialog::Factory {
 public:
  ScopedSelectFileDialogScript();
  ScopedSelectFileDialogScript(const ScopedSelectFileDialogScript&) = delete;
  ScopedSelectFileDialogScript& operator=(const ScopedSelectFileDialogScript&) =
      delete;
  ~ScopedSelectFileDialogScript() override;

  // The next dialog shown chooses `path` (type `index`).
  void ChooseNext(const base::FilePath& path, int index = 1);
  // The next dialog shown is cancelled.
  void CancelNext();

  // Every dialog made so far, oldest first; null before the first.
  const std::vector<scoped_refptr<ScriptedSelectFileDialog>>& dialogs() const {
    return dialogs_;
  }
  ScriptedSelectFileDialog* last() const {
    return dialogs_.empty() ? nullptr : dialogs_.back().get();
  }
  // Steps not taken yet.
  size_t steps_left() const { return steps_.size(); }

  // SelectFileDialog::Factory:
  scoped_refptr<SelectFileDialog> Create(
      SelectFileDialog::Listener* listener) override;

 private:
  struct Step {
    std::optional<base::FilePath> path;
    int index = 1;
  };
  std::deque<Step> steps_;
  std::vector<scoped_refptr<ScriptedSelectFileDialog>> dialogs_;
};

}  // namespace ui

#endif  // CHROME_TEST_BASE_SCRIPTED_SELECT_FILE_DIALOG_H_
