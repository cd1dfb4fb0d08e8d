// Loads one URL into memory and hands the body to a callback on the
// sequence that started it. The transfer runs over libcurl on a thread of
// its own; nothing of the request's headers or body is logged.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"

namespace network {

class SharedURLLoaderFactory;

class SimpleURLLoader {
 public:
  // The body, or null on any failure (a network error, an HTTP error
  // status unless allowed, a body over the limit).
  using BodyAsStringCallback =
      base::OnceCallback<void(std::unique_ptr<std::string> response_body)>;

  static std::unique_ptr<SimpleURLLoader> Create(
      std::unique_ptr<ResourceRequest> resource_request,
      const net::NetworkTrafficAnnotationTag& annotation_tag);

  SimpleURLLoader(const SimpleURLLoader&) = delete;
  SimpleURLLoader& operator=(const SimpleURLLoader&) = delete;
  // Stops the transfer; the callback never runs.
  ~SimpleURLLoader();

  // Before the load starts: the request body and its Content-Type.
  void AttachStringForUpload(std::string_view upload_data,
                             std::string_view upload_content_type);
  // The whole load, from its start to its last byte, ends with
  // net::ERR_TIMED_OUT after `timeout` (on this sequence's clock). Zero
  // means no limit.
  void SetTimeoutDuration(base::TimeDelta timeout);
  // A response of any HTTP status delivers its body; without this only a
  // 2xx status does, and any other fails with
  // net::ERR_HTTP_RESPONSE_CODE_FAILURE.
  void SetAllowHttpErrorResults(bool allow);

  // Starts the load through `factory`; `callback` runs once, later, on this
  // sequence. A body longer than `max_body_size` fails the load with
  // net::ERR_INSUFFICIENT_RESOURCES.
  void DownloadToString(SharedURLLoaderFactory* factory,
                        BodyAsStringCallback callback,
                        size_t max_body_size);

  // After the callback: net::OK, or why the load failed.
  int NetError() const { return net_error_; }
  // After the callback: the response's head, null when no headers came.
  const URLResponseHead* ResponseInfo() const {
    return response_ ? &*response_ : nullptr;
  }

 private:
  class Transfer;

  SimpleURLLoader(std::unique_ptr<ResourceRequest> resource_request,
                  const net::NetworkTrafficAnnotationTag& annotation_tag);

  void OnTransferDone(scoped_refptr<Transfer> transfer);
  void OnTimeout();
  void Finish(int net_error, std::unique_ptr<std::string> body);

  std::unique_ptr<ResourceRequest> request_;
  const net::NetworkTrafficAnnotationTag annotation_;
  std::optional<std::string> upload_;
  std::string upload_content_type_;
  base::TimeDelta timeout_;
  bool allow_http_error_results_ = false;

  BodyAsStringCallback callback_;
  // The factory of the running load, told of its response.
  scoped_refptr<SharedURLLoaderFactory> factory_;
  scoped_refptr<Transfer> transfer_;
  base::OneShotTimer timeout_timer_;
  bool started_ = false;
  bool finished_ = false;
  int net_error_ = -1;  // net::ERR_IO_PENDING's place until the end
  std::optional<URLResponseHead> response_;

  base::WeakPtrFactory<SimpleURLLoader> weak_factory_{this};
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
