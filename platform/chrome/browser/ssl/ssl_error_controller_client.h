// The actions of an SSL error page: here, showing the certificate of the
// error.
#ifndef CHROME_BROWSER_SSL_SSL_ERROR_CONTROLLER_CLIENT_H_
#define CHROME_BROWSER_SSL_SSL_ERROR_CONTROLLER_CLIENT_H_

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "net/cert/x509_certificate.h"

namespace content {
class WebContents;
}

class SSLErrorControllerClient {
 public:
  SSLErrorControllerClient(content::WebContents* web_contents,
                           scoped_refptr<net::X509Certificate> certificate);
  SSLErrorControllerClient(const SSLErrorControllerClient&) = delete;
  SSLErrorControllerClient& operator=(const SSLErrorControllerClient&) = delete;
  ~SSLErrorControllerClient();

  // The error page's "show certificate" action: the certificate opens over
  // the tab's window.
  void ShowCertificateViewer();

 private:
  base::WeakPtr<content::WebContents> web_contents_;
  const scoped_refptr<net::X509Certificate> certificate_;
};

#endif  // CHROME_BROWSER_SSL_SSL_ERROR_CONTROLLER_CLIENT_H_
