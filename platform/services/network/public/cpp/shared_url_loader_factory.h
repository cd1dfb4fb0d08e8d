// The handle through which the browser process starts network loads for
// one storage partition. It may outlive its partition (a loader holds a
// reference); loads started through it then fail.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "url/gurl.h"

namespace network {

class SharedURLLoaderFactory
    : public base::RefCountedThreadSafe<SharedURLLoaderFactory> {
 public:
  SharedURLLoaderFactory();
  SharedURLLoaderFactory(const SharedURLLoaderFactory&) = delete;
  SharedURLLoaderFactory& operator=(const SharedURLLoaderFactory&) = delete;

  // False once the partition behind the factory is gone.
  bool is_connected() const { return connected_; }
  // Called by the partition as it goes.
  void Disconnect() { connected_ = false; }

  // What the partition learns from the responses loaded through it: the
  // URL of each response and its Strict-Transport-Security values. The
  // observer runs on `runner`, whatever sequence the load ran on.
  using ResponseObserver = base::RepeatingCallback<void(
      const GURL& url,
      const std::vector<std::string>& strict_transport_security)>;
  void SetResponseObserver(scoped_refptr<base::SequencedTaskRunner> runner,
                           ResponseObserver observer);
  // Called by a loader when a response's headers are in.
  void OnResponse(const GURL& url,
                  std::vector<std::string> strict_transport_security);

 private:
  friend class base::RefCountedThreadSafe<SharedURLLoaderFactory>;
  ~SharedURLLoaderFactory();

  std::atomic<bool> connected_{true};
  std::mutex observer_lock_;
  scoped_refptr<base::SequencedTaskRunner> observer_runner_;
  ResponseObserver observer_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
