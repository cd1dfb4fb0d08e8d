// Shows a certificate's details over a window (the system's certificate
// viewer on the Mac). Here the requests are kept.
#ifndef CHROME_BROWSER_CERTIFICATE_VIEWER_H_
#define CHROME_BROWSER_CERTIFICATE_VIEWER_H_

#include <vector>

#include "base/memory/scoped_refptr.h"
#include "content/public/browser/web_contents.h"
#include "net/cert/x509_certificate.h"
#include "ui/gfx/native_widget_types.h"

void ShowCertificateViewer(content::WebContents* web_contents,
                           gfx::NativeWindow parent,
                           net::X509Certificate* certificate);
std::vector<scoped_refptr<net::X509Certificate>>&
GetShownCertificatesForTesting();

#endif  // CHROME_BROWSER_CERTIFICATE_VIEWER_H_
