// The hosts of a profile whose certificate errors the user chose to go
// past; kept for the session, and revocable.
#ifndef CHROME_BROWSER_SSL_STATEFUL_SSL_HOST_STATE_DELEGATE_H_
#define CHROME_BROWSER_SSL_STATEFUL_SSL_HOST_STATE_DELEGATE_H_

#include <set>
#include <string>

#include "base/supports_user_data.h"

namespace content {
class BrowserContext;
}

class StatefulSSLHostStateDelegate : public base::SupportsUserData::Data {
 public:
  // The delegate of |context|, made on first use.
  static StatefulSSLHostStateDelegate* ForBrowserContext(
      content::BrowserContext* context);

  StatefulSSLHostStateDelegate();
  ~StatefulSSLHostStateDelegate() override;

  void AllowCert(const std::string& host);
  bool HasAllowException(const std::string& host) const;
  // The user takes the decision back: the warning shows again.
  void RevokeUserAllowExceptions(const std::string& host);

 private:
  std::set<std::string> allowed_hosts_;
};

#endif  // CHROME_BROWSER_SSL_STATEFUL_SSL_HOST_STATE_DELEGATE_H_
