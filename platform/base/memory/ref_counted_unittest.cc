/*
 * Exercises both counting bases through scoped_refptr, using test objects that report their
 * construction or destruction to a counter owned by the test. The counter outlives the object, so
 * a test can tell exactly when the last reference deleted it. The cases cover copies, moves, raw
 * hand-over, concurrent counting and references held by bound callbacks.
 */
#include "base/memory/ref_counted.h"

#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Counts how many instances are alive.
class Counted : public RefCounted<Counted> {
 public:
  explicit Counted(int* alive, int value = 0) : alive_(alive), value_(value) {
    ++*alive_;
  }
  int value() const { return value_; }
  int Add(int n) const { return value_ + n; }

 protected:
  friend class RefCounted<Counted>;
  // Virtual because a Derived is deleted through a Counted pointer, the type that RefCounted was
  // given.
  virtual ~Counted() { --*alive_; }

 private:
  int* alive_;
  int value_;
};

// Inherits its count from Counted, so pointers to either type share one count.
class Derived : public Counted {
 public:
  using Counted::Counted;
};

class SharedCounted : public RefCountedThreadSafe<SharedCounted> {
 public:
  explicit SharedCounted(std::atomic<int>* destroyed) : destroyed_(destroyed) {}

 private:
  friend class RefCountedThreadSafe<SharedCounted>;
  // Signals through an atomic, as the last reference may go on any thread.
  ~SharedCounted() { destroyed_->fetch_add(1); }

  std::atomic<int>* destroyed_;
};

TEST(RefCountedTest, LastReferenceDeletes) {
  int alive = 0;
  {
    scoped_refptr<Counted> first = MakeRefCounted<Counted>(&alive, 3);
    EXPECT_TRUE(first->HasOneRef());
    scoped_refptr<Counted> copy = first;
    EXPECT_FALSE(first->HasOneRef());
    // A move passes the reference on without changing the count, which stays at two: first and
    // moved.
    scoped_refptr<Counted> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved, first);
    // Drops the count from two to one, so the object lives on through moved.
    first.reset();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(moved->value(), 3);
  }
  EXPECT_EQ(alive, 0);
}

TEST(RefCountedTest, ConversionsAssignmentAndRelease) {
  int alive = 0;
  scoped_refptr<Derived> derived = MakeRefCounted<Derived>(&alive, 1);
  scoped_refptr<Counted> base = derived;
  EXPECT_EQ(base.get(), derived.get());
  scoped_refptr<Counted> from_moved = std::move(derived);
  EXPECT_FALSE(derived);

  // Self-assignment keeps the object.
  scoped_refptr<Counted>& alias = base;
  base = alias;
  EXPECT_EQ(alive, 1);

  // Assigning over the last reference deletes the old object.
  from_moved = nullptr;
  // The new object exists before the old one is released, so alive goes from 1 to 2 and back to 1.
  base = MakeRefCounted<Counted>(&alive, 2);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(base->value(), 2);

  // release() hands the reference over; AdoptRef takes it back.
  Counted* raw = base.release();
  EXPECT_FALSE(base);
  EXPECT_EQ(alive, 1);
  // Takes over the reference that release() left behind without adding one, so the count is still
  // one.
  scoped_refptr<Counted> adopted = AdoptRef(raw);
  EXPECT_TRUE(adopted->HasOneRef());
  // Wrapping a raw pointer adds a reference of its own, giving two.
  scoped_refptr<Counted> wrapped = WrapRefCounted(raw);
  EXPECT_FALSE(adopted->HasOneRef());

  // Both entries point to the same object and compare equal, so the set keeps one.
  std::unordered_set<scoped_refptr<Counted>> set = {adopted, wrapped};
  EXPECT_EQ(set.size(), 1u);
  set.clear();
  adopted.reset();
  wrapped.reset();
  EXPECT_EQ(alive, 0);
}

TEST(RefCountedTest, ThreadSafeCountAcrossThreads) {
  std::atomic<int> destroyed{0};
  scoped_refptr<SharedCounted> shared =
      MakeRefCounted<SharedCounted>(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // Each thread owns a captured copy, and every pass adds and drops one more reference: 8000
    // pairs in all, competing for the same count.
    threads.emplace_back([copy = shared] {
      for (int i = 0; i < 1000; ++i) {
        scoped_refptr<SharedCounted> local = copy;
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  // The joined threads have given up their copies, so a lost or doubled update would show as a
  // count other than one.
  EXPECT_TRUE(shared->HasOneRef());
  EXPECT_EQ(destroyed.load(), 0);
  shared.reset();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(RefCountedTest, RefCountedData) {
  auto data =
      MakeRefCounted<RefCountedData<std::vector<int>>>(std::vector<int>{1, 2});
  data->data.push_back(3);
  EXPECT_EQ(data->data.size(), 3u);
}

TEST(RefCountedTest, BoundReceiverIsKeptAliveByTheCallback) {
  int alive = 0;
  OnceCallback<int()> once;
  RepeatingCallback<int(int)> repeating;
  {
    scoped_refptr<Counted> object = MakeRefCounted<Counted>(&alive, 40);
    // Each callback takes its own reference to the object, which therefore survives the end of
    // this scope.
    once = BindOnce(&Counted::Add, object, 2);
    repeating = BindRepeating(&Counted::Add, object);
  }
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(repeating.Run(1), 41);
  // 40 plus the bound 2. Running a OnceCallback uses it up along with its reference, while the
  // repeating one still keeps the object alive.
  EXPECT_EQ(std::move(once).Run(), 42);
  EXPECT_EQ(alive, 1);
  repeating.Reset();
  // Reaches zero only because the once callback no longer holds its reference after running.
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace base
