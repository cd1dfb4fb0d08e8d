// Objects that others find through a host without the host owning them:
// one object per key, registered for as long as its scoped registration
// lives.
#ifndef UI_BASE_UNOWNED_USER_DATA_UNOWNED_USER_DATA_HOST_H_
#define UI_BASE_UNOWNED_USER_DATA_UNOWNED_USER_DATA_HOST_H_

#include <map>

namespace ui {

class UnownedUserDataHost {
 public:
  UnownedUserDataHost() = default;
  UnownedUserDataHost(const UnownedUserDataHost&) = delete;
  UnownedUserDataHost& operator=(const UnownedUserDataHost&) = delete;

  void Set(const void* key, void* data) { entries_[key] = data; }
  void Erase(const void* key, void* data) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second == data) {
      entries_.erase(it);
    }
  }
  void* Get(const void* key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
  }

 private:
  std::map<const void*, void*> entries_;
};

// The key of an interface T (a static member `kDataKey` of this type).
template <typename T>
struct UnownedUserDataKey {};

// Registers `data` under T::kDataKey while it lives.
template <typename T>
class ScopedUnownedUserData {
 public:
  ScopedUnownedUserData(UnownedUserDataHost& host, T& data)
      : host_(host), data_(&data) {
    host_.Set(&T::kDataKey, data_);
  }
  ScopedUnownedUserData(const ScopedUnownedUserData&) = delete;
  ScopedUnownedUserData& operator=(const ScopedUnownedUserData&) = delete;
  ~ScopedUnownedUserData() { host_.Erase(&T::kDataKey, data_); }

  // The object registered for T in `host`, or null.
  static T* Get(const UnownedUserDataHost& host) {
    return static_cast<T*>(host.Get(&T::kDataKey));
  }

 private:
  UnownedUserDataHost& host_;
  T* const data_;
};

}  // namespace ui

#endif  // UI_BASE_UNOWNED_USER_DATA_UNOWNED_USER_DATA_HOST_H_
