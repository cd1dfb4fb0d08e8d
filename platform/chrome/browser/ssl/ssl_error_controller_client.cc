/*
 * Opens the certificate of an SSL error over the tab's window. The tab is held weakly and the
 * certificate by reference, so the client may outlive the tab. The window is looked up on each
 * request, and the product's sheet is offered the certificate before the platform's viewer.
 */
#include "chrome/browser/ssl/ssl_error_controller_client.h"

#include <utility>

#include "chrome/browser/certificate_viewer.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/browser_window.h"
#include "content/public/browser/web_contents.h"
// Product hook: the system's certificate sheet on the tab's window.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/mac/shell_certificate_sheet.h"

SSLErrorControllerClient::SSLErrorControllerClient(
    content::WebContents* web_contents,
    scoped_refptr<net::X509Certificate> certificate)
    : web_contents_(web_contents ? web_contents->GetWeakPtr() : nullptr),
      certificate_(std::move(certificate)) {}

SSLErrorControllerClient::~SSLErrorControllerClient() = default;

void SSLErrorControllerClient::ShowCertificateViewer() {
  content::WebContents* web_contents = web_contents_.get();
  // The tab has gone, or was null from the start: there is nothing to open the certificate over.
  if (!web_contents) {
    return;
  }
  Browser* browser = chrome::FindBrowserWithTab(web_contents);
  // A tab without a browser, or a browser without a window, gives a null window, which is passed
  // on as it is.
  gfx::NativeWindow window = browser && browser->window()
                                 ? browser->window()->GetNativeWindow()
                                 : nullptr;
  // Product hook: the system's certificate sheet.
  if (halvex::IsOneWindowEnabled() &&
      halvex::ShowCertificateSheetForWindow(window, certificate_)) {
    // The sheet has taken the request; going on would open a second viewer.
    return;
  }
  ::ShowCertificateViewer(web_contents, window, certificate_.get());
}
