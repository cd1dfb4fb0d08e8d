#include "base/supports_user_data.h"

#include <utility>

namespace base {

SupportsUserData::SupportsUserData() = default;

SupportsUserData::~SupportsUserData() {
  ClearAllUserData();
}

SupportsUserData::Data* SupportsUserData::GetUserData(const void* key) const {
  auto it = user_data_.find(key);
  return it == user_data_.end() ? nullptr : it->second.get();
}

void SupportsUserData::SetUserData(const void* key,
                                   std::unique_ptr<Data> data) {
  if (!data) {
    RemoveUserData(key);
    return;
  }
  // The old data is destroyed after the new one is in place, so that its
  // destructor sees a consistent object.
  std::unique_ptr<Data> old = std::exchange(user_data_[key], std::move(data));
}

void SupportsUserData::RemoveUserData(const void* key) {
  std::unique_ptr<Data> old = TakeUserData(key);
}

std::unique_ptr<SupportsUserData::Data> SupportsUserData::TakeUserData(
    const void* key) {
  auto it = user_data_.find(key);
  if (it == user_data_.end()) {
    return nullptr;
  }
  std::unique_ptr<Data> data = std::move(it->second);
  user_data_.erase(it);
  return data;
}

void SupportsUserData::ClearAllUserData() {
  // Data destructors may look up other data of this object; destroy one
  // entry at a time, each after it has left the map.
  while (!user_data_.empty()) {
    auto it = user_data_.begin();
    std::unique_ptr<Data> data = std::move(it->second);
    user_data_.erase(it);
  }
}

}  // namespace base
