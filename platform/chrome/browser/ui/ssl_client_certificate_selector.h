// The choice of a client certificate that a site asks for.
#ifndef CHROME_BROWSER_UI_SSL_CLIENT_CERTIFICATE_SELECTOR_H_
#define CHROME_BROWSER_UI_SSL_CLIENT_CERTIFICATE_SELECTOR_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "content/public/browser/client_certificate_delegate.h"
#include "net/ssl/client_cert_identity.h"
#include "net/ssl/ssl_cert_request_info.h"

namespace content {
class WebContents;
}

namespace chrome {

// A selector installed by tests answers every request in place of the
// dialogs; it returns the cancel closure.
using TestClientCertificateSelector = base::RepeatingCallback<base::OnceClosure(
    content::WebContents*,
    net::ClientCertIdentityList,
    std::unique_ptr<content::ClientCertificateDelegate>)>;
void SetClientCertificateSelectorForTesting(
    TestClientCertificateSelector selector);

// Asks the user to choose among `identities`. An empty list continues
// without a certificate at once. Returns the closure that cancels the
// question (null when nothing is asked).
base::OnceClosure SelectClientCertificate(
    content::WebContents* contents,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    net::ClientCertIdentityList identities,
    std::unique_ptr<content::ClientCertificateDelegate> delegate);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_SSL_CLIENT_CERTIFICATE_SELECTOR_H_
