// The browser's side of a tab's JavaScript dialogs: whether the tab is
// foremost, and the view of a new alert, confirm or prompt.
#ifndef CHROME_BROWSER_UI_JAVASCRIPT_DIALOGS_JAVASCRIPT_TAB_MODAL_DIALOG_MANAGER_DELEGATE_DESKTOP_H_
#define CHROME_BROWSER_UI_JAVASCRIPT_DIALOGS_JAVASCRIPT_TAB_MODAL_DIALOG_MANAGER_DELEGATE_DESKTOP_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/javascript_dialogs/tab_modal_dialog_manager.h"
#include "components/javascript_dialogs/tab_modal_dialog_view.h"
#include "content/public/common/javascript_dialog_type.h"

namespace content {
class WebContents;
}

// The platform's own tab-modal dialog. It owns itself: answering or closing
// it deletes it.
class JavaScriptTabModalDialogViewViews
    : public javascript_dialogs::TabModalDialogView {
 public:
  using DialogClosedCallback =
      javascript_dialogs::TabModalDialogManager::DialogClosedCallback;

  static base::WeakPtr<JavaScriptTabModalDialogViewViews> Show(
      content::WebContents* contents,
      const std::u16string& title,
      content::JavaScriptDialogType type,
      const std::u16string& message,
      const std::u16string& default_prompt,
      DialogClosedCallback dialog_callback,
      base::OnceClosure force_closed_callback);

  ~JavaScriptTabModalDialogViewViews() override;

  // The user answers.
  void Answer(bool success, const std::u16string& input);
  // The tab goes away with the dialog open.
  void ForceClose();

  // javascript_dialogs::TabModalDialogView:
  void CloseDialogWithoutCallback() override;
  std::u16string GetUserInput() override;

 private:
  JavaScriptTabModalDialogViewViews(const std::u16string& default_prompt,
                                    DialogClosedCallback dialog_callback,
                                    base::OnceClosure force_closed_callback);

  std::u16string input_;
  DialogClosedCallback dialog_callback_;
  base::OnceClosure force_closed_callback_;
  base::WeakPtrFactory<JavaScriptTabModalDialogViewViews> weak_factory_{this};
};

class JavaScriptTabModalDialogManagerDelegateDesktop {
 public:
  explicit JavaScriptTabModalDialogManagerDelegateDesktop(
      content::WebContents* contents);

  // Makes every manager's dialog views through this delegate.
  static void InstallViewFactory();

  // True when the tab is the active tab of the most recently active
  // browser; false without such a browser.
  bool IsWebContentsForemost();

  base::WeakPtr<javascript_dialogs::TabModalDialogView> CreateNewDialog(
      const std::u16string& title,
      content::JavaScriptDialogType type,
      const std::u16string& message,
      const std::u16string& default_prompt,
      javascript_dialogs::TabModalDialogManager::DialogClosedCallback
          dialog_callback,
      base::OnceClosure force_closed_callback);

 private:
  content::WebContents* const contents_;
};

#endif  // CHROME_BROWSER_UI_JAVASCRIPT_DIALOGS_JAVASCRIPT_TAB_MODAL_DIALOG_MANAGER_DELEGATE_DESKTOP_H_
