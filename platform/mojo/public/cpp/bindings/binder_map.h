// Binders of page interfaces by interface name, each called with the
// context it binds in (for WebUI frames, the frame). In-process stand-in of
// the platform's binder map: a receiver is the interface name and a pipe id.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_
#define MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"

namespace mojo {

// The receiving end of an interface request that has not been bound yet.
struct GenericPendingReceiver {
  std::string interface_name;
  uint64_t pipe_id = 0;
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
