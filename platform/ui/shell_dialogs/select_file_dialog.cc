/*
 * Makes dialogs through the installed factory, or ones that cancel when there is none, and carries
 * a request to at most one answer. SelectFile stores the request and posts a task; the task calls
 * the virtual SelectFileImpl, which answers through NotifyFileSelected or NotifyCanceled. shown_
 * is set once and stays set, while running_ falls back to false with the answer or when the
 * listener leaves.
 */
#include "ui/shell_dialogs/select_file_dialog.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace ui {

namespace {

// Not owned: whoever sets it must reset it before the factory dies, or Create would call a dead
// object.
SelectFileDialog::Factory* g_factory = nullptr;

// The dialog where there is no screen to show one on.
class ScreenlessSelectFileDialog : public SelectFileDialog {
 public:
  explicit ScreenlessSelectFileDialog(Listener* listener)
      : SelectFileDialog(listener) {}

 private:
  ~ScreenlessSelectFileDialog() override = default;
};

}  // namespace

SelectFileTypeInfo::SelectFileTypeInfo() = default;
SelectFileTypeInfo::SelectFileTypeInfo(const SelectFileTypeInfo&) = default;
SelectFileTypeInfo& SelectFileTypeInfo::operator=(const SelectFileTypeInfo&) =
    default;
SelectFileTypeInfo::~SelectFileTypeInfo() = default;

// static
void SelectFileDialog::SetFactory(Factory* factory) {
  g_factory = factory;
}

// static
scoped_refptr<SelectFileDialog> SelectFileDialog::Create(Listener* listener) {
  if (g_factory) {
    return g_factory->Create(listener);
  }
  return base::MakeRefCounted<ScreenlessSelectFileDialog>(listener);
}

SelectFileDialog::SelectFileDialog(Listener* listener) : listener_(listener) {}
SelectFileDialog::~SelectFileDialog() = default;

void SelectFileDialog::SelectFile(
    Type type,
    const std::u16string& title,
    const base::FilePath& default_path,
    const SelectFileTypeInfo* file_types,
    int file_type_index,
    const base::FilePath::StringType& default_extension,
    gfx::NativeWindow owning_window) {
  // shown_ is not reset by the answer, so a later call is ignored too and the stored request stays
  // the first one.
  if (shown_ || !listener_) {
    return;
  }
  shown_ = true;
  running_ = true;
  type_ = type;
  title_ = title;
  default_path_ = default_path;
  // Copied, since the caller's struct may be gone when the task runs; null becomes an empty list.
  file_types_ = file_types ? *file_types : SelectFileTypeInfo();
  file_type_index_ = file_type_index;
  default_extension_ = default_extension;
  owning_window_ = owning_window;
  // The answer never arrives inside the call, as a real dialog's never
  // does. The task keeps the dialog alive until it has run.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](scoped_refptr<SelectFileDialog> dialog) {
                       // ListenerDestroyed may have run between the post and this task.
                       if (dialog->listener_) {
                         dialog->SelectFileImpl();
                       }
                     },
                     scoped_refptr<SelectFileDialog>(this)));
}

void SelectFileDialog::ListenerDestroyed() {
  listener_ = nullptr;
  running_ = false;
}

void SelectFileDialog::SelectFileImpl() {
  NotifyCanceled();
}

void SelectFileDialog::NotifyFileSelected(const base::FilePath& path,
                                          int index) {
  if (!running_ || !listener_) {
    return;
  }
  // Cleared before the call, so the listener already sees the dialog as finished and a second
  // answer is dropped.
  running_ = false;
  listener_->FileSelected(path, index);
}

void SelectFileDialog::NotifyCanceled() {
  if (!running_ || !listener_) {
    return;
  }
  running_ = false;
  listener_->FileSelectionCanceled();
}

}  // namespace ui
