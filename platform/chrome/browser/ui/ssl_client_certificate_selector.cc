#include "chrome/browser/ui/ssl_client_certificate_selector.h"

#include <string>
#include <utility>

#include "base/no_destructor.h"
#include "chrome/browser/ui/platform_dialogs.h"
// Product hook: the certificate question of a shell-window tab is a page
// dialog.
#include "halvex/browser/window/shell_client_certificate_selector.h"

namespace chrome {

namespace {

TestClientCertificateSelector& TestSelector() {
  static base::NoDestructor<TestClientCertificateSelector> selector;
  return *selector;
}

}  // namespace

void SetClientCertificateSelectorForTesting(
    TestClientCertificateSelector selector) {
  TestSelector() = std::move(selector);
}

base::OnceClosure SelectClientCertificate(
    content::WebContents* contents,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    net::ClientCertIdentityList identities,
    std::unique_ptr<content::ClientCertificateDelegate> delegate) {
  if (TestSelector()) {
    return TestSelector().Run(contents, std::move(identities),
                              std::move(delegate));
  }
  if (identities.empty()) {
    delegate->ContinueWithCertificate(nullptr, nullptr);
    return base::OnceClosure();
  }
  // Product hook.
  if (halvex::CanShowShellClientCertificateSelector(contents)) {
    return halvex::ShowShellClientCertificateSelector(
        contents, std::move(cert_request_info), std::move(identities),
        std::move(delegate));
  }
  RecordPlatformDialogShown(
      "SSLClientCertificateSelector", contents,
      {"certificates=" + std::to_string(identities.size())});
  // The platform's selector keeps the delegate until the user chooses or
  // the request is cancelled, which continues without a certificate.
  return base::BindOnce(
      [](std::unique_ptr<content::ClientCertificateDelegate> delegate) {
        delegate->ContinueWithCertificate(nullptr, nullptr);
      },
      std::move(delegate));
}

}  // namespace chrome
