#include "chrome/browser/ui/webauthn/authenticator_request_dialog.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "content/public/browser/web_contents.h"
// Product hook: the shell window's passkey dialog.
#include "halvex/browser/window/shell_passkey_dialog.h"

namespace {

// The platform's sheet; it draws nothing here.
class PlatformAuthenticatorRequestDialog
    : public AuthenticatorRequestDialogModel::DialogUI {};

}  // namespace

std::unique_ptr<AuthenticatorRequestDialogModel::DialogUI>
ShowAuthenticatorRequestDialog(content::WebContents* web_contents,
                               AuthenticatorRequestDialogModel* model) {
  // Product hook: the shell window shows the request's steps.
  if (auto shell_dialog =
          halvex::ShellPasskeyDialog::Create(web_contents, model)) {
    return shell_dialog;
  }
  if (!web_contents || !chrome::FindBrowserWithTab(web_contents)) {
    return nullptr;
  }
  RecordPlatformDialogShown(
      "AuthenticatorRequestDialog", web_contents,
      {"step=" + base::NumberToString(static_cast<int>(model->step()))});
  return std::make_unique<PlatformAuthenticatorRequestDialog>();
}
