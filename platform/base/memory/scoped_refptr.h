// scoped_refptr<T> holds one reference to a reference-counted object (any
// type with AddRef() and Release(), usually base::RefCounted or
// base::RefCountedThreadSafe) and drops it when it goes away.
#ifndef BASE_MEMORY_SCOPED_REFPTR_H_
#define BASE_MEMORY_SCOPED_REFPTR_H_

#include <compare>
#include <cstddef>
#include <functional>
#include <ostream>
#include <type_traits>
#include <utility>

template <class T>
class scoped_refptr;

namespace base {

namespace subtle {
// Tags the constructor that takes over a reference instead of adding one.
struct AdoptRefTag {};
}  // namespace subtle

// Takes over the reference that `obj` already carries (no AddRef).
template <typename T>
scoped_refptr<T> AdoptRef(T* obj);

// Wraps a raw pointer to a reference-counted object, adding a reference.
template <typename T>
scoped_refptr<T> WrapRefCounted(T* t) {
  return scoped_refptr<T>(t);
}

// Creates a reference-counted object and returns the first reference to it.
template <typename T, typename... Args>
scoped_refptr<T> MakeRefCounted(Args&&... args) {
  return scoped_refptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace base

template <class T>
class scoped_refptr {
 public:
  using element_type = T;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}

  // Adds a reference to `p` (implicit, as raw pointers of reference-counted
  // objects are routinely turned into scoped_refptrs).
  scoped_refptr(T* p) : ptr_(p) {
    if (ptr_) {
      ptr_->AddRef();
    }
  }

  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> scoped_refptr(
      const scoped_refptr<U>& r)
      : scoped_refptr(r.get()) {}

  scoped_refptr(scoped_refptr&& r) noexcept
      : ptr_(std::exchange(r.ptr_, nullptr)) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> scoped_refptr(scoped_refptr<U>&& r)
  noexcept : ptr_(r.release()) {}

  ~scoped_refptr() {
    if (ptr_) {
      ptr_->Release();
    }
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  scoped_refptr& operator=(T* p) { return *this = scoped_refptr(p); }
  // Copy-and-swap keeps self-assignment and chains of owners safe.
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset() { scoped_refptr().swap(*this); }

  // Gives up the reference without dropping it; the caller now owns it.
  [[nodiscard]] T* release() { return std::exchange(ptr_, nullptr); }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

 private:
  template <typename U>
  friend scoped_refptr<U> base::AdoptRef(U*);

  scoped_refptr(T* p, base::subtle::AdoptRefTag) : ptr_(p) {}

  T* ptr_ = nullptr;
};

namespace base {

template <typename T>
scoped_refptr<T> AdoptRef(T* obj) {
  return scoped_refptr<T>(obj, subtle::AdoptRefTag());
}

}  // namespace base

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return lhs.get() == rhs.get();
}
template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const U* rhs) {
  return lhs.get() == rhs;
}
template <typename T>
bool operator==(const scoped_refptr<T>& lhs, std::nullptr_t) {
  return !lhs;
}
template <typename T, typename U>
auto operator<=>(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return std::compare_three_way()(lhs.get(), rhs.get());
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const scoped_refptr<T>& p) {
  return out << p.get();
}

template <typename T>
void swap(scoped_refptr<T>& lhs, scoped_refptr<T>& rhs) noexcept {
  lhs.swap(rhs);
}

template <typename T>
struct std::hash<scoped_refptr<T>> {
  size_t operator()(const scoped_refptr<T>& p) const {
    return std::hash<T*>()(p.get());
  }
};

#endif  // BASE_MEMORY_SCOPED_REFPTR_H_
