// Intrusive reference counting. A class derives from RefCounted<T> (one
// sequence only) or RefCountedThreadSafe<T> (references taken and dropped on
// any thread) and is held through scoped_refptr<T>; it is deleted when the
// last reference goes. Destructors are usually private, with
// `friend class base::RefCounted<T>;` (or RefCountedThreadSafe<T>).
#ifndef BASE_MEMORY_REF_COUNTED_H_
#define BASE_MEMORY_REF_COUNTED_H_

#include <atomic>
#include <cstdint>
#include <utility>

#include "base/logging.h"
#include "base/memory/scoped_refptr.h"

namespace base {

// The default traits and the classes refer to each other, so both are declared first. The default
// template arguments stand here and may not be repeated in the definitions below.
template <class T>
struct DefaultRefCountedTraits;
template <class T, typename Traits = DefaultRefCountedTraits<T>>
class RefCounted;
template <class T>
struct DefaultRefCountedThreadSafeTraits;
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe;

namespace subtle {

class RefCountedBase {
 public:
  RefCountedBase(const RefCountedBase&) = delete;
  RefCountedBase& operator=(const RefCountedBase&) = delete;

  // With a count of one the holder is the sole owner; the answer holds only on the sequence that
  // owns the object.
  bool HasOneRef() const { return ref_count_ == 1; }
  bool HasAtLeastOneRef() const { return ref_count_ >= 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase() {
    // Only a Release() that reaches zero sets in_dtor_, so a plain delete or an instance on the
    // stack fails here.
    DCHECK(in_dtor_) << "RefCounted object deleted without Release()";
  }

  void AddRef() const {
    DCHECK(!in_dtor_);
    ++ref_count_;
  }

  // Returns true when the last reference went and the object must go.
  bool Release() const {
    DCHECK(!in_dtor_);
    CHECK_GT(ref_count_, 0u);
    if (--ref_count_ == 0) {
      // Set before the destructor runs, so that taking or dropping a reference to the object
      // during its destruction fails the checks above.
      in_dtor_ = true;
      return true;
    }
    return false;
  }

 private:
  // Starts at zero: a new object needs an AddRef() before its first Release(). Mutable, so that
  // const objects can be counted too.
  mutable uint32_t ref_count_ = 0;
  mutable bool in_dtor_ = false;
};

class RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafeBase(const RefCountedThreadSafeBase&) = delete;
  RefCountedThreadSafeBase& operator=(const RefCountedThreadSafeBase&) = delete;

  bool HasOneRef() const {
    // Acquire pairs with the release half of the decrement, so a holder that finds itself alone
    // also sees what former holders wrote.
    return ref_count_.load(std::memory_order_acquire) == 1;
  }
  bool HasAtLeastOneRef() const {
    return ref_count_.load(std::memory_order_acquire) >= 1;
  }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase() {
    // A zero count is enough here, so an object that was never referenced may be destroyed
    // directly, unlike with RefCountedBase.
    DCHECK_EQ(ref_count_.load(std::memory_order_relaxed), 0)
        << "RefCountedThreadSafe object deleted with live references";
  }

  void AddRef() const {
    // Relaxed is enough, as a caller adding a reference already has access to the object and
    // nothing else is published by the count.
    const int previous = ref_count_.fetch_add(1, std::memory_order_relaxed);
    DCHECK_GE(previous, 0);
  }

  // Returns true when the last reference went and the object must go.
  bool Release() const {
    // fetch_sub returns the old count: 2 means another holder remains, 1 means this call dropped
    // the last reference. Just one thread can see 1, so the object is destroyed once.
    // Acquire-release ordering makes the other threads' writes visible before the deletion.
    const int previous = ref_count_.fetch_sub(1, std::memory_order_acq_rel);
    CHECK_GT(previous, 0);
    return previous == 1;
  }

 private:
  mutable std::atomic<int> ref_count_{0};
};

}  // namespace subtle

template <class T>
struct DefaultRefCountedTraits {
  static void Destruct(const T* x) {
    // Goes back through RefCounted because T befriends that class, not the traits, and its
    // destructor may be private.
    RefCounted<T, DefaultRefCountedTraits>::DeleteInternal(x);
  }
};

template <class T, typename Traits>
class RefCounted : public subtle::RefCountedBase {
 public:
  RefCounted() = default;

  void AddRef() const { subtle::RefCountedBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedBase::Release()) {
      // The object may be gone after this call, so nothing may touch a member afterwards. Other
      // Traits can replace the plain delete.
      Traits::Destruct(static_cast<const T*>(this));
    }
  }

 protected:
  ~RefCounted() = default;

 private:
  friend struct DefaultRefCountedTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    // Deletes through the static type U, so a class with further subclasses needs a virtual
    // destructor.
    delete x;
  }
};

template <class T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(
        x);
  }
};

template <class T, typename Traits>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() = default;

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release()) {
      // Runs on whichever thread dropped the last reference, so T's destructor must be fit to run
      // on any of them.
      Traits::Destruct(static_cast<const T*>(this));
    }
  }

 protected:
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    delete x;
  }
};

// A thread-safe reference-counted box around a value.
template <typename T>
class RefCountedData : public RefCountedThreadSafe<RefCountedData<T>> {
 public:
  // Value-initializes, so a RefCountedData<int> starts at 0.
  RefCountedData() : data() {}
  explicit RefCountedData(const T& value) : data(value) {}
  explicit RefCountedData(T&& value) : data(std::move(value)) {}
  // Builds the value in place with parentheses: for a std::vector<int>, the arguments 3, 7 give
  // three sevens, not the two elements 3 and 7.
  template <typename... Args>
  explicit RefCountedData(std::in_place_t, Args&&... args)
      : data(std::forward<Args>(args)...) {}

  // Only the count is atomic; holders that change the value from several threads must synchronize
  // that themselves.
  T data;

 private:
  friend class RefCountedThreadSafe<RefCountedData<T>>;
  ~RefCountedData() = default;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_H_
