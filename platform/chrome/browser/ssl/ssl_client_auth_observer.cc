/*
 * Lets several pending client certificate requests be settled by one choice. Observers sit in a
 * process-wide list between StartObserving and StopObserving; answering one request drops the
 * delegates of the listed observers with the same browser context, host and port, and notifies
 * them. An observer outside the list can still answer its own request but hears nothing of the
 * others.
 */
#include "chrome/browser/ssl/ssl_client_auth_observer.h"

#include <algorithm>
#include <vector>

#include "base/no_destructor.h"

namespace {

// The entries are raw pointers that own nothing; each observer has to leave the list before it
// dies, which its destructor sees to.
std::vector<SSLClientAuthObserver*>& Observing() {
  static base::NoDestructor<std::vector<SSLClientAuthObserver*>> observers;
  return *observers;
}

}  // namespace

SSLClientAuthObserver::SSLClientAuthObserver(
    content::BrowserContext* browser_context,
    scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
    std::unique_ptr<content::ClientCertificateDelegate> delegate)
    : browser_context_(browser_context),
      cert_request_info_(std::move(cert_request_info)),
      delegate_(std::move(delegate)) {}

SSLClientAuthObserver::~SSLClientAuthObserver() {
  StopObserving();
}

void SSLClientAuthObserver::CertificateSelected(
    scoped_refptr<net::X509Certificate> certificate,
    scoped_refptr<net::SSLPrivateKey> private_key) {
  if (!delegate_) {
    return;
  }
  // Moved out before the call, so a second CertificateSelected made from within it finds no
  // delegate and returns.
  std::unique_ptr<content::ClientCertificateDelegate> delegate =
      std::move(delegate_);
  delegate->ContinueWithCertificate(std::move(certificate),
                                    std::move(private_key));
  // Others waiting for a certificate of the same server take the answer.
  const std::string server = cert_request_info_->host_and_port.ToString();
  // A copy, since a notification may add or remove observers and so invalidate iterators into the
  // live list. Each entry is looked up in the live list before it is used: with A, B and C copied,
  // if B's notification destroys C, C is skipped and not dereferenced.
  std::vector<SSLClientAuthObserver*> others = Observing();
  for (SSLClientAuthObserver* other : others) {
    std::vector<SSLClientAuthObserver*>& live = Observing();
    if (other == this ||
        std::find(live.begin(), live.end(), other) == live.end()) {
      continue;
    }
    if (other->browser_context_ == browser_context_ &&
        other->cert_request_info_->host_and_port.ToString() == server) {
      // Dropped before the notification, so the notified observer can no longer answer its request
      // itself.
      other->delegate_.reset();
      other->OnCertSelectedByNotification();
    }
  }
}

void SSLClientAuthObserver::CancelCertificateSelection() {
  delegate_.reset();
}

void SSLClientAuthObserver::StartObserving() {
  // The flag keeps an observer in the list at most once, however often this is called.
  if (!observing_) {
    observing_ = true;
    Observing().push_back(this);
  }
}

void SSLClientAuthObserver::StopObserving() {
  if (observing_) {
    observing_ = false;
    std::vector<SSLClientAuthObserver*>& observers = Observing();
    observers.erase(std::remove(observers.begin(), observers.end(), this),
                    observers.end());
  }
}
