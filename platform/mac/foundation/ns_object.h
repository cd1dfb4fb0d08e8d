// The root object of the toolkit: reference counted, with strong and zeroing
// weak references, and selectors as interned names.
//
// An object starts with one reference, the creator's, as alloc/init gives
// it: mac::Make<T>() adopts it into a Strong<T>. An object made on the stack
// keeps that reference for its whole life and is never freed by a release.
// Weak references read null from the moment the last strong reference goes,
// before the object's destructor runs.
#ifndef MAC_FOUNDATION_NS_OBJECT_H_
#define MAC_FOUNDATION_NS_OBJECT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// An interned selector name; equal names are the same selector.
class SEL {
 public:
  constexpr SEL() = default;
  explicit SEL(std::string_view name);
  const char* name() const { return name_ ? name_ : ""; }
  explicit operator bool() const { return name_ != nullptr; }
  friend bool operator==(SEL a, SEL b) { return a.name_ == b.name_; }

 private:
  const char* name_ = nullptr;
};

class NSObject;

using NSInteger = long;

namespace mac {
namespace internal {
// Shared by an object and its weak references; cleared when the object goes.
struct WeakFlag {
  NSObject* object = nullptr;
  int refs = 0;
};
}  // namespace internal
}  // namespace mac

class NSObject {
 public:
  NSObject();
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;
  virtual ~NSObject();

  void retain() const { ++ref_count_; }
  // Frees the object when the last reference goes.
  void release() const;
  int retainCount() const { return ref_count_; }

  // Target-action: runs the action named `action`, sent by `sender`; false
  // when the object has no such action.
  virtual bool performAction(SEL action, NSObject* sender);

  // Key-value observation: `object`'s property `key_path` was set.
  virtual void observeValueForKeyPath(std::string_view key_path,
                                      NSObject* object) {}

  mac::internal::WeakFlag* weak_flag() const;

 private:
  friend void SetAssociatedObjectImpl(NSObject*, const void*, NSObject*);
  mutable int ref_count_ = 1;
  // Objects were associated with this one (freed with it).
  bool has_associated_ = false;
  // References taken while the object is being freed never free it again.
  mutable bool deallocating_ = false;
  mutable mac::internal::WeakFlag* weak_flag_ = nullptr;
};

// objc_setAssociatedObject with the retain policy: `value` (null removes)
// is kept under `key` until it is replaced or the object is freed.
void SetAssociatedObjectImpl(NSObject* object,
                             const void* key,
                             NSObject* value);

namespace mac {

void ReleaseWeakFlag(internal::WeakFlag* flag);

inline void SetAssociatedObject(NSObject* object,
                                const void* key,
                                NSObject* value) {
  SetAssociatedObjectImpl(object, key, value);
}
// objc_getAssociatedObject; null when nothing is kept under `key`.
NSObject* GetAssociatedObject(const NSObject* object, const void* key);

// A strong reference.
template <typename T>
class Strong {
 public:
  Strong() = default;
  Strong(std::nullptr_t) {}
  // Takes a new reference to `object`.
  explicit Strong(T* object) : object_(object) {
    if (object_) {
      object_->retain();
    }
  }
  Strong(const Strong& other) : Strong(other.object_) {}
  Strong(Strong&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  Strong(const Strong<U>& other) : Strong(static_cast<T*>(other.get())) {}
  template <typename U>
  Strong(Strong<U>&& other) noexcept : object_(other.Leak()) {}
  Strong& operator=(Strong other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Strong() { reset(); }

  // Adopts the creator's reference.
  static Strong Adopt(T* object) {
    Strong strong;
    strong.object_ = object;
    return strong;
  }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) {
      object->release();
    }
  }
  T* Leak() { return std::exchange(object_, nullptr); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const Strong& a, const Strong& b) {
    return a.object_ == b.object_;
  }

 private:
  T* object_ = nullptr;
};

// A zeroing weak reference. Declaring one needs only a declared T.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* object) { Set(object); }
  Weak(const Strong<T>& object) { Set(object.get()); }
  Weak(const Weak& other) { Copy(other); }
  Weak& operator=(const Weak& other) {
    if (this != &other) {
      Copy(other);
    }
    return *this;
  }
  Weak& operator=(T* object) {
    Set(object);
    return *this;
  }
  Weak& operator=(std::nullptr_t) {
    Drop();
    return *this;
  }
  ~Weak() { Drop(); }

  T* get() const { return flag_ && flag_->object ? object_ : nullptr; }
  // A strong reference for the time of a call; null when gone.
  Strong<T> Lock() const { return Strong<T>(get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  void Set(T* object) {
    internal::WeakFlag* flag = nullptr;
    if (object) {
      const NSObject* base = object;
      flag = base->weak_flag();
    }
    if (flag) {
      ++flag->refs;
    }
    Drop();
    flag_ = flag;
    object_ = flag ? object : nullptr;
  }
  void Copy(const Weak& other) {
    if (other.flag_) {
      ++other.flag_->refs;
    }
    Drop();
    flag_ = other.flag_;
    object_ = other.object_;
  }
  void Drop() {
    if (flag_) {
      ReleaseWeakFlag(flag_);
    }
    flag_ = nullptr;
    object_ = nullptr;
  }

  internal::WeakFlag* flag_ = nullptr;
  T* object_ = nullptr;
};

template <typename T, typename... Args>
Strong<T> Make(Args&&... args) {
  return Strong<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace mac

#endif  // MAC_FOUNDATION_NS_OBJECT_H_
