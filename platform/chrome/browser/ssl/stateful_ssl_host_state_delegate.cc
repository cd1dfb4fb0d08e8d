/*
 * Remembers, for each browser context, the hosts whose certificate errors are allowed. The set
 * lives in memory as user data of the context, which owns it, so it ends with the context.
 */
#include "chrome/browser/ssl/stateful_ssl_host_state_delegate.h"

#include <memory>

#include "content/public/browser/browser_context.h"

namespace {
const char kKey[] = "StatefulSSLHostStateDelegate";
}  // namespace

// static
StatefulSSLHostStateDelegate* StatefulSSLHostStateDelegate::ForBrowserContext(
    content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  auto* delegate =
      static_cast<StatefulSSLHostStateDelegate*>(context->GetUserData(kKey));
  if (!delegate) {
    auto made = std::make_unique<StatefulSSLHostStateDelegate>();
    // The pointer is taken before the move, which leaves `made` empty.
    delegate = made.get();
    context->SetUserData(kKey, std::move(made));
  }
  return delegate;
}

StatefulSSLHostStateDelegate::StatefulSSLHostStateDelegate() = default;
StatefulSSLHostStateDelegate::~StatefulSSLHostStateDelegate() = default;

void StatefulSSLHostStateDelegate::AllowCert(const std::string& host) {
  allowed_hosts_.insert(host);
}

bool StatefulSSLHostStateDelegate::HasAllowException(
    const std::string& host) const {
  return allowed_hosts_.count(host) > 0;
}

void StatefulSSLHostStateDelegate::RevokeUserAllowExceptions(
    const std::string& host) {
  // A host that was not allowed is simply not found, and nothing changes.
  allowed_hosts_.erase(host);
}
