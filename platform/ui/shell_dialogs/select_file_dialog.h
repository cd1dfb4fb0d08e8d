// A dialog that asks the user for a file to open or a place to save one.
// The answer reaches the listener asynchronously on the caller's sequence;
// a listener that goes away first calls ListenerDestroyed and hears
// nothing more.
//
// There is no screen here: a dialog answers "cancelled" unless a factory
// (SetFactory, for tests and for a host that has a screen) makes the
// dialogs, which then decide the answer.
#ifndef UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_
#define UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "ui/gfx/native_widget_types.h"

namespace ui {

class SelectFileDialog;

// What the dialog offers, in the order the user sees it.
struct SelectFileTypeInfo {
  SelectFileTypeInfo();
  SelectFileTypeInfo(const SelectFileTypeInfo&);
  SelectFileTypeInfo& operator=(const SelectFileTypeInfo&);
  ~SelectFileTypeInfo();

  // One list of extensions ("csv", without the dot) per choice.
  std::vector<std::vector<std::string>> extensions;
  bool include_all_files = false;
};

class SelectFileDialog : public base::RefCounted<SelectFileDialog> {
 public:
  enum Type {
    SELECT_NONE,
    SELECT_FOLDER,
    SELECT_UPLOAD_FOLDER,
    SELECT_EXISTING_FOLDER,
    SELECT_SAVEAS_FILE,
    SELECT_OPEN_FILE,
    SELECT_OPEN_MULTI_FILE,
  };

  class Listener {
   public:
    virtual ~Listener() = default;
    // `index`: the chosen file type, 1-based as the platform counts them.
    virtual void FileSelected(const base::FilePath& path, int index) = 0;
    virtual void FileSelectionCanceled() {}
  };

  // Makes the dialogs while it is set: what a dialog answers is the
  // factory's dialog's to decide.
  class Factory {
   public:
    virtual ~Factory() = default;
    virtual scoped_refptr<SelectFileDialog> Create(Listener* listener) = 0;
  };

  // The factory is not owned; null puts the screenless dialog back.
  static void SetFactory(Factory* factory);
  static scoped_refptr<SelectFileDialog> Create(Listener* listener);

  SelectFileDialog(const SelectFileDialog&) = delete;
  SelectFileDialog& operator=(const SelectFileDialog&) = delete;

  // Shows the dialog, attached to `owning_window` when there is one. The
  // listener hears once, later, unless it calls ListenerDestroyed first. A
  // dialog shows once.
  void SelectFile(Type type,
                  const std::u16string& title,
                  const base::FilePath& default_path,
                  const SelectFileTypeInfo* file_types,
                  int file_type_index,
                  const base::FilePath::StringType& default_extension,
                  gfx::NativeWindow owning_window = nullptr);
  // Whether the dialog is shown and has not answered yet.
  bool IsRunning() const { return running_; }
  // Whether it is so for `owning_window` (a null window matches a dialog
  // shown without an owner).
  bool IsRunning(gfx::NativeWindow owning_window) const {
    return running_ && owning_window_ == owning_window;
  }
  // The listener is going: nothing reaches it from now on.
  void ListenerDestroyed();

  // What the last SelectFile asked, for the dialog's maker.
  Type type() const { return type_; }
  const std::u16string& title() const { return title_; }
  const base::FilePath& default_path() const { return default_path_; }
  const SelectFileTypeInfo& file_types() const { return file_types_; }
  int file_type_index() const { return file_type_index_; }
  const base::FilePath::StringType& default_extension() const {
    return default_extension_;
  }
  gfx::NativeWindow owning_window() const { return owning_window_; }
  // Whether a listener still hears the answer.
  bool has_listener() const { return listener_ != nullptr; }

 protected:
  explicit SelectFileDialog(Listener* listener);
  virtual ~SelectFileDialog();

  // Decides the answer; the screenless dialog cancels. Runs after
  // SelectFile has returned.
  virtual void SelectFileImpl();

  // Answers the listener (if it is still there) and ends the run.
  void NotifyFileSelected(const base::FilePath& path, int index);
  void NotifyCanceled();

 private:
  friend class base::RefCounted<SelectFileDialog>;

  Listener* listener_;
  bool running_ = false;
  bool shown_ = false;
  Type type_ = SELECT_NONE;
  std::u16string title_;
  base::FilePath default_path_;
  SelectFileTypeInfo file_types_;
  int file_type_index_ = 0;
  base::FilePath::StringType default_extension_;
  gfx::NativeWindow owning_window_ = nullptr;
  base::WeakPtrFactory<SelectFileDialog> weak_factory_{this};
};

}  // namespace ui

#endif  // UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_
