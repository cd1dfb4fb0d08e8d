// An HTTP authentication prompt of a page, shown as a page dialog with a
// user-name and a password field.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_LOGIN_HANDLER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_LOGIN_HANDLER_H_

#include <memory>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/login/login_handler.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// Gives the answer of CanShowPageDialog; the tests expect false for a page added without a window
// and while kHalvexOneWindow is off.
bool CanShowShellLoginDialog(content::WebContents* contents);

class ShellLoginHandler : public LoginHandler {
 public:
  static std::unique_ptr<LoginHandler> Create(
      const net::AuthChallengeInfo& auth_info,
      content::WebContents* web_contents,
      LoginAuthRequiredCallback auth_required_callback);

  ~ShellLoginHandler() override;

 protected:
  // LoginHandler:
  bool BuildViewImpl(const std::u16string& authority,
                     const std::u16string& explanation,
                     LoginModelData* login_model_data) override;
  void CloseDialog() override;

 private:
  ShellLoginHandler(const net::AuthChallengeInfo& auth_info,
                    content::WebContents* web_contents,
                    LoginAuthRequiredCallback auth_required_callback);

  void OnAnswer(const ShellPageDialogAnswer& answer);

  // Set while a dialog is posted, and the sign by which a second BuildViewImpl call refuses.
  // Destroying it withdraws the dialog.
  std::unique_ptr<ShellPageDialogEntry> entry_;
  // Runs its closure in CloseDialog or on destruction, whichever comes first, and not twice.
  base::ScopedClosureRunner tab_modal_tracker_;
  // Declared last so that it is destroyed first, before the members a callback would use.
  base::WeakPtrFactory<ShellLoginHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_LOGIN_HANDLER_H_
