// TestFuture receives the value(s) of a callback and lets the test wait for
// them:
//
//   base::test::TestFuture<int, std::string> future;
//   StartWork(future.GetCallback());
//   auto [code, text] = future.Take();  // Runs a RunLoop until called.
//
// The callbacks may be run on any thread; the value then reaches the
// future's sequence by a posted task. A value must be consumed (Take or
// Clear) before the next one arrives.
#ifndef BASE_TEST_TEST_FUTURE_H_
#define BASE_TEST_TEST_FUTURE_H_

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "gtest/gtest.h"

namespace base::test {

namespace internal {

// Shared by every TestFuture: the sequence it lives on and the RunLoop
// that a Wait() runs.
class TestFutureWaiter {
 public:
  TestFutureWaiter() : task_runner_(SequencedTaskRunner::GetCurrentDefault()) {}

  // Runs a RunLoop until `is_ready` or the loop times out.
  template <typename IsReady>
  bool Wait(IsReady is_ready) {
    CHECK(task_runner_->RunsTasksInCurrentSequence());
    if (is_ready()) {
      return true;
    }
    RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    run_loop.Run();
    quit_.Reset();
    return is_ready();
  }

  void Signal() {
    if (quit_) {
      quit_.Run();
    }
  }

  const scoped_refptr<SequencedTaskRunner>& task_runner() const {
    return task_runner_;
  }

 private:
  const scoped_refptr<SequencedTaskRunner> task_runner_;
  RepeatingClosure quit_;
};

}  // namespace internal

template <typename... Types>
class TestFuture {
 public:
  static_assert(sizeof...(Types) > 0, "Use TestFuture<void>");
  using TupleType = std::tuple<std::decay_t<Types>...>;

  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;

  bool IsReady() const { return values_.has_value(); }

  // Waits for the value; false when it did not come.
  [[nodiscard]] bool Wait() {
    return waiter_.Wait([this] { return IsReady(); });
  }

  // Waits for the value and returns it (a tuple for several types).
  const auto& Get() {
    WaitOrFail();
    if constexpr (sizeof...(Types) == 1) {
      return std::get<0>(*values_);
    } else {
      return *values_;
    }
  }
  template <size_t I>
  const auto& Get() {
    WaitOrFail();
    return std::get<I>(*values_);
  }

  // Waits for the value and moves it out; the future is then empty.
  auto Take() {
    WaitOrFail();
    TupleType values = std::move(*values_);
    values_.reset();
    if constexpr (sizeof...(Types) == 1) {
      return std::move(std::get<0>(values));
    } else {
      return values;
    }
  }

  void Clear() { values_.reset(); }

  // Callbacks that store their arguments in the future; the argument types
  // may differ from the stored ones (`const std::string&` for std::string).
  OnceCallback<void(Types...)> GetCallback() { return GetCallback<Types...>(); }
  template <typename... CallbackArgs>
  requires(sizeof...(CallbackArgs) >
           0) OnceCallback<void(CallbackArgs...)> GetCallback() {
    return BindOnce(&TestFuture::Deliver<CallbackArgs...>,
                    waiter_.task_runner(), weak_factory_.GetWeakPtr());
  }
  RepeatingCallback<void(Types...)> GetRepeatingCallback() {
    return GetRepeatingCallback<Types...>();
  }
  template <typename... CallbackArgs>
  requires(sizeof...(CallbackArgs) >
           0) RepeatingCallback<void(CallbackArgs...)> GetRepeatingCallback() {
    return BindRepeating(&TestFuture::Deliver<CallbackArgs...>,
                         waiter_.task_runner(), weak_factory_.GetWeakPtr());
  }

  void SetValue(Types... values) {
    EXPECT_FALSE(values_.has_value())
        << "TestFuture got a new value before the previous one was taken";
    values_.emplace(std::forward<Types>(values)...);
    waiter_.Signal();
  }

 private:
  template <typename... CallbackArgs>
  static void Deliver(const scoped_refptr<SequencedTaskRunner>& task_runner,
                      const WeakPtr<TestFuture>& future,
                      CallbackArgs... args) {
    if (task_runner->RunsTasksInCurrentSequence()) {
      if (future) {
        future->SetValue(std::forward<CallbackArgs>(args)...);
      }
      return;
    }
    task_runner->PostTask(FROM_HERE,
                          BindOnce(
                              [](const WeakPtr<TestFuture>& future,
                                 std::decay_t<CallbackArgs>... values) {
                                if (future) {
                                  future->SetValue(std::move(values)...);
                                }
                              },
                              future, std::forward<CallbackArgs>(args)...));
  }

  void WaitOrFail() { CHECK(Wait()) << "TestFuture: the value never came"; }

  internal::TestFutureWaiter waiter_;
  std::optional<TupleType> values_;
  WeakPtrFactory<TestFuture> weak_factory_{this};
};

// A future for callbacks without arguments.
template <>
class TestFuture<void> {
 public:
  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;

  bool IsReady() const { return ready_; }
  [[nodiscard]] bool Wait() {
    return waiter_.Wait([this] { return IsReady(); });
  }
  // Waits for the call.
  void Get() { CHECK(Wait()) << "TestFuture: the call never came"; }
  void Clear() { ready_ = false; }

  OnceClosure GetCallback() {
    return BindOnce(&TestFuture::Deliver, waiter_.task_runner(),
                    weak_factory_.GetWeakPtr());
  }
  RepeatingClosure GetRepeatingCallback() {
    return BindRepeating(&TestFuture::Deliver, waiter_.task_runner(),
                         weak_factory_.GetWeakPtr());
  }

  void SetValue() {
    ready_ = true;
    waiter_.Signal();
  }

 private:
  static void Deliver(const scoped_refptr<SequencedTaskRunner>& task_runner,
                      const WeakPtr<TestFuture>& future) {
    if (task_runner->RunsTasksInCurrentSequence()) {
      if (future) {
        future->SetValue();
      }
      return;
    }
    task_runner->PostTask(FROM_HERE, BindOnce(
                                         [](const WeakPtr<TestFuture>& future) {
                                           if (future) {
                                             future->SetValue();
                                           }
                                         },
                                         future));
  }

  internal::TestFutureWaiter waiter_;
  bool ready_ = false;
  WeakPtrFactory<TestFuture> weak_factory_{this};
};

}  // namespace base::test

#endif  // BASE_TEST_TEST_FUTURE_H_
