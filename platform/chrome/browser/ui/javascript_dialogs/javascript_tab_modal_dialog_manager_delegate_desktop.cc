/*
 * Decides who shows a page's JavaScript dialog. The installed factory makes a brief delegate for
 * the page, which posts the dialog to the shell window if that can show it and otherwise creates a
 * view that records the dialog and waits for an answer. The view owns itself and is reached
 * through a weak pointer; Answer, ForceClose and CloseDialogWithoutCallback each delete it, and
 * they differ in which callback runs, if one does.
 */
#include "chrome/browser/ui/javascript_dialogs/javascript_tab_modal_dialog_manager_delegate_desktop.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
// Product hook: JavaScript dialogs of shell-window tabs are page dialogs.
#include "halvex/browser/window/shell_javascript_dialog.h"

// static
base::WeakPtr<JavaScriptTabModalDialogViewViews>
JavaScriptTabModalDialogViewViews::Show(
    content::WebContents* contents,
    const std::u16string& title,
    content::JavaScriptDialogType type,
    const std::u16string& message,
    const std::u16string& default_prompt,
    DialogClosedCallback dialog_callback,
    base::OnceClosure force_closed_callback) {
  RecordPlatformDialogShown(
      "JavaScriptDialog", contents,
      {"title=" + base::UTF16ToUTF8(title),
       "type=" + std::to_string(static_cast<int>(type)),
       "message=" + base::UTF16ToUTF8(message),
       "default_prompt=" + base::UTF16ToUTF8(default_prompt)});
  // Held by no smart pointer: the view lives until one of its closing methods deletes it. The weak
  // pointer returned below then turns null, so its holder can tell that the dialog is gone.
  auto* view = new JavaScriptTabModalDialogViewViews(
      default_prompt, std::move(dialog_callback),
      std::move(force_closed_callback));
  return view->weak_factory_.GetWeakPtr();
}

JavaScriptTabModalDialogViewViews::JavaScriptTabModalDialogViewViews(
    const std::u16string& default_prompt,
    DialogClosedCallback dialog_callback,
    base::OnceClosure force_closed_callback)
    : input_(default_prompt),
      dialog_callback_(std::move(dialog_callback)),
      force_closed_callback_(std::move(force_closed_callback)) {}

JavaScriptTabModalDialogViewViews::~JavaScriptTabModalDialogViewViews() =
    default;

void JavaScriptTabModalDialogViewViews::Answer(bool success,
                                               const std::u16string& input) {
  // Moved to a local because the member dies with the view. The callback runs after the deletion,
  // so it already finds the weak pointer null. The input is read after the deletion too, so it
  // must not refer to a string inside this view.
  DialogClosedCallback callback = std::move(dialog_callback_);
  delete this;
  if (callback) {
    std::move(callback).Run(success, input);
  }
}

void JavaScriptTabModalDialogViewViews::ForceClose() {
  // Same order as in Answer. The dialog callback is destroyed without being run, so the two
  // callbacks never both run for one view.
  base::OnceClosure callback = std::move(force_closed_callback_);
  delete this;
  if (callback) {
    std::move(callback).Run();
  }
}

// Both callbacks are dropped unrun; this is for a caller that already knows the outcome.
void JavaScriptTabModalDialogViewViews::CloseDialogWithoutCallback() {
  delete this;
}

std::u16string JavaScriptTabModalDialogViewViews::GetUserInput() {
  // Starts as the default prompt. It is returned by value, so the text outlives the view.
  return input_;
}

JavaScriptTabModalDialogManagerDelegateDesktop::
    JavaScriptTabModalDialogManagerDelegateDesktop(
        content::WebContents* contents)
    : contents_(contents) {}

// static
void JavaScriptTabModalDialogManagerDelegateDesktop::InstallViewFactory() {
  javascript_dialogs::TabModalDialogManager::SetViewFactory(base::BindRepeating(
      [](content::WebContents* contents, const std::u16string& title,
         content::JavaScriptDialogType type, const std::u16string& message,
         const std::u16string& default_prompt,
         javascript_dialogs::TabModalDialogManager::DialogClosedCallback
             dialog_callback,
         base::OnceClosure force_closed_callback) {
        // The delegate is a temporary that is gone when this statement ends, so CreateNewDialog
        // must not hand out pointers to it; it passes on the page instead.
        return JavaScriptTabModalDialogManagerDelegateDesktop(contents)
            .CreateNewDialog(title, type, message, default_prompt,
                             std::move(dialog_callback),
                             std::move(force_closed_callback));
      }));
}

bool JavaScriptTabModalDialogManagerDelegateDesktop::IsWebContentsForemost() {
  // Product hook: a shell window knows which of its panes are in front.
  if (std::optional<bool> foremost =
          halvex::IsWebContentsForemostInShell(contents_)) {
    // A shell answer of false is final too. Only an empty optional, meaning no answer from the
    // shell, goes on to the browser windows.
    return *foremost;
  }
  // Being the active tab of its own window is not enough: that window must also be the last active
  // one. With no browser window the answer is false.
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  return browser &&
         browser->tab_strip_model()->GetActiveWebContents() == contents_;
}

base::WeakPtr<javascript_dialogs::TabModalDialogView>
JavaScriptTabModalDialogManagerDelegateDesktop::CreateNewDialog(
    const std::u16string& title,
    content::JavaScriptDialogType type,
    const std::u16string& message,
    const std::u16string& default_prompt,
    javascript_dialogs::TabModalDialogManager::DialogClosedCallback
        dialog_callback,
    base::OnceClosure force_closed_callback) {
  // Product hook: offered to the shell window first.
  if (halvex::CanShowShellJavaScriptDialog(contents_)) {
    // The two callbacks can only be moved once, so the choice is made by the test above, before
    // either path takes them.
    return halvex::ShellJavaScriptDialog::Post(
        contents_, title, type, message, default_prompt,
        std::move(dialog_callback), std::move(force_closed_callback));
  }
  return JavaScriptTabModalDialogViewViews::Show(
      contents_, title, type, message, default_prompt,
      std::move(dialog_callback), std::move(force_closed_callback));
}
