// The handle through which the browser process starts network loads for
// one storage partition. It may outlive its partition (a loader holds a
// reference); loads started through it then fail.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_

#include <atomic>

#include "base/memory/ref_counted.h"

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

 private:
  friend class base::RefCountedThreadSafe<SharedURLLoaderFactory>;
  ~SharedURLLoaderFactory();

  std::atomic<bool> connected_{true};
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
