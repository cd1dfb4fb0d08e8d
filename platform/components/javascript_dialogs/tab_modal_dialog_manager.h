// The page's alert, confirm and prompt, one at a time: the manager makes
// the dialog view through the view factory (the toolkit's tab-modal dialog),
// answers the page when the view closes, and cancels the dialog when the
// page navigates to a new document.
#ifndef COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_MANAGER_H_
#define COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_MANAGER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/javascript_dialogs/tab_modal_dialog_view.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "content/public/common/javascript_dialog_type.h"

namespace javascript_dialogs {

class TabModalDialogManager
    : public content::WebContentsUserData<TabModalDialogManager>,
      public content::WebContentsObserver {
 public:
  using DialogClosedCallback =
      base::OnceCallback<void(bool success, const std::u16string& input)>;
  // Makes the view of a dialog; the view owns itself and runs one of the
  // two callbacks unless it is closed without them.
  using ViewFactory = base::RepeatingCallback<base::WeakPtr<TabModalDialogView>(
      content::WebContents* contents,
      const std::u16string& title,
      content::JavaScriptDialogType type,
      const std::u16string& message,
      const std::u16string& default_prompt,
      DialogClosedCallback dialog_callback,
      base::OnceClosure force_closed_callback)>;
  static void SetViewFactory(ViewFactory factory);

  ~TabModalDialogManager() override;

  // The page asks; `callback` gets the answer. While a dialog is open, or
  // without a view factory, the page hears (false, empty) at once.
  void RunJavaScriptDialog(const GURL& origin_url,
                           content::JavaScriptDialogType type,
                           const std::u16string& message,
                           const std::u16string& default_prompt,
                           DialogClosedCallback callback);
  // Withdraws the open dialog; the page hears (false, empty).
  void CancelDialogs();
  bool HasOpenDialog() const { return !!view_; }
  // What the open dialog's text field holds.
  std::u16string GetUserInput() const;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  friend class content::WebContentsUserData<TabModalDialogManager>;
  explicit TabModalDialogManager(content::WebContents* contents);

  void OnDialogClosed(bool success, const std::u16string& input);

  base::WeakPtr<TabModalDialogView> view_;
  DialogClosedCallback page_callback_;
  base::WeakPtrFactory<TabModalDialogManager> weak_factory_{this};
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace javascript_dialogs

#endif  // COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_MANAGER_H_
