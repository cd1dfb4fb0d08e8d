/*
 * Each bind makes a new message pipe, passes one end to the frame's binders and returns the other,
 * on which SendRaw can write any bytes.
 */
#include "content/public/test/test_page_driver.h"

#include "content/public/browser/render_frame_host.h"

namespace content {

mojo::ScopedMessagePipeHandle TestPageDriver::BindRawInterface(
    const std::string& interface_name) {
  mojo::MessagePipe pipe;
  // Overwritten by every bind, so bound() speaks only for the latest one.
  bound_ = frame_->BindInterface(
      mojo::GenericPendingReceiver{interface_name, std::move(pipe.handle1)});
  return std::move(pipe.handle0);
}

// static
bool TestPageDriver::SendRaw(
    mojo::ScopedMessagePipeHandle& end,
    std::vector<uint8_t> bytes,
    std::vector<mojo::ScopedMessagePipeHandle> handles) {
  return end.WriteMessage(mojo::Message(std::move(bytes), std::move(handles)));
}

}  // namespace content
