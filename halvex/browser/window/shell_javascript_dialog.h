// A page's alert, confirm and prompt, shown as a page dialog in place of
// the platform's tab-modal dialog view.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_JAVASCRIPT_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_JAVASCRIPT_DIALOG_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "components/javascript_dialogs/tab_modal_dialog_view.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/javascript_dialog_type.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// Whether the page's JavaScript dialogs are shown as page dialogs.
bool CanShowShellJavaScriptDialog(content::WebContents* contents);

// Empty when the page cannot show page dialogs; else whether `contents` is
// one of the visible pages of the most recently active window, when that is
// a shell window (false otherwise).
std::optional<bool> IsWebContentsForemostInShell(
    content::WebContents* contents);

class ShellJavaScriptDialog : public javascript_dialogs::TabModalDialogView,
                              public content::WebContentsObserver {
 public:
  using DialogClosedCallback =
      base::OnceCallback<void(bool success, const std::u16string& input)>;

  ShellJavaScriptDialog(const ShellJavaScriptDialog&) = delete;
  ShellJavaScriptDialog& operator=(const ShellJavaScriptDialog&) = delete;
  ~ShellJavaScriptDialog() override;

  // Shows the dialog (or answers at once when the page suppressed its
  // dialogs). The dialog owns itself.
  static base::WeakPtr<ShellJavaScriptDialog> Post(
      content::WebContents* contents,
      const std::u16string& title,
      content::JavaScriptDialogType type,
      const std::u16string& message,
      const std::u16string& default_prompt,
      DialogClosedCallback dialog_callback,
      base::OnceClosure force_closed_callback);

  // javascript_dialogs::TabModalDialogView:
  void CloseDialogWithoutCallback() override;
  std::u16string GetUserInput() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  ShellJavaScriptDialog(content::WebContents* contents,
                        DialogClosedCallback dialog_callback,
                        base::OnceClosure force_closed_callback);

  void OnAnswer(const ShellPageDialogAnswer& answer);
  // Runs the forced close and deletes the dialog.
  void ForceClose();
  void DeleteSoon(const base::Location& from_here);

  base::WeakPtr<content::WebContents> contents_;
  DialogClosedCallback dialog_callback_;
  base::OnceClosure force_closed_callback_;
  base::ScopedClosureRunner modal_ui_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  base::WeakPtrFactory<ShellJavaScriptDialog> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_JAVASCRIPT_DIALOG_H_
