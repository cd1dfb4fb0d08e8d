/*
 * Builds each file-access question as a dialog model whose buttons and closing lead to one caller
 * callback, then offers it to the shell window and records it as a platform dialog if the shell
 * does not take it. The callback sits in state shared by the model's closures: the first closure
 * to run decides the answer and later ones find it spent. The three public functions differ in
 * their texts, their answer values and the kind they give the shell.
 */
#include "chrome/browser/ui/file_system_access/file_system_access_dialogs.h"

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "ui/base/models/dialog_model.h"
// Product hook: file-access questions of shell-window tabs are page dialogs.
#include "halvex/browser/window/shell_file_system_access_dialog.h"

namespace {

// Offers the model to the shell window; otherwise the platform shows it as
// a tab-modal dialog. A model still held afterwards is destroyed.
void ShowDialogModel(const char* dialog,
                     std::unique_ptr<ui::DialogModel> model,
                     content::WebContents* contents,
                     const url::Origin& origin,
                     halvex::ShellFileSystemAccessKind kind) {
  // Product hook.
  if (halvex::ShowShellFileSystemAccessDialog(model, contents, origin, kind)) {
    // A question the shell has taken leaves no platform dialog record.
    return;
  }
  // The hook was given the unique_ptr itself rather than a copy, so it could have emptied it even
  // when it answered false. The title is therefore read behind a null test: an emptied pointer is
  // recorded with an empty title and "model=none".
  RecordPlatformDialogShown(
      dialog, contents,
      {"origin=" + origin.Serialize(),
       "title=" + base::UTF16ToUTF8(model ? model->title() : u""),
       std::string("model=") + (model ? "held" : "none")});
  model.reset();
}

// Runs `callback` once with the answer of whichever button is used; a
// dialog closed without a button gets `dismissed`.
template <typename Answer>
struct OneAnswer {
  // Empty once an answer has been given, which is how Run knows that it has already answered.
  base::OnceCallback<void(Answer)> callback;
  void Run(Answer answer) {
    // Running a OnceCallback through std::move empties it, so a second answer fails this test and
    // is dropped. A callback that was null from the start is skipped in the same way.
    if (callback) {
      std::move(callback).Run(answer);
    }
  }
};

// Both buttons and the closing notice need the same move-only callback, so they share one
// OneAnswer instead of each holding it. If Cancel is pressed on the permission question, the
// callback gets kDenied; the closing notice that follows brings kDismissed, finds the callback
// empty and changes nothing.
template <typename Answer>
std::unique_ptr<ui::DialogModel> BuildModel(
    std::u16string title,
    std::u16string ok_label,
    Answer accepted,
    Answer refused,
    Answer dismissed,
    base::OnceCallback<void(Answer)> callback) {
  // Each bound closure holds a reference, so the state lives until the last closure is gone,
  // whichever order they are released in.
  auto answer = std::make_shared<OneAnswer<Answer>>();
  answer->callback = std::move(callback);
  // Captures nothing, as base::BindOnce requires of a lambda; the state and the value are bound as
  // arguments instead.
  auto run = [](std::shared_ptr<OneAnswer<Answer>> answer, Answer value) {
    answer->Run(value);
  };
  return ui::DialogModel::Builder()
      .SetTitle(std::move(title))
      .AddOkButton(base::BindOnce(run, answer, accepted), std::move(ok_label))
      .AddCancelButton(base::BindOnce(run, answer, refused))
      .SetDialogDestroyingCallback(base::BindOnce(run, answer, dismissed))
      .Build();
}

}  // namespace

FileSystemAccessPermissionRequest::FileSystemAccessPermissionRequest() =
    default;
FileSystemAccessPermissionRequest::FileSystemAccessPermissionRequest(
    const FileSystemAccessPermissionRequest&) = default;
FileSystemAccessPermissionRequest::~FileSystemAccessPermissionRequest() =
    default;

void ShowFileSystemAccessPermissionDialog(
    const FileSystemAccessPermissionRequest& request,
    FileSystemAccessPermissionCallback callback,
    content::WebContents* contents) {
  // The first entry decides the wording, the button and the kind given to the shell. With kWrite
  // or kReadWrite the user sees "Let site edit files?" with "Allow edit", and the shell gets
  // kEdit. With kRead or an empty list it is the view question and kView.
  const bool write = !request.file_request_data.empty() &&
                     request.file_request_data.front().access !=
                         FileSystemAccessPermissionRequest::Access::kRead;
  // Refusing and closing are kept apart here, unlike in the two yes-or-no questions below.
  auto model = BuildModel<FileSystemAccessPermissionAction>(
      write ? u"Let site edit files?" : u"Let site view files?",
      write ? u"Allow edit" : u"View files",
      FileSystemAccessPermissionAction::kGranted,
      FileSystemAccessPermissionAction::kDenied,
      FileSystemAccessPermissionAction::kDismissed, std::move(callback));
  ShowDialogModel("FileSystemAccessPermissionDialog", std::move(model),
                  contents, request.origin,
                  write ? halvex::ShellFileSystemAccessKind::kEdit
                        : halvex::ShellFileSystemAccessKind::kView);
}

void ShowFileSystemAccessRestrictedDirectoryDialog(
    const url::Origin& origin,
    base::OnceCallback<void(bool choose_other)> callback,
    content::WebContents* contents) {
  // Cancelling and closing both answer false, so the caller can't tell them apart; only "Choose
  // another" answers true.
  auto model = BuildModel<bool>(u"Can't open this folder", u"Choose another",
                                true, false, false, std::move(callback));
  ShowDialogModel("FileSystemAccessRestrictedDirectoryDialog", std::move(model),
                  contents, origin,
                  halvex::ShellFileSystemAccessKind::kOpenRestricted);
}

void ShowFileSystemAccessDangerousFileDialog(
    const url::Origin& origin,
    const base::FilePath& path,
    base::OnceCallback<void(bool save)> callback,
    content::WebContents* contents) {
  // Only the last path component is shown: for "/home/u/setup.sh" the title is "Save setup.sh?".
  // Closing the dialog counts as not saving.
  auto model = BuildModel<bool>(
      u"Save " + base::UTF8ToUTF16(path.BaseName().value()) + u"?", u"Save",
      true, false, false, std::move(callback));
  ShowDialogModel("FileSystemAccessDangerousFileDialog", std::move(model),
                  contents, origin,
                  halvex::ShellFileSystemAccessKind::kSaveDangerous);
}
