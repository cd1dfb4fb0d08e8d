/*
 * Shows a page's alert, confirm or prompt as a card and reports the outcome to the platform.
 * `Post` creates a dialog that owns itself and ends in one of four ways: an answer, a forced
 * close, the page's destruction, or withdrawal by the platform. An answer runs the dialog
 * callback, the next two run the forced-close callback, and a withdrawal runs neither. Posted
 * tasks and the card hold weak pointers, so whatever arrives after the end is dropped. Per-page
 * state carries the suppress choice from one dialog to the next.
 */
#include "halvex/browser/window/shell_javascript_dialog.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/strings/grit/components_strings.h"
#include "content/public/browser/web_contents_user_data.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

namespace {

// Per page: whether a dialog was answered since the page last changed, and
// whether the user asked to suppress further dialogs.
class ShellJavaScriptDialogState
    : public content::WebContentsUserData<ShellJavaScriptDialogState>,
      public content::WebContentsObserver {
 public:
  ~ShellJavaScriptDialogState() override = default;

  // Set by any answer, a cancel included; from then on the page's dialogs offer the suppress
  // checkbox.
  bool has_shown_dialog = false;
  bool suppress_dialogs = false;

  // content::WebContentsObserver:
  void PrimaryPageChanged(content::Page& page) override {
    has_shown_dialog = false;
    suppress_dialogs = false;
  }

 private:
  friend class content::WebContentsUserData<ShellJavaScriptDialogState>;
  explicit ShellJavaScriptDialogState(content::WebContents* contents)
      : content::WebContentsUserData<ShellJavaScriptDialogState>(*contents),
        content::WebContentsObserver(contents) {}
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShellJavaScriptDialogState);

}  // namespace

bool CanShowShellJavaScriptDialog(content::WebContents* contents) {
  return CanShowPageDialog(contents);
}

std::optional<bool> IsWebContentsForemostInShell(
    content::WebContents* contents) {
  if (!CanShowPageDialog(contents)) {
    return std::nullopt;
  }
  ShellPageDialogWindows* windows = ShellPageDialogWindows::Get();
  std::optional<ShellPageDialogWindow*> last =
      windows ? windows->GetLastActiveWindow() : std::nullopt;
  // Either layer may be empty: no last active window known, or a known one that is null. Both give
  // false, since nullopt is kept for pages that cannot show page dialogs.
  if (!last || !*last) {
    return false;
  }
  const std::vector<content::WebContents*> visible =
      (*last)->GetVisiblePageContents();
  return std::find(visible.begin(), visible.end(), contents) != visible.end();
}

// The modal state starts here, before any card exists, so even a suppressed dialog has to undo it.
// Each way of ending runs `modal_ui_`.
ShellJavaScriptDialog::ShellJavaScriptDialog(
    content::WebContents* contents,
    DialogClosedCallback dialog_callback,
    base::OnceClosure force_closed_callback)
    : content::WebContentsObserver(contents),
      contents_(contents->GetWeakPtr()),
      dialog_callback_(std::move(dialog_callback)),
      force_closed_callback_(std::move(force_closed_callback)),
      modal_ui_(ShowPageDialogTabModalUI(contents)) {}

ShellJavaScriptDialog::~ShellJavaScriptDialog() = default;

