/*
 * Answers an HTTP authentication challenge through one callback that runs at most once. Create
 * picks the handler, ShowLoginPrompt words the challenge and has the subclass build the view, and
 * an answer, a cancellation or the loss of the page all end in Finish. Living handlers sit in one
 * shared list, which CancelAuth walks to end others waiting on the same challenge. The callback
 * may free its handler, so nothing after Finish may read a member.
 */
#include "chrome/browser/ui/login/login_handler.h"

#include <algorithm>
#include <vector>

#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/grit/generated_resources.h"
#include "components/url_formatter/elide_url.h"
// Product hook: the shell window's login page dialog.
#include "halvex/browser/window/shell_login_handler.h"

namespace {

// The list does not own the handlers. It is never destroyed, so a handler that goes late in
// shutdown can still take itself off.
std::vector<LoginHandler*>& LiveHandlers() {
  static base::NoDestructor<std::vector<LoginHandler*>> handlers;
  return *handlers;
}

// Only these four fields count, so two tabs asked by the same server for the same realm and scheme
// match.
bool SameChallenge(const net::AuthChallengeInfo& a,
                   const net::AuthChallengeInfo& b) {
  return a.is_proxy == b.is_proxy && a.challenger == b.challenger &&
         a.scheme == b.scheme && a.realm == b.realm;
}

// The platform's own handler: its view is the platform's login dialog.
class PlatformLoginHandler : public LoginHandler {
 public:
  using LoginHandler::LoginHandler;
  ~PlatformLoginHandler() override = default;

 protected:
  bool BuildViewImpl(const std::u16string& authority,
                     const std::u16string& explanation,
                     LoginModelData* login_model_data) override {
    // Only the texts are recorded. Returning true leaves the request open until SetAuth or
    // CancelAuth ends it.
    RecordPlatformDialogShown(
        "LoginHandler", web_contents(),
        {"authority=" + base::UTF16ToUTF8(authority),
         "explanation=" + base::UTF16ToUTF8(explanation)});
    return true;
  }
  void CloseDialog() override {}
};

}  // namespace

// static
std::unique_ptr<LoginHandler> LoginHandler::Create(
    const net::AuthChallengeInfo& auth_info,
    content::WebContents* web_contents,
    LoginAuthRequiredCallback auth_required_callback) {
  // Product hook: the shell window asks in a page dialog.
  if (halvex::CanShowShellLoginDialog(web_contents)) {
    return halvex::ShellLoginHandler::Create(auth_info, web_contents,
                                             std::move(auth_required_callback));
  }
  return std::make_unique<PlatformLoginHandler>(
      auth_info, web_contents, std::move(auth_required_callback));
}

LoginHandler::LoginHandler(const net::AuthChallengeInfo& auth_info,
                           content::WebContents* web_contents,
                           LoginAuthRequiredCallback auth_required_callback)
    : content::WebContentsObserver(web_contents),
      auth_info_(auth_info),
      web_contents_(web_contents ? web_contents->GetWeakPtr() : nullptr),
      auth_required_callback_(std::move(auth_required_callback)) {
  LiveHandlers().push_back(this);
}

LoginHandler::~LoginHandler() {
  // CancelAuth takes a listed pointer as a living handler, so each one must leave the list here.
  std::vector<LoginHandler*>& handlers = LiveHandlers();
  handlers.erase(std::remove(handlers.begin(), handlers.end(), this),
                 handlers.end());
}

void LoginHandler::WebContentsDestroyed() {
  // Observing stops first, because the callback run by CancelAuth may free this handler.
  Observe(nullptr);
  CancelAuth(/*notify_others=*/false);
}

void LoginHandler::ShowLoginPrompt() {
  std::u16string authority;
  std::u16string explanation;
  const url::Origin& challenger = auth_info_.challenger;
  if (auth_info_.is_proxy) {
    authority = l10n_util::GetStringFUTF16(
        IDS_LOGIN_DIALOG_PROXY_AUTHORITY,
        url_formatter::FormatOriginForSecurityDisplay(
            challenger, url_formatter::SchemeDisplay::SHOW));
  } else {
    authority = url_formatter::FormatOriginForSecurityDisplay(
        challenger, url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC);
    if (!challenger.opaque() && challenger.scheme() != "https") {
      explanation = l10n_util::GetStringUTF16(IDS_LOGIN_DIALOG_NOT_PRIVATE);
    }
  }
  LoginModelData model_data;
  if (!BuildViewImpl(authority, explanation, &model_data)) {
    // This reaches CloseDialog although no view was shown, so subclasses must accept that call.
    CancelAuth(/*notify_others=*/false);
  }
}

void LoginHandler::SetAuth(const std::u16string& username,
                           const std::u16string& password) {
  Finish(net::AuthCredentials{username, password});
}

void LoginHandler::CancelAuth(bool notify_others) {
  if (handled_) {
    return;
  }
  // Copied because Finish may free this handler, and the loop below still needs the challenge.
  net::AuthChallengeInfo challenge = auth_info_;
  Finish(std::nullopt);
  if (!notify_others) {
    return;
  }
  // Walks a copy, since handlers freed during the loop erase themselves from the live list.
  std::vector<LoginHandler*> others = LiveHandlers();
  for (LoginHandler* other : others) {
    // A cancelled handler may free others; act only on those still alive.
    std::vector<LoginHandler*>& live = LiveHandlers();
    if (other == this ||
        std::find(live.begin(), live.end(), other) == live.end()) {
      continue;
    }
    if (SameChallenge(other->auth_info_, challenge)) {
      // Passing false keeps each cancelled handler from starting a walk of its own.
      other->CancelAuth(/*notify_others=*/false);
    }
  }
}

void LoginHandler::Finish(
    const std::optional<net::AuthCredentials>& credentials) {
  if (handled_) {
    return;
  }
  // Set before the view closes and the callback runs, so a call back into SetAuth or CancelAuth
  // from either returns at once.
  handled_ = true;
  CloseDialog();
  if (auth_required_callback_) {
    std::move(auth_required_callback_).Run(credentials);
  }
}
