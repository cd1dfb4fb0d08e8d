/*
 * Forwards what loaders learn from response headers to one observer on the observer's own
 * sequence. SetResponseObserver() swaps runner and observer under the lock that OnResponse()
 * takes, so a load on another thread never pairs an old runner with a new observer.
 */
#include "services/network/public/cpp/shared_url_loader_factory.h"

#include "base/functional/bind.h"
#include "base/location.h"

namespace network {

SharedURLLoaderFactory::SharedURLLoaderFactory() = default;
SharedURLLoaderFactory::~SharedURLLoaderFactory() = default;

void SharedURLLoaderFactory::SetResponseObserver(
    scoped_refptr<base::SequencedTaskRunner> runner,
    ResponseObserver observer) {
  std::lock_guard<std::mutex> lock(observer_lock_);
  observer_runner_ = std::move(runner);
  observer_ = std::move(observer);
}

void SharedURLLoaderFactory::OnResponse(
    const GURL& url,
    std::vector<std::string> strict_transport_security) {
  std::lock_guard<std::mutex> lock(observer_lock_);
  // Checked when posting only: a task already queued is not withdrawn by Disconnect().
  if (!observer_ || !connected_) {
    return;
  }
  observer_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(observer_, url, std::move(strict_transport_security)));
}

}  // namespace network
