// The dialog of a WebAuthn request (the passkey and security-key sheet).
#ifndef CHROME_BROWSER_UI_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_H_
#define CHROME_BROWSER_UI_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_H_

#include <memory>

#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"

namespace content {
class WebContents;
}

// The dialog for `model`'s request from `web_contents`: the shell window's
// when it takes the request, else the platform's own when the tab can show
// tab-modal dialogs, else none.
std::unique_ptr<AuthenticatorRequestDialogModel::DialogUI>
ShowAuthenticatorRequestDialog(content::WebContents* web_contents,
                               AuthenticatorRequestDialogModel* model);

#endif  // CHROME_BROWSER_UI_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_H_
