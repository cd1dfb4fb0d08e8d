// Weak pointers: a WeakPtr<T> turns null once the WeakPtrFactory that made
// it invalidates its pointers or is destroyed. Callbacks bound to a WeakPtr
// receiver are cancelled the same way.
#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <atomic>
#include <memory>
#include <type_traits>

#include "base/logging.h"

namespace base {

namespace internal {

// One flag is shared by a factory and the WeakPtrs it hands out. It goes from true to false and
// never back, so a factory that has invalidated its pointers needs a new flag.
class WeakReferenceFlag {
 public:
  // The acquire load pairs with the release store in Invalidate(): a thread that reads false here
  // also sees what the invalidating thread wrote before it.
  bool IsValid() const { return valid_.load(std::memory_order_acquire); }
  void Invalidate() { valid_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> valid_{true};
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}

  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakPtr(const WeakPtr<U>& other)
      : flag_(other.flag_), ptr_(other.ptr_) {}

  // A default-constructed or reset pointer has no flag and so reads as null.
  T* get() const { return flag_ && flag_->IsValid() ? ptr_ : nullptr; }
  T& operator*() const {
    CHECK(get());
    return *get();
  }
  T* operator->() const {
    CHECK(get());
    return get();
  }
  explicit operator bool() const { return get() != nullptr; }

  // False only when the pointer is known to be invalid.
  bool MaybeValid() const { return flag_ && flag_->IsValid(); }
  // A pointer that never had a flag gives false here, as does one after reset(): both are null
  // without having been invalidated.
  bool WasInvalidated() const { return flag_ && !flag_->IsValid(); }

  void reset() {
    flag_.reset();
    ptr_ = nullptr;
  }

 private:
  template <typename U>
  friend class WeakPtr;
  template <typename U>
  friend class WeakPtrFactory;

  WeakPtr(std::shared_ptr<internal::WeakReferenceFlag> flag, T* ptr)
      : flag_(std::move(flag)), ptr_(ptr) {}

  std::shared_ptr<internal::WeakReferenceFlag> flag_;
  T* ptr_ = nullptr;
};

template <typename T>
bool operator==(const WeakPtr<T>& weak, std::nullptr_t) {
  return weak.get() == nullptr;
}

template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() { InvalidateWeakPtrs(); }

  WeakPtr<T> GetWeakPtr() {
    if (!flag_) {
      flag_ = std::make_shared<internal::WeakReferenceFlag>();
    }
    return WeakPtr<T>(flag_, ptr_);
  }

  // Dropping the flag makes the next GetWeakPtr() create a fresh one, so later pointers work while
  // the earlier ones stay null.
  void InvalidateWeakPtrs() {
    if (flag_) {
      flag_->Invalidate();
      flag_.reset();
    }
  }

  // The factory itself accounts for one use, so a count above 1 means some WeakPtr still shares
  // the flag.
  bool HasWeakPtrs() const { return flag_ && flag_.use_count() > 1; }

 private:
  T* ptr_;
  std::shared_ptr<internal::WeakReferenceFlag> flag_;
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_
