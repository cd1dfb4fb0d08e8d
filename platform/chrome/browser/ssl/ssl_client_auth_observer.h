// Watches one client certificate request on behalf of a selector: answers
// it (CertificateSelected, which also tells every other selector waiting
// on the same server) or abandons it.
#ifndef CHROME_BROWSER_SSL_SSL_CLIENT_AUTH_OBSERVER_H_
#define CHROME_BROWSER_SSL_SSL_CLIENT_AUTH_OBSERVER_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/client_certificate_delegate.h"
#include "net/cert/x509_certificate.h"
#include "net/ssl/ssl_cert_request_info.h"
#include "net/ssl/ssl_private_key.h"

class SSLClientAuthObserver {
 public:
  SSLClientAuthObserver(
      content::BrowserContext* browser_context,
      scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
      std::unique_ptr<content::ClientCertificateDelegate> delegate);
  SSLClientAuthObserver(const SSLClientAuthObserver&) = delete;
  SSLClientAuthObserver& operator=(const SSLClientAuthObserver&) = delete;
  virtual ~SSLClientAuthObserver();

  // Answers the request; the other observers of the same server and
  // browser context hear OnCertSelectedByNotification. Nothing once the
  // delegate was answered or dropped.
  void CertificateSelected(scoped_refptr<net::X509Certificate> certificate,
                           scoped_refptr<net::SSLPrivateKey> private_key);
  // Drops the delegate without an answer.
  void CancelCertificateSelection();

  void StartObserving();
  void StopObserving();

  net::SSLCertRequestInfo* cert_request_info() const {
    return cert_request_info_.get();
  }

 protected:
  // Another selector answered the same request.
  virtual void OnCertSelectedByNotification() = 0;

 private:
  content::BrowserContext* const browser_context_;
  scoped_refptr<net::SSLCertRequestInfo> cert_request_info_;
  std::unique_ptr<content::ClientCertificateDelegate> delegate_;
  bool observing_ = false;
};

#endif  // CHROME_BROWSER_SSL_SSL_CLIENT_AUTH_OBSERVER_H_
