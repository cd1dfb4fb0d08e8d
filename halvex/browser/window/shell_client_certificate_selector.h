// A server's request for a client certificate, answered from a page dialog
// with one row per certificate.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_CLIENT_CERTIFICATE_SELECTOR_H_
#define HALVEX_BROWSER_WINDOW_SHELL_CLIENT_CERTIFICATE_SELECTOR_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ssl/ssl_client_auth_observer.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "net/ssl/client_cert_identity.h"

namespace halvex {

bool CanShowShellClientCertificateSelector(content::WebContents* contents);

// Returns the closure the platform runs when it cancels the request; null
// when nothing was shown (the request then got "no certificate").
base::OnceClosure ShowShellClientCertificateSelector(
    content::WebContents* page,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    net::ClientCertIdentityList identities,
    std::unique_ptr<content::ClientCertificateDelegate> delegate);

// Must be created with new, since it ends by deleting itself, either through Close or in OnKey.
// Callers keep only the weakly bound closure, which is harmless to run after the selector is gone.
class ShellClientCertificateSelector : public SSLClientAuthObserver,
                                       public content::WebContentsObserver {
 public:
  ShellClientCertificateSelector(
      content::WebContents* page,
      scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
      net::ClientCertIdentityList identities,
      std::unique_ptr<content::ClientCertificateDelegate> delegate);
  ShellClientCertificateSelector(const ShellClientCertificateSelector&) =
      delete;
  ShellClientCertificateSelector& operator=(
      const ShellClientCertificateSelector&) = delete;
  ~ShellClientCertificateSelector() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 protected:
  // SSLClientAuthObserver:
  void OnCertSelectedByNotification() override;

 private:
  friend base::OnceClosure ShowShellClientCertificateSelector(
      content::WebContents*,
      scoped_refptr<net::SSLCertRequestInfo>,
      net::ClientCertIdentityList,
      std::unique_ptr<content::ClientCertificateDelegate>);

  // Called once, after StartObserving. It may already have closed the selector when it returns.
  base::OnceClosure Post();
  void OnAnswer(const ShellPageDialogAnswer& answer);
  void OnLink(int index);
  void OnPlatformCancel();
  void OnKey(scoped_refptr<net::X509Certificate> certificate,
             scoped_refptr<net::SSLPrivateKey> key);
  // Reports no certificate once.
  void ReportNone();
  void Close();

  // In dialog row order. OnAnswer moves the chosen element out and erases its slot, so no null
  // pointer stays behind.
  net::ClientCertIdentityList identities_;
  // Holds the identity while its private key is being acquired.
  std::unique_ptr<net::ClientCertIdentity> chosen_identity_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  // Set before the outcome is reported and never cleared.
  bool finished_ = false;
  bool chosen_ = false;
  // Separate from finished_, which OnAnswer and OnPlatformCancel set before they call Close;
  // testing finished_ there would skip the deletion.
  bool deleting_ = false;
  // Declared last so that weak pointers are invalidated before the other members are destroyed.
  // The dialog callbacks and the platform's closure use it; the key callback does not.
  base::WeakPtrFactory<ShellClientCertificateSelector> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_CLIENT_CERTIFICATE_SELECTOR_H_
