/*
 * Records certificates in the order they were requested, in one list for the whole process;
 * `parent` is not used.
 */
#include "chrome/browser/certificate_viewer.h"

#include "base/no_destructor.h"

void ShowCertificateViewer(content::WebContents* web_contents,
                           gfx::NativeWindow parent,
                           net::X509Certificate* certificate) {
  // A request without a page or certificate adds nothing.
  if (web_contents && certificate) {
    GetShownCertificatesForTesting().push_back(certificate);
  }
}

std::vector<scoped_refptr<net::X509Certificate>>&
GetShownCertificatesForTesting() {
  // Entries hold a reference to their certificate until the caller clears them.
  static base::NoDestructor<std::vector<scoped_refptr<net::X509Certificate>>>
      shown;
  return *shown;
}
