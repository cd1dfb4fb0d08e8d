/*
 * Checks binding by running the resulting callbacks: how bound and passed arguments combine, how
 * each kind of method receiver is reached, and what happens when a weakly bound object goes away.
 * Counter serves as the receiver, and its count shows whether a call took place. The last test
 * covers WeakPtr on its own.
 */
#include "base/functional/bind.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Add(int a, int b) {
  return a + b;
}

class Counter {
 public:
  void Increment(int by) { count_ += by; }
  int Get() const { return count_; }
  WeakPtr<Counter> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  void InvalidateWeakPtrs() { weak_factory_.InvalidateWeakPtrs(); }

 private:
  int count_ = 0;
  // Declared last and therefore destroyed first, so weak pointers turn invalid before the other
  // members go away.
  WeakPtrFactory<Counter> weak_factory_{this};
};

TEST(BindTest, FunctionsLambdasAndPartialApplication) {
  OnceCallback<int(int)> add_two = BindOnce(&Add, 2);
  // The bound 2 fills the first parameter and the 5 passed to Run the second. Running a once
  // callback also leaves it null, as the next line checks.
  EXPECT_EQ(std::move(add_two).Run(5), 7);
  EXPECT_TRUE(add_two.is_null());

  RepeatingCallback<int()> seven = BindRepeating(&Add, 3, 4);
  EXPECT_EQ(seven.Run(), 7);
  EXPECT_EQ(seven.Run(), 7);

  std::string prefix = "halvex: ";
  auto describe = BindRepeating(
      [](const std::string& p, const std::string& s) { return p + s; }, prefix);
  EXPECT_EQ(describe.Run("ok"), "halvex: ok");

  // Binding a callback curries it.
  OnceCallback<int()> curried = BindOnce(BindOnce(&Add), 1, 1);
  // The inner callback still takes two ints; the outer one binds both, leaving nothing to pass.
  EXPECT_EQ(std::move(curried).Run(), 2);
}

TEST(BindTest, OnceCallbackMovesMoveOnlyArguments) {
  auto owned = std::make_unique<int>(41);
  OnceCallback<int()> take = BindOnce(
      [](std::unique_ptr<int> value) { return *value + 1; }, std::move(owned));
  // The lambda takes the unique_ptr by value, so this compiles and works because the stored
  // pointer is moved out.
  EXPECT_EQ(std::move(take).Run(), 42);

  std::vector<int> received;
  OnceCallback<void(std::vector<int>)> store = BindOnce(
      [](std::vector<int>* out, std::vector<int> v) { *out = v; }, &received);
  std::move(store).Run({1, 2, 3});
  EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
}

TEST(BindTest, MethodReceivers) {
  Counter counter;
  BindRepeating(&Counter::Increment, Unretained(&counter)).Run(2);
  // A raw pointer works like Unretained. The first call adds 2 and this one 3, hence the 5 below.
  BindOnce(&Counter::Increment, &counter, 3).Run();
  EXPECT_EQ(counter.Get(), 5);
  EXPECT_EQ(BindOnce(&Counter::Get, Unretained(&counter)).Run(), 5);

  auto owned = std::make_unique<Counter>();
  RepeatingCallback<void(int)> on_owned =
      BindRepeating(&Counter::Increment, Owned(std::move(owned)));
  on_owned.Run(1);
}

TEST(BindTest, WeakReceiverCancelsCallback) {
  Counter counter;
  RepeatingCallback<void(int)> increment =
      BindRepeating(&Counter::Increment, counter.GetWeakPtr());
  EXPECT_FALSE(increment.IsCancelled());
  increment.Run(1);
  counter.InvalidateWeakPtrs();
  EXPECT_TRUE(increment.IsCancelled());
  // The second run must be skipped, so the count stays at 1.
  increment.Run(1);
  EXPECT_EQ(counter.Get(), 1);

  OnceClosure after_destruction;
  {
    Counter short_lived;
    after_destruction =
        BindOnce(&Counter::Increment, short_lived.GetWeakPtr(), 1);
  }
  std::move(after_destruction).Run();  // Does nothing, no use after free.
}

TEST(BindTest, RepeatingConvertsToOnceAndHelpers) {
  int runs = 0;
  RepeatingClosure repeating = BindRepeating([](int* r) { ++*r; }, &runs);
  // Converting from an lvalue leaves the repeating callback usable, and both count into the same
  // variable.
  OnceClosure once = repeating;
  std::move(once).Run();
  repeating.Run();
  EXPECT_EQ(runs, 2);

  OnceCallback<void(int, const std::string&)> nothing = DoNothing();
  std::move(nothing).Run(1, "x");
  OnceCallback<int()> null = NullCallback();
  EXPECT_TRUE(null.is_null());
}

TEST(WeakPtrTest, InvalidatesOnFactoryDestructionAndConverts) {
  struct Base {
    virtual ~Base() = default;
  };
  struct Derived : Base {
    WeakPtrFactory<Derived> factory{this};
  };
  WeakPtr<Base> weak;
  {
    Derived derived;
    // Converts to a pointer to the base class, which must still follow the factory inside the
    // derived object.
    weak = derived.factory.GetWeakPtr();
    EXPECT_TRUE(weak);
    EXPECT_EQ(weak.get(), &derived);
    EXPECT_TRUE(derived.factory.HasWeakPtrs());
  }
  EXPECT_FALSE(weak);
  EXPECT_TRUE(weak == nullptr);
  EXPECT_FALSE(weak.MaybeValid());
}

}  // namespace
}  // namespace base
