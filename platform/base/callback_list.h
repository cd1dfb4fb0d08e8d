// Lists of callbacks that interested parties add to and that their owner
// notifies. Adding returns a subscription; destroying the subscription takes
// the callback off the list (also when the list is gone by then).
//
//   base::OnceClosureList on_quit_;
//   base::CallbackListSubscription subscription_ =
//       on_quit_.Add(base::BindOnce(&Foo::OnQuit, weak_factory_.GetWeakPtr()));
//   ...
//   on_quit_.Notify();  // runs each callback once, in the order added
//
// A OnceCallbackList drops each callback once it has run. A callback added
// during Notify is not run by that Notify; one whose subscription is
// destroyed during Notify is not run either. Single sequence only.
#ifndef BASE_CALLBACK_LIST_H_
#define BASE_CALLBACK_LIST_H_

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"

namespace base {

class CallbackListSubscription {
 public:
  CallbackListSubscription();
  CallbackListSubscription(CallbackListSubscription&& other);
  CallbackListSubscription& operator=(CallbackListSubscription&& other);
  ~CallbackListSubscription();

  explicit operator bool() const { return !!closure_; }

 private:
  template <typename CallbackType>
  friend class CallbackListBase;

  explicit CallbackListSubscription(OnceClosure closure);

  void Run();

  OnceClosure closure_;
};

namespace internal {

template <typename CallbackType>
struct CallbackListEntry {
  CallbackListEntry(uint64_t entry_id, CallbackType cb)
      : id(entry_id), callback(std::move(cb)) {}
  uint64_t id;
  CallbackType callback;
  // Set once the entry is cancelled or (for once lists) has run.
  bool removed = false;
};

}  // namespace internal

template <typename CallbackType>
class CallbackListBase {
 public:
  CallbackListBase() = default;
  CallbackListBase(const CallbackListBase&) = delete;
  CallbackListBase& operator=(const CallbackListBase&) = delete;
  ~CallbackListBase() = default;

  // Adds `cb`; the callback stays on the list while the returned
  // subscription lives.
  [[nodiscard]] CallbackListSubscription Add(CallbackType cb) {
    CHECK(!cb.is_null());
    const uint64_t id = next_id_++;
    callbacks_.emplace_back(id, std::move(cb));
    return CallbackListSubscription(BindOnce(&CallbackListBase::CancelCallback,
                                             weak_factory_.GetWeakPtr(), id));
  }

  bool empty() const {
    for (const auto& entry : callbacks_) {
      if (!entry.removed) {
        return false;
      }
    }
    return true;
  }

 protected:
  using Entries = std::list<internal::CallbackListEntry<CallbackType>>;

  // Runs `run` on every entry present when the notification starts and not
  // removed before its turn.
  template <typename RunEntry>
  void NotifyEntries(RunEntry run) {
    if (callbacks_.empty()) {
      return;
    }
    auto end = std::prev(callbacks_.end());
    ++iterating_;
    for (auto it = callbacks_.begin();; ++it) {
      if (!it->removed) {
        run(*it);
      }
      if (it == end) {
        break;
      }
    }
    --iterating_;
    if (iterating_ == 0) {
      Compact();
    }
  }

  void Compact() {
    for (auto it = callbacks_.begin(); it != callbacks_.end();) {
      it = it->removed ? callbacks_.erase(it) : std::next(it);
    }
  }

  Entries callbacks_;
  int iterating_ = 0;

 private:
  // The entry may be gone already: a once callback that ran is dropped.
  void CancelCallback(uint64_t id) {
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
      if (it->id != id) {
        continue;
      }
      it->removed = true;
      if (iterating_ == 0) {
        callbacks_.erase(it);
      }
      return;
    }
  }

  uint64_t next_id_ = 0;

  WeakPtrFactory<CallbackListBase> weak_factory_{this};
};

template <typename Signature>
class OnceCallbackList;

template <typename... Args>
class OnceCallbackList<void(Args...)>
    : public CallbackListBase<OnceCallback<void(Args...)>> {
 public:
  // Runs every callback once and drops it.
  void Notify(Args... args) {
    this->NotifyEntries([&](auto& entry) {
      entry.removed = true;
      std::move(entry.callback).Run(args...);
    });
  }
};

template <typename Signature>
class RepeatingCallbackList;

template <typename... Args>
class RepeatingCallbackList<void(Args...)>
    : public CallbackListBase<RepeatingCallback<void(Args...)>> {
 public:
  void Notify(Args... args) {
    this->NotifyEntries([&](auto& entry) { entry.callback.Run(args...); });
  }
};

using OnceClosureList = OnceCallbackList<void()>;
using RepeatingClosureList = RepeatingCallbackList<void()>;

}  // namespace base

#endif  // BASE_CALLBACK_LIST_H_
