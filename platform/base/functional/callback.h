// OnceCallback runs at most once and is consumed by running it
// (`std::move(callback).Run(...)`); RepeatingCallback can run many times and
// is cheap to copy. Both are made by BindOnce / BindRepeating (bind.h).
#ifndef BASE_FUNCTIONAL_CALLBACK_H_
#define BASE_FUNCTIONAL_CALLBACK_H_

#include <memory>
#include <utility>

#include "base/functional/callback_forward.h"
#include "base/logging.h"

namespace base {

namespace internal {

// The type-erased bound state behind a callback.
template <typename R, typename... Args>
class CallbackState {
 public:
  virtual ~CallbackState() = default;
  // May move bound arguments out; called only by the sole owner.
  virtual R RunOnce(Args&&... args) = 0;
  virtual R RunRepeating(Args&&... args) = 0;
  // True when the callback would do nothing (its weak receiver is gone).
  virtual bool IsCancelled() const { return false; }
};

}  // namespace internal

template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  using ResultType = R;
  using State = internal::CallbackState<R, Args...>;

  OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}
  explicit OnceCallback(std::shared_ptr<State> state, bool shared = false)
      : state_(std::move(state)), shared_(shared) {}
  OnceCallback(RepeatingCallback<R(Args...)> other)
      : state_(std::move(other).TakeState()), shared_(true) {}

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&& other) noexcept
      : state_(std::move(other.state_)), shared_(other.shared_) {}
  OnceCallback& operator=(OnceCallback&& other) noexcept {
    state_ = std::move(other.state_);
    shared_ = other.shared_;
    return *this;
  }

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }
  bool IsCancelled() const {
    CHECK(state_);
    return state_->IsCancelled();
  }
  bool MaybeValid() const { return state_ && !state_->IsCancelled(); }

  R Run(Args... args) && {
    CHECK(state_) << "Running a null callback";
    std::shared_ptr<State> state = std::move(state_);
    if (shared_) {
      return state->RunRepeating(std::forward<Args>(args)...);
    }
    return state->RunOnce(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<State> state_;
  bool shared_ = false;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  using ResultType = R;
  using State = internal::CallbackState<R, Args...>;

  RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) {}
  explicit RepeatingCallback(std::shared_ptr<State> state)
      : state_(std::move(state)) {}

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }
  bool IsCancelled() const {
    CHECK(state_);
    return state_->IsCancelled();
  }
  bool MaybeValid() const { return state_ && !state_->IsCancelled(); }

  R Run(Args... args) const& {
    CHECK(state_) << "Running a null callback";
    // Keep the state alive even if the callback resets itself while running.
    std::shared_ptr<State> state = state_;
    return state->RunRepeating(std::forward<Args>(args)...);
  }
  R Run(Args... args) && {
    CHECK(state_) << "Running a null callback";
    std::shared_ptr<State> state = std::move(state_);
    return state->RunRepeating(std::forward<Args>(args)...);
  }

  bool operator==(const RepeatingCallback& other) const {
    return state_ == other.state_;
  }

  std::shared_ptr<State> TakeState() && { return std::move(state_); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_H_