// static
base::WeakPtr<ShellJavaScriptDialog> ShellJavaScriptDialog::Post(
    content::WebContents* contents,
    const std::u16string& title,
    content::JavaScriptDialogType type,
    const std::u16string& message,
    const std::u16string& default_prompt,
    DialogClosedCallback dialog_callback,
    base::OnceClosure force_closed_callback) {
  auto* dialog = new ShellJavaScriptDialog(contents, std::move(dialog_callback),
                                           std::move(force_closed_callback));
  base::WeakPtr<ShellJavaScriptDialog> weak =
      dialog->weak_factory_.GetWeakPtr();
  ShellJavaScriptDialogState* state =
      ShellJavaScriptDialogState::GetOrCreateForWebContents(contents);
  // The default answer stands for a cancel with empty text. It is posted rather than run here, so
  // the caller holds the weak pointer before its callback runs.
  if (state->suppress_dialogs) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ShellJavaScriptDialog::OnAnswer, weak,
                                  ShellPageDialogAnswer()));
    return weak;
  }

  ShellPageDialog record;
  record.layout = 0;
  record.origin = title;
  SetPageDialogIcon(contents, &record);
  record.body = message;
  record.has_text = type == content::JAVASCRIPT_DIALOG_TYPE_PROMPT;
  record.text = default_prompt;
  if (state->has_shown_dialog) {
    record.checkbox =
        l10n_util::GetStringUTF16(IDS_JAVASCRIPT_MESSAGEBOX_SUPPRESS_OPTION);
    record.checkbox_checked = false;
  }
  record.accept = l10n_util::GetStringUTF16(IDS_APP_OK);
  // An alert has no cancel button, but Escape can still end it, and that reports false.
  if (type != content::JAVASCRIPT_DIALOG_TYPE_ALERT) {
    record.cancel = l10n_util::GetStringUTF16(IDS_APP_CANCEL);
  }
  dialog->entry_ = PostPageDialog(
      contents, record, base::BindOnce(&ShellJavaScriptDialog::OnAnswer, weak));
  // No card could be posted. The platform gets a forced close, not an answer nobody gave, and gets
  // it from a task, after this call has returned.
  if (!dialog->entry_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ShellJavaScriptDialog::ForceClose, weak));
  }
  return weak;
}

void ShellJavaScriptDialog::CloseDialogWithoutCallback() {
  // Stops observing first, so that the page's destruction before the posted deletion cannot end
  // the dialog a second time.
  Observe(nullptr);
  dialog_callback_.Reset();
  force_closed_callback_.Reset();
  entry_.reset();
  modal_ui_.RunAndReset();
  DeleteSoon(FROM_HERE);
}

// The live text of the card, typed changes included; empty once the card has gone.
std::u16string ShellJavaScriptDialog::GetUserInput() {
  return entry_ ? entry_->GetText() : std::u16string();
}

void ShellJavaScriptDialog::WebContentsDestroyed() {
  // The card and the modal state go before the platform hears, and the dialog callback is dropped
  // so that only the forced close is reported.
  entry_.reset();
  modal_ui_.RunAndReset();
  dialog_callback_.Reset();
  Observe(nullptr);
  if (force_closed_callback_) {
    std::move(force_closed_callback_).Run();
  }
  DeleteSoon(FROM_HERE);
}

void ShellJavaScriptDialog::OnAnswer(const ShellPageDialogAnswer& answer) {
  if (content::WebContents* contents = contents_.get()) {
    ShellJavaScriptDialogState* state =
        ShellJavaScriptDialogState::GetOrCreateForWebContents(contents);
    state->has_shown_dialog = true;
    if (answer.checked) {
      state->suppress_dialogs = true;
    }
  }
  entry_.reset();
  modal_ui_.RunAndReset();
  force_closed_callback_.Reset();
  // Taken before the callback, which may call `CloseDialogWithoutCallback`. That invalidates the
  // weak pointers and posts the deletion, so `weak` turns null and the object is not deleted
  // twice.
  base::WeakPtr<ShellJavaScriptDialog> weak = weak_factory_.GetWeakPtr();
  if (dialog_callback_) {
    // Text is passed on only with an accept: "typed" followed by Escape reports (false, empty).
    std::move(dialog_callback_)
        .Run(answer.accept, answer.accept ? answer.text : std::u16string());
  }
  // The platform's callback may have withdrawn the dialog already.
  if (weak) {
    delete this;
  }
}

void ShellJavaScriptDialog::ForceClose() {
  modal_ui_.RunAndReset();
  dialog_callback_.Reset();
  if (force_closed_callback_) {
    std::move(force_closed_callback_).Run();
  }
  delete this;
}

void ShellJavaScriptDialog::DeleteSoon(const base::Location& from_here) {
  // The object lives on until the posted deletion runs; invalidating now keeps queued answers and
  // the platform's pointer from reaching it in between.
  weak_factory_.InvalidateWeakPtrs();
  DeletePageDialogObjectSoon(from_here, this);
}

}  // namespace halvex
