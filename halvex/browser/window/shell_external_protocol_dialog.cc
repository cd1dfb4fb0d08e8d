/*
 * Puts up a card on the page that asks whether a link may go to an application, then carries out
 * the answer. ShowShellExternalProtocolDialog creates the dialog object and gives up ownership
 * once Show has posted the card; from then on the object deletes itself in OnAnswer or Abandon.
 * Declining the card, losing the page and leaving the site all end in Abandon, so a launch happens
 * only on accept. A false return means that no card is up and nothing was counted.
 */
#include "halvex/browser/window/shell_external_protocol_dialog.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/external_protocol/external_protocol_handler.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/grit/generated_resources.h"
#include "components/prefs/pref_service.h"
#include "components/url_formatter/elide_url.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_dialog_model.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/text/text_elider.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

bool ShowShellExternalProtocolDialog(
    content::WebContents* page,
    const GURL& url,
    const std::u16string& application_name,
    const std::optional<url::Origin>& initiating_origin,
    base::WeakPtr<content::RenderFrameHost> initiator_document) {
  if (!CanShowPageDialog(page)) {
    return false;
  }
  auto dialog = std::make_unique<ShellExternalProtocolDialog>(
      page, url, initiating_origin, std::move(initiator_document));
  // Until this succeeds the unique_ptr still owns the dialog, so a failed post destroys it here
  // without recording an answer.
  if (!dialog->Show(application_name)) {
    return false;
  }
  dialog.release();  // Owns itself until answered or abandoned.
  return true;
}

ShellExternalProtocolDialog::ShellExternalProtocolDialog(
    content::WebContents* page,
    const GURL& url,
    const std::optional<url::Origin>& initiating_origin,
    base::WeakPtr<content::RenderFrameHost> initiator_document)
    : content::WebContentsObserver(page),
      url_(url),
      initiating_origin_(initiating_origin),
      initiator_document_(std::move(initiator_document)) {}

ShellExternalProtocolDialog::~ShellExternalProtocolDialog() {
  // Weak pointers go first: should dropping the entry still deliver an answer, it finds no object
  // instead of one that is half destroyed.
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
}

bool ShellExternalProtocolDialog::Show(const std::u16string& application_name) {
  content::WebContents* page = web_contents();
  // The limit counts UTF-16 units and includes the ellipsis: a name of 40 letters keeps 31 and
  // gains the ellipsis. Title, body and button share this cut name.
  const std::u16string app =
      gfx::TruncateString(application_name, kExternalProtocolAppNameMaxLength,
                          gfx::CHARACTER_BREAK);
  const std::u16string site =
      initiating_origin_ ? PageDialogSiteText(page, *initiating_origin_)
                         : PageDialogOriginText(page);

  ShellPageDialog dialog;
  dialog.layout = 1;
  SetPageDialogIcon(page, &dialog);
  dialog.origin = ReplacePageDialogPlaceholder(
      Localized(u"{name} wants to open an app", u"{name} 想打开应用"),
      u"{name}", site);
  dialog.title = l10n_util::GetStringFUTF16(IDS_EXTERNAL_PROTOCOL_TITLE, app);
  dialog.body = ReplacePageDialogPlaceholder(
      Localized(u"This link will be handed to {name}.",
                u"这个链接会交给 {name} 处理。"),
      u"{name}", app);
  Profile* profile = Profile::FromBrowserContext(page->GetBrowserContext());
  if (profile &&
      profile->GetPrefs()->GetBoolean(
          prefs::kExternalProtocolDialogShowAlwaysOpenCheckbox) &&
      initiating_origin_ &&
      network::IsOriginPotentiallyTrustworthy(*initiating_origin_)) {
    dialog.checkbox = l10n_util::GetStringFUTF16(
        IDS_EXTERNAL_PROTOCOL_CHECKBOX_PER_APP_TEXT,
        url_formatter::FormatOriginForSecurityDisplay(
            *initiating_origin_,
            url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC));
  }
  dialog.accept =
      l10n_util::GetStringFUTF16(IDS_EXTERNAL_PROTOCOL_OK_BUTTON_TEXT, app);
  dialog.cancel = l10n_util::GetStringUTF16(IDS_APP_CANCEL);
  entry_ = PostPageDialog(page, dialog,
                          base::BindOnce(&ShellExternalProtocolDialog::OnAnswer,
                                         weak_factory_.GetWeakPtr()));
  if (!entry_) {
    return false;
  }
  // With the guard set, an accept pressed as soon as the card appears is ignored and the card
  // stays up.
  entry_->accept_guard = true;
  return true;
}

void ShellExternalProtocolDialog::WebContentsDestroyed() {
  Abandon();
}

void ShellExternalProtocolDialog::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Moves within the site keep the card; only a main frame that goes to another site drops it.
  if (IsCrossSiteMainFrameNavigation(navigation)) {
    Abandon();
  }
}

void ShellExternalProtocolDialog::Abandon() {
  ExternalProtocolHandler::RecordHandleStateMetrics(
      false, ExternalProtocolHandler::BLOCK);
  delete this;
}

void ShellExternalProtocolDialog::OnAnswer(
    const ShellPageDialogAnswer& answer) {
  if (!answer.accept) {
    Abandon();
    return;
  }
  // The checked flag separates a one-time launch from one that is also remembered.
  ExternalProtocolHandler::RecordHandleStateMetrics(
      answer.checked, ExternalProtocolHandler::DONT_BLOCK);
  if (content::WebContents* page = web_contents()) {
    if (answer.checked && initiating_origin_) {
      ExternalProtocolHandler::SetBlockState(
          url_.scheme(), *initiating_origin_,
          ExternalProtocolHandler::DONT_BLOCK,
          Profile::FromBrowserContext(page->GetBrowserContext()));
    }
    // The very address the dialog named goes to the application.
    ExternalProtocolHandler::LaunchUrlWithoutSecurityCheck(url_, page,
                                                           initiator_document_);
  }
  delete this;
}

}  // namespace halvex
