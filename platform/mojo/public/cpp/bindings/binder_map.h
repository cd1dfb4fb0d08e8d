// Binders of page interfaces by interface name, each called with the
// context it binds in (for WebUI frames, the frame). In-process stand-in of
// the platform's binder map: a receiver is the interface name and the
// receiving end of its pipe.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_
#define MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_

#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

// The receiving end of an interface request that has not been bound yet.
struct GenericPendingReceiver {
  std::string interface_name;
  ScopedMessagePipeHandle pipe;

  // The receiver as one of `Interface`, or an invalid one when it is for
  // another interface.
  template <typename Interface>
  PendingReceiver<Interface> As() {
    if (interface_name != Interface::Name_) {
      return PendingReceiver<Interface>();
    }
    return PendingReceiver<Interface>(std::move(pipe));
  }
};

template <typename ContextType>
class BinderMapWithContext {
 public:
  using Binder =
      base::RepeatingCallback<void(ContextType, GenericPendingReceiver)>;

  BinderMapWithContext() = default;
  BinderMapWithContext(const BinderMapWithContext&) = delete;
  BinderMapWithContext& operator=(const BinderMapWithContext&) = delete;

  // Adds the binder of `interface_name`; a second binder of one name
  // replaces nothing and is ignored.
  void Add(const std::string& interface_name, Binder binder) {
    for (const auto& entry : binders_) {
      if (entry.first == interface_name) {
        return;
      }
    }
    binders_.emplace_back(interface_name, std::move(binder));
  }

  // Runs the binder of the receiver's interface; false when none is known.
  bool TryBind(ContextType context, GenericPendingReceiver receiver) const {
    for (const auto& entry : binders_) {
      if (entry.first == receiver.interface_name) {
        entry.second.Run(context, std::move(receiver));
        return true;
      }
    }
    return false;
  }

  // The interface names in the order they were added.
  std::vector<std::string> GetInterfaceNames() const {
    std::vector<std::string> names;
    for (const auto& entry : binders_) {
      names.push_back(entry.first);
    }
    return names;
  }

 private:
  std::vector<std::pair<std::string, Binder>> binders_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_
