// A list of callbacks that are all run when the owner notifies. Adding one
// gives a subscription; destroying the subscription removes the callback.
//
//   base::OnceClosureList on_quit;
//   base::CallbackListSubscription subscription =
//       on_quit.Add(base::BindOnce(&Foo::Flush, weak_ptr));
//   on_quit.Notify();  // runs Flush once
//
// A subscription may outlive its list; it then does nothing when it goes.
#ifndef BASE_CALLBACK_LIST_H_
#define BASE_CALLBACK_LIST_H_

#include <map>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace base {

class CallbackListSubscription {
 public:
  CallbackListSubscription() = default;
  explicit CallbackListSubscription(OnceClosure remove)
      : remove_(std::move(remove)) {}
  CallbackListSubscription(CallbackListSubscription&&) noexcept = default;
  CallbackListSubscription& operator=(
      CallbackListSubscription&& other) noexcept {
    Run();
    remove_ = std::move(other.remove_);
    return *this;
  }
  ~CallbackListSubscription() { Run(); }

 private:
  void Run() {
    if (remove_) {
      std::move(remove_).Run();
    }
  }

  OnceClosure remove_;
};

// Callbacks run once; Notify() runs and drops every callback added before
// it (callbacks added while it runs wait for the next Notify). A callback
// whose subscription goes before it has run is never run.
class OnceClosureList {
 public:
  OnceClosureList() = default;
  OnceClosureList(const OnceClosureList&) = delete;
  OnceClosureList& operator=(const OnceClosureList&) = delete;
  ~OnceClosureList() = default;

  [[nodiscard]] CallbackListSubscription Add(OnceClosure callback) {
    const int id = ++last_id_;
    callbacks_.emplace(id, std::move(callback));
    return CallbackListSubscription(BindOnce(
        [](WeakPtr<OnceClosureList> list, int id) {
          if (list) {
            list->Remove(id);
          }
        },
        weak_factory_.GetWeakPtr(), id));
  }

  void Notify() {
    std::map<int, OnceClosure> pending;
    pending.swap(callbacks_);
    running_ = &pending;
    while (!pending.empty()) {
      OnceClosure callback = std::move(pending.begin()->second);
      pending.erase(pending.begin());
      std::move(callback).Run();
    }
    running_ = nullptr;
  }

  bool empty() const { return callbacks_.empty(); }

 private:
  void Remove(int id) {
    callbacks_.erase(id);
    if (running_) {
      running_->erase(id);
    }
  }

  std::map<int, OnceClosure> callbacks_;
  std::map<int, OnceClosure>* running_ = nullptr;
  int last_id_ = 0;
  WeakPtrFactory<OnceClosureList> weak_factory_{this};
};

// Callbacks that stay until their subscription goes; Notify(args...) runs
// each of them. A callback removed while Notify runs is not run after it;
// one added meanwhile runs in the same Notify.
template <typename Signature>
class RepeatingCallbackList;

template <typename... Args>
class RepeatingCallbackList<void(Args...)> {
 public:
  using CallbackType = RepeatingCallback<void(Args...)>;

  RepeatingCallbackList() = default;
  RepeatingCallbackList(const RepeatingCallbackList&) = delete;
  RepeatingCallbackList& operator=(const RepeatingCallbackList&) = delete;
  ~RepeatingCallbackList() = default;

  [[nodiscard]] CallbackListSubscription Add(CallbackType callback) {
    const int id = ++last_id_;
    callbacks_.emplace(id, std::move(callback));
    return CallbackListSubscription(BindOnce(
        [](WeakPtr<RepeatingCallbackList> list, int id) {
          if (list) {
            list->callbacks_.erase(id);
          }
        },
        weak_factory_.GetWeakPtr(), id));
  }

  void Notify(Args... args) {
    // Walks by id so that callbacks may add or remove others meanwhile.
    int id = 0;
    while (true) {
      auto it = callbacks_.upper_bound(id);
      if (it == callbacks_.end()) {
        break;
      }
      id = it->first;
      CallbackType callback = it->second;
      callback.Run(args...);
    }
  }

  bool empty() const { return callbacks_.empty(); }

 private:
  std::map<int, CallbackType> callbacks_;
  int last_id_ = 0;
  WeakPtrFactory<RepeatingCallbackList> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_CALLBACK_LIST_H_
