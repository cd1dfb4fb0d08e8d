/*
 * Asks the user for a client certificate in a page dialog and hands the choice to the
 * SSLClientAuthObserver base. The show function allocates a selector that owns itself: it starts
 * observing, then posts the dialog. A refusal or cancellation reports no certificate and goes
 * through Close, which schedules deletion. An accepted row instead starts a wait for the private
 * key, and OnKey reports the pair and deletes the selector. finished_ keeps the dialog's answer
 * and the platform's cancel from both settling the request.
 */
#include "halvex/browser/window/shell_client_certificate_selector.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/certificate_viewer.h"
#include "chrome/grit/generated_resources.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

bool CanShowShellClientCertificateSelector(content::WebContents* contents) {
  return CanShowPageDialog(contents);
}

base::OnceClosure ShowShellClientCertificateSelector(
    content::WebContents* page,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    net::ClientCertIdentityList identities,
    std::unique_ptr<content::ClientCertificateDelegate> delegate) {
  auto* selector = new ShellClientCertificateSelector(
      page, std::move(cert_request_info), std::move(identities),
      std::move(delegate));
  selector->StartObserving();
  return selector->Post();
}

ShellClientCertificateSelector::ShellClientCertificateSelector(
    content::WebContents* page,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    net::ClientCertIdentityList identities,
    std::unique_ptr<content::ClientCertificateDelegate> delegate)
    : SSLClientAuthObserver(page->GetBrowserContext(),
                            std::move(cert_request_info),
                            std::move(delegate)),
      content::WebContentsObserver(page),
      identities_(std::move(identities)) {}

// Close does not run on the OnKey path, so the page may still be observed when this starts.
ShellClientCertificateSelector::~ShellClientCertificateSelector() {
  StopObserving();
  entry_.reset();
  identities_.clear();
  Observe(nullptr);
}

base::OnceClosure ShellClientCertificateSelector::Post() {
  content::WebContents* page = web_contents();
  const std::u16string host =
      base::ASCIIToUTF16(cert_request_info()->host_and_port.ToString());
  ShellPageDialog dialog;
  dialog.layout = 1;
  SetPageDialogIcon(page, &dialog);
  dialog.origin = ReplacePageDialogPlaceholder(
      Localized(u"{name} asks for a certificate", u"{name} 要求证书"),
      u"{name}", host);
  dialog.title = l10n_util::GetStringUTF16(IDS_CLIENT_CERT_DIALOG_TITLE);
  dialog.body = l10n_util::GetStringFUTF16(IDS_CLIENT_CERT_DIALOG_TEXT, host);
  // An identity without a certificate still gets a blank row, so that row numbers equal indexes in
  // identities_. With three identities and no certificate in the second, row 2 still means
  // identities_[2].
  for (const auto& identity : identities_) {
    ShellPageDialogItem item;
    const net::X509Certificate* certificate = identity->certificate();
    if (certificate) {
      item.title = base::UTF8ToUTF16(certificate->subject().GetDisplayName());
      item.detail = base::UTF8ToUTF16(certificate->issuer().GetDisplayName());
    }
    dialog.items.push_back(std::move(item));
  }
  dialog.items_selectable = true;
  // With an empty list, an accepted 0 fails the bounds test in OnAnswer (0 >= 0) and counts as no
  // certificate.
  dialog.selected = 0;
  dialog.link = l10n_util::GetStringUTF16(IDS_PAGE_INFO_CERT_INFO_BUTTON);
  dialog.accept = l10n_util::GetStringUTF16(IDS_APP_OK);
  dialog.cancel = l10n_util::GetStringUTF16(IDS_APP_CANCEL);
  base::WeakPtr<ShellClientCertificateSelector> weak =
      weak_factory_.GetWeakPtr();
  entry_ = PostPageDialog(
      page, dialog,
      base::BindOnce(&ShellClientCertificateSelector::OnAnswer, weak));
  // With no entry there is nobody to answer, so the request is settled here and the caller gets a
  // null closure. The finished_ test avoids a second report if OnAnswer already ran during the
  // post.
  if (!entry_) {
    if (!finished_) {
      finished_ = true;
      weak_factory_.InvalidateWeakPtrs();
      ReportNone();
      Close();
    }
    return base::OnceClosure();
  }
  entry_->link_callback =
      base::BindRepeating(&ShellClientCertificateSelector::OnLink, weak);
  return base::BindOnce(&ShellClientCertificateSelector::OnPlatformCancel,
                        weak);
}

void ShellClientCertificateSelector::OnAnswer(
    const ShellPageDialogAnswer& answer) {
  // Read before entry_ is reset; answer is not touched after that.
  const int index = answer.accept ? answer.selected : -1;
  if (finished_) {
    return;
  }
  finished_ = true;
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  if (index < 0 || static_cast<size_t>(index) >= identities_.size() ||
      !identities_[index]->certificate()) {
    ReportNone();
    Close();
    return;
  }
  // From here the key callback holds a raw pointer, so nothing may delete the selector before
  // OnKey. Stopping the observation keeps OnCertSelectedByNotification from calling Close, and
  // chosen_ does the same for WebContentsDestroyed.
  StopObserving();
  chosen_ = true;
  chosen_identity_ = std::move(identities_[index]);
  identities_.erase(identities_.begin() + index);
  scoped_refptr<net::X509Certificate> certificate(
      chosen_identity_->certificate());
  // Not weak: the selector waits for the key and deletes itself then.
  chosen_identity_->AcquirePrivateKey(
      base::BindOnce(&ShellClientCertificateSelector::OnKey,
                     base::Unretained(this), std::move(certificate)));
}

void ShellClientCertificateSelector::OnKey(
    scoped_refptr<net::X509Certificate> certificate,
    scoped_refptr<net::SSLPrivateKey> key) {
  // After the page went, the request's delegate is dropped and this
  // reports nothing.
  CertificateSelected(std::move(certificate), std::move(key));
  delete this;
}

// Row indexes stay valid here because identities_ is not changed until OnAnswer, which first
// invalidates the weak pointer this callback is bound to.
void ShellClientCertificateSelector::OnLink(int index) {
  content::WebContents* page = web_contents();
  if (!page || index < 0 || static_cast<size_t>(index) >= identities_.size()) {
    return;
  }
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(page);
  ShowCertificateViewer(
      page, tab && tab->window ? tab->window->GetNativeWindow() : nullptr,
      identities_[index]->certificate());
}

// Settles the request only while the entry has no host; with a host, the dialog stays up to be
// answered. After an answer or Close the weak pointer is gone and the closure does nothing.
void ShellClientCertificateSelector::OnPlatformCancel() {
  if (!entry_ || entry_->host() || finished_) {
    return;
  }
  finished_ = true;
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  ReportNone();
  Close();
}

void ShellClientCertificateSelector::OnCertSelectedByNotification() {
  Close();
}

void ShellClientCertificateSelector::WebContentsDestroyed() {
  CancelCertificateSelection();
  Observe(nullptr);
  // With a key pending, the selector must outlive the page until OnKey runs.
  if (!chosen_) {
    Close();
  }
}

void ShellClientCertificateSelector::ReportNone() {
  CertificateSelected(nullptr, nullptr);
}

// May be called repeatedly; only the first call schedules deletion. Deletion is deferred because
// callers can be inside a dialog, page or base class callback that is still on the stack.
void ShellClientCertificateSelector::Close() {
  finished_ = true;
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  StopObserving();
  Observe(nullptr);
  if (deleting_) {
    return;
  }
  deleting_ = true;
  DeletePageDialogObjectSoon(FROM_HERE, this);
}

}  // namespace halvex
