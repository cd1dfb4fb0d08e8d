/*
 * Shows an HTTP or proxy authentication challenge as a page dialog and hands the user's answer to
 * LoginHandler. BuildViewImpl fills one record and posts it with a callback bound to a weak
 * pointer, and the returned entry stands for the posted dialog. OnAnswer then ends in SetAuth or
 * CancelAuth. CloseDialog and the destructor both cut the weak pointers before they drop the
 * entry, so a late answer finds no handler.
 */
#include "halvex/browser/window/shell_login_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/strings/grit/components_strings.h"
#include "components/url_formatter/elide_url.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

bool CanShowShellLoginDialog(content::WebContents* contents) {
  return CanShowPageDialog(contents);
}

// static
std::unique_ptr<LoginHandler> ShellLoginHandler::Create(
    const net::AuthChallengeInfo& auth_info,
    content::WebContents* web_contents,
    LoginAuthRequiredCallback auth_required_callback) {
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<LoginHandler>(new ShellLoginHandler(
      auth_info, web_contents, std::move(auth_required_callback)));
}

ShellLoginHandler::ShellLoginHandler(
    const net::AuthChallengeInfo& auth_info,
    content::WebContents* web_contents,
    LoginAuthRequiredCallback auth_required_callback)
    : LoginHandler(auth_info, web_contents, std::move(auth_required_callback)),
      tab_modal_tracker_(ShowPageDialogTabModalUI(web_contents)) {}

ShellLoginHandler::~ShellLoginHandler() {
  // Comes before the reset so that an answer still on its way can't reach OnAnswer during
  // destruction.
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
}

bool ShellLoginHandler::BuildViewImpl(const std::u16string& authority,
                                      const std::u16string& explanation,
                                      LoginModelData* login_model_data) {
  content::WebContents* contents = web_contents();
  // A held entry means a prompt is already posted; returning false refuses the second one.
  if (!contents || entry_) {
    return false;
  }
  const net::AuthChallengeInfo& info = auth_info();
  std::u16string name = url_formatter::FormatOriginForSecurityDisplay(
      info.challenger, info.is_proxy
                           ? url_formatter::SchemeDisplay::SHOW
                           : url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC);
  if (name.empty()) {
    name = PageDialogOriginText(contents);
  }
  ShellPageDialog record;
  record.layout = 1;
  SetPageDialogIcon(contents, &record);
  record.origin = ReplacePageDialogPlaceholder(
      Localized(u"{name} wants you to sign in", u"{name} 要求登录"), u"{name}",
      name);
  record.title = l10n_util::GetStringUTF16(IDS_LOGIN_DIALOG_TITLE);
  // A proxy's authority text is used as the whole sentence; a site's is put into the description
  // string.
  record.body = info.is_proxy ? authority
                              : l10n_util::GetStringFUTF16(
                                    IDS_LOGIN_DIALOG_DESCRIPTION, authority);
  if (!explanation.empty()) {
    record.body += u"\n";
    record.body += explanation;
  }
  record.has_text = true;
  record.text_label =
      l10n_util::GetStringUTF16(IDS_LOGIN_DIALOG_USERNAME_FIELD);
  record.has_password = true;
  record.password_label =
      l10n_util::GetStringUTF16(IDS_LOGIN_DIALOG_PASSWORD_FIELD);
  record.accept = l10n_util::GetStringUTF16(IDS_LOGIN_DIALOG_OK_BUTTON_LABEL);
  record.cancel = l10n_util::GetStringUTF16(IDS_APP_CANCEL);
  entry_ = PostPageDialog(
      contents, record,
      base::BindOnce(&ShellLoginHandler::OnAnswer, weak_factory_.GetWeakPtr()));
  // False when posting gave no entry.
  return !!entry_;
}

void ShellLoginHandler::CloseDialog() {
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  tab_modal_tracker_.RunAndReset();
}

void ShellLoginHandler::OnAnswer(const ShellPageDialogAnswer& answer) {
  if (!answer.accept) {
    CancelAuth(/*notify_others=*/true);
    return;
  }
  // Empty strings are passed on too, since accepting decides the outcome and not the text.
  SetAuth(answer.text, answer.password);
}

}  // namespace halvex
