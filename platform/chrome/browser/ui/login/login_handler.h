// Asks the user for the credentials of one HTTP authentication challenge
// of a page and answers the request: SetAuth or CancelAuth, once. The view
// that asks is made by a subclass (BuildViewImpl) and closed through
// CloseDialog when the request ends.
#ifndef CHROME_BROWSER_UI_LOGIN_LOGIN_HANDLER_H_
#define CHROME_BROWSER_UI_LOGIN_LOGIN_HANDLER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "net/base/auth.h"

class LoginHandler : public content::WebContentsObserver {
 public:
  using LoginAuthRequiredCallback =
      base::OnceCallback<void(const std::optional<net::AuthCredentials>&)>;

  // What the view may offer to fill in (the password manager's form).
  struct LoginModelData {
    std::u16string username;
  };

  LoginHandler(const net::AuthChallengeInfo& auth_info,
               content::WebContents* web_contents,
               LoginAuthRequiredCallback auth_required_callback);
  LoginHandler(const LoginHandler&) = delete;
  LoginHandler& operator=(const LoginHandler&) = delete;
  ~LoginHandler() override;

  // The handler of a challenge of `web_contents`: the shell window's when
  // it can ask, else the platform's own, whose view is the platform's
  // dialog.
  static std::unique_ptr<LoginHandler> Create(
      const net::AuthChallengeInfo& auth_info,
      content::WebContents* web_contents,
      LoginAuthRequiredCallback auth_required_callback);

  // content::WebContentsObserver: a page that goes away cancels its
  // request.
  void WebContentsDestroyed() override;

  // Builds the view for the challenge (the authority and the explanation
  // the platform words) and, when the view refuses, cancels.
  void ShowLoginPrompt();

  // Answers the request with the credentials and closes the view.
  void SetAuth(const std::u16string& username, const std::u16string& password);
  // Answers the request with no credentials and closes the view; with
  // `notify_others`, every other handler waiting for the same challenge
  // is cancelled too.
  void CancelAuth(bool notify_others);

  content::WebContents* web_contents() const { return web_contents_.get(); }
  const net::AuthChallengeInfo& auth_info() const { return auth_info_; }
  bool WasAuthHandled() const { return handled_; }

 protected:
  // Shows the view; false when it could not be shown.
  virtual bool BuildViewImpl(const std::u16string& authority,
                             const std::u16string& explanation,
                             LoginModelData* login_model_data) = 0;
  // Takes the view down.
  virtual void CloseDialog() = 0;

 private:
  void Finish(const std::optional<net::AuthCredentials>& credentials);

  net::AuthChallengeInfo auth_info_;
  base::WeakPtr<content::WebContents> web_contents_;
  LoginAuthRequiredCallback auth_required_callback_;
  bool handled_ = false;
};

#endif  // CHROME_BROWSER_UI_LOGIN_LOGIN_HANDLER_H_
