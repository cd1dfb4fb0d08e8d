// Drives the internal page a frame shows as its page script would: binds
// its interfaces by name through the frame's binders, then calls them, or
// sends raw bytes on a bound pipe.
#ifndef CONTENT_PUBLIC_TEST_TEST_PAGE_DRIVER_H_
#define CONTENT_PUBLIC_TEST_TEST_PAGE_DRIVER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mojo/public/cpp/bindings/binder_map.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {

class RenderFrameHost;

class TestPageDriver {
 public:
  explicit TestPageDriver(RenderFrameHost* frame) : frame_(frame) {}

  // A remote of `Interface` bound as the page binds it; when no binder
  // takes it, the remote is disconnected once tasks ran.
  template <typename Interface>
  mojo::Remote<Interface> BindInterface() {
    mojo::ScopedMessagePipeHandle end = BindRawInterface(Interface::Name_);
    return mojo::Remote<Interface>(
        mojo::PendingRemote<Interface>(std::move(end), 0));
  }

  // The page's end of a new pipe whose other end went to the binder of
  // `interface_name`; `bound()` tells whether a binder knew it.
  mojo::ScopedMessagePipeHandle BindRawInterface(
      const std::string& interface_name);
  bool bound() const { return bound_; }

  // Sends `bytes` (and pipe ends) as one message on the page's `end`.
  static bool SendRaw(mojo::ScopedMessagePipeHandle& end,
                      std::vector<uint8_t> bytes,
                      std::vector<mojo::ScopedMessagePipeHandle> handles = {});

 private:
  RenderFrameHost* const frame_;
  bool bound_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_PAGE_DRIVER_H_
